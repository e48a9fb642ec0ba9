/*
 * Checks the content generator from its JSON input to the files it writes, and some of its parts
 * directly. Most tests write a data file into a temporary folder, run a ContentGenerator over it,
 * and read the outputs back, often through the platform code that loads them in the app. Others
 * call buildBundle, Picture, expandPictureKind or packRects without touching the disk. kData and
 * definitionData hold the shared valid inputs; the failure tests change one thing and look for a
 * telling part of the error message.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "AtlasPacker.h"
#include "BundleBuilder.h"
#include "ContentGenerator.h"
#include "Picture.h"
#include "PictureKinds.h"
#include "platform/anim/FrameClock.h"
#include "platform/codec/Des.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/skel/Armature.h"
#include "platform/skel/BundleContainer.h"
#include "platform/skel/Factory.h"
#include "tests/support/DeepJson.h"
#include "tests/support/TempDir.h"

namespace velloran::content {
namespace {

using Json = nlohmann::json;

// Drawing text fills the font and drawing libraries' caches; empty them when the tests end so that
// the leak check sees only our own allocations.
class DrawingCaches : public ::testing::Environment {
public:
    // The same two calls end the command-line tool. They may only run once nothing draws any more,
    // which is why they sit in an environment and not in a single test.
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// The initialiser registers the environment before main starts. GoogleTest takes ownership of the
// object and deletes it, so nothing here may.
[[maybe_unused]] const auto* const kDrawingCaches = ::testing::AddGlobalTestEnvironment(new DrawingCaches);

// A missing file reads as an empty vector instead of failing, so tests check for emptiness or size
// before they index into the bytes.
std::vector<uint8_t> slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of its statement, so the text is on disk before a
// generator reads the folder.
void writeText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// One bundle, two sounds and one image, which makes the four outputs counted below. Between them
// they cover text, gradients, noise and the MP3, WAV and JPEG writers, the places where repeated
// runs could most easily differ.
const char* kData = R"({
  "bundles": [ { "output": "resources/bundles/demo.vlb", "pageScale": 2,
    "atlases": [ { "name": "demo", "pictures": [
      { "name": "chip", "width": 30, "height": 20, "shapes": [
        { "type": "rect", "x": 0, "y": 0, "width": 30, "height": 20, "radius": 4, "fill": "#2040FF" },
        { "type": "star", "cx": 15, "cy": 10, "outer": 8, "fill": "#FFFFFF" },
        { "type": "text", "x": 15, "y": 10, "text": "7", "size": 12, "fill": "#FF0000" } ] } ] } ],
    "skeletons": [ { "name": "demo", "armatures": [ { "name": "export/chip", "bones": [ { "name": "root" } ],
      "slots": [ { "name": "face", "bone": "root", "displays": [ { "picture": "chip", "pivot": "center" } ] } ] } ] } ] } ],
  "sounds": [ { "output": "content/sounds/beep.mp3", "notes": [ { "duration": 0.1, "frequency": 660 } ] },
              { "output": "resources/sounds/beep.wav", "notes": [ { "duration": 0.05, "frequency": 880, "wave": "noise" } ] } ],
  "images": [ { "output": "content/icons/chip.jpg", "picture": { "width": 16, "height": 16, "shapes": [
      { "type": "circle", "cx": 8, "cy": 8, "r": 7, "fill": { "linear": [0, 0, 16, 16], "stops": [[0, "#FF0000"], [1, "#0000FF"]] } } ] } } ]
})";

// Three generators run over the same data: the first fills empty folders, the second fills another
// set for a byte comparison, and the third goes back to the first set and must find nothing to
// write.
TEST(ContentGenerator, OutputIsByteIdenticalAndUnchangedFilesAreNotRewritten) {
    test::TempDir dir;
    writeText(dir.path() / "data/demo.json", kData);
    const OutputRoots roots{dir.path() / "res", dir.path() / "srv", dir.path() / "tst"};
    ContentGenerator first(roots);
    ASSERT_TRUE(first.run(dir.path() / "data").ok());
    EXPECT_EQ(first.written(), 4);
    // The order matters: the checks below pick entries of bytes by their index in this list.
    const std::vector<std::filesystem::path> files = {
        roots.resources / "bundles/demo.vlb", roots.content / "sounds/beep.mp3",
        roots.resources / "sounds/beep.wav", roots.content / "icons/chip.jpg"};
    std::vector<std::vector<uint8_t>> bytes;
    for (const auto& f : files) {
        bytes.push_back(slurp(f));
        EXPECT_FALSE(bytes.back().empty()) << f;
    }
    // An ID3v2 tag would start the file with the letter "I", whereas an MP3 frame starts with a
    // byte of all ones.
    EXPECT_EQ(bytes[1][0], 0xFF) << "an MP3 frame, no ID3 tag";
    // FF D8 is the marker that opens every JPEG file.
    EXPECT_EQ(bytes[3][0], 0xFF);
    EXPECT_EQ(bytes[3][1], 0xD8);

    // A second run into fresh folders gives the same bytes; into the same ones it writes nothing.
    const OutputRoots again{dir.path() / "res2", dir.path() / "srv2", dir.path() / "tst2"};
    ContentGenerator second(again);
    ASSERT_TRUE(second.run(dir.path() / "data").ok());
    EXPECT_EQ(slurp(again.resources / "bundles/demo.vlb"), bytes[0]);
    EXPECT_EQ(slurp(again.content / "sounds/beep.mp3"), bytes[1]);
    EXPECT_EQ(slurp(again.resources / "sounds/beep.wav"), bytes[2]);
    EXPECT_EQ(slurp(again.content / "icons/chip.jpg"), bytes[3]);
    ContentGenerator third(roots);
    ASSERT_TRUE(third.run(dir.path() / "data").ok());
    // Both counts are checked, so a run that skipped its outputs altogether would not pass as
    // unchanged.
    EXPECT_EQ(third.written(), 0);
    EXPECT_EQ(third.unchanged(), 4);
}

// Builds the bundle in memory and loads it with the platform's own factory, so the writer and the
// reader are tested against each other.
TEST(ContentGenerator, GeneratedBundlesParseAndBuildWithPicturesInTheirRegions) {
    const Json data = Json::parse(kData);
    const auto bytes = buildBundle(data["bundles"][0], "demo");
    pf::anim::FrameClock clock;
    auto factory = pf::skel::Factory::create(clock);
    ASSERT_TRUE(factory->parse(bytes).ok());
    auto chip = factory->buildArmature("export/chip");
    ASSERT_NE(chip, nullptr);
    // Bounds are taken in the display's own coordinates. The chip is 30 wide, so a centred pivot
    // puts its left edge at -15.
    const auto bounds = chip->display()->getBounds(chip->display().get());
    EXPECT_DOUBLE_EQ(bounds.x, -15) << "pivot at the centre";
    EXPECT_DOUBLE_EQ(bounds.width, 30);
    auto texture = factory->getTextureAtlas("demo")->getTexture("chip");
    // The chip takes 60 pixels on the page at scale 2, yet its size must still read as 30 points.
    EXPECT_DOUBLE_EQ(texture->nativeWidth(), 30) << "page scale 2 resampled to texture scale 1";
}

// Regions record whether their picture is wholly opaque; a bundle without the record (as written
// before it was kept) reads every region as not known to be opaque.
TEST(ContentGenerator, RegionsRecordWhetherTheirPictureIsWhollyOpaque) {
    // Each picture probes one boundary: an alpha of FE is a single step below opaque, the radius
    // clears only the corners, and a width of 19.5 points covers 39 of the 40 pixel columns at
    // scale 2.
    const Json spec = Json::parse(R"({ "pageScale": 2, "atlases": [ { "name": "a", "pictures": [
        { "name": "solid", "width": 20, "height": 10, "shapes": [
            { "type": "rect", "x": 0, "y": 0, "width": 20, "height": 10, "fill": "#336699" } ] },
        { "name": "translucent", "width": 20, "height": 10, "shapes": [
            { "type": "rect", "x": 0, "y": 0, "width": 20, "height": 10, "fill": "#336699FE" } ] },
        { "name": "rounded", "width": 20, "height": 10, "shapes": [
            { "type": "rect", "x": 0, "y": 0, "width": 20, "height": 10, "radius": 3, "fill": "#336699" } ] },
        { "name": "one_clear_column", "width": 20, "height": 10, "shapes": [
            { "type": "rect", "x": 0, "y": 0, "width": 19.5, "height": 10, "fill": "#336699" } ] } ] } ] })");
    const auto bytes = buildBundle(spec, "opaque");
    struct Case {
        const char* region;
        bool opaque;
        std::optional<pf::display::Rectangle> inside;  // the opaque rectangle, in points
    };
    // The region with one clear column is not opaque as a whole but still has an opaque rectangle,
    // so the two properties have to be checked separately.
    const Case cases[] = {
        {.region = "solid", .opaque = true, .inside = pf::display::Rectangle{0, 0, 20, 10}},
        {.region = "translucent", .opaque = false, .inside = std::nullopt},
        {.region = "rounded", .opaque = false, .inside = std::nullopt},  // checked below
        {.region = "one_clear_column", .opaque = false, .inside = pf::display::Rectangle{0, 0, 19.5, 10}},
    };
    pf::anim::FrameClock clock;
    auto factory = pf::skel::Factory::create(clock);
    ASSERT_TRUE(factory->parse(bytes).ok());
    for (const Case& c : cases) {
        auto texture = factory->getTextureAtlas("a")->getTexture(c.region);
        ASSERT_NE(texture, nullptr) << c.region;
        EXPECT_EQ(texture->opaque(), c.opaque) << c.region;
        // The exact rectangle for rounded corners depends on how their edges are smoothed, so it
        // is tested by its properties further down.
        if (std::string(c.region) != "rounded") {
            EXPECT_EQ(texture->opaqueRect(), c.inside) << c.region;
        }
    }
    // Rounded corners: the largest rectangle clear of them, at least the band between the corners.
    const auto rounded = factory->getTextureAtlas("a")->getTexture("rounded")->opaqueRect();
    // A fatal check, because the optional is dereferenced on the next lines.
    ASSERT_TRUE(rounded.has_value());
    // The band between the corners is 20 wide and 10 - 2 * 3 = 4 high, so the area must be at
    // least 80 square points.
    EXPECT_GE(rounded->width * rounded->height, 20 * (10 - 2 * 3));
    // Index 2 is the "rounded" entry in the list above. The scale of 2 equals the bundle's page
    // scale, so these pixels match those from which the rectangle was found.
    const Pixels px = Picture(spec["atlases"][0]["pictures"][2], "rounded").render(2);
    // The rectangle is in points and the pixels are at scale 2, hence the doubling. Each pixel
    // inside must have full alpha, which shows that the rectangle does not reach into a smoothed
    // corner.
    for (int y = static_cast<int>(rounded->y * 2); y < static_cast<int>((rounded->y + rounded->height) * 2);
         ++y) {
        for (int x = static_cast<int>(rounded->x * 2);
             x < static_cast<int>((rounded->x + rounded->width) * 2); ++x)
            ASSERT_EQ(px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4 + 3], 255) << x << "," << y;
    }

    // Makes a bundle without the record by decoding this one, deleting both keys from every region
    // and encoding it again with the same pages.
    auto container = pf::skel::BundleContainer::decode(bytes);
    ASSERT_TRUE(container.ok());
    Json header = Json::parse(container->header);
    for (Json& region : header["atlases"][0]["regions"]) {
        region.erase("opaque");
        region.erase("opaqueRect");
    }
    auto old = pf::skel::Factory::create(clock);
    ASSERT_TRUE(old->parse(pf::skel::BundleContainer::encode(header.dump(), container->pages)).ok());
    for (const Case& c : cases) {
        // Even the solid picture must report no opaque rectangle: without the record the reader
        // may not assume one.
        EXPECT_FALSE(old->getTextureAtlas("a")->getTexture(c.region)->opaqueRect().has_value()) << c.region;
    }
}

// The data lists no skeletons; setting "pictureArmatures" alone must yield an armature for each
// picture, named after it and in the same order.
TEST(ContentGenerator, PictureKindsAndPictureArmaturesMakeOneArmaturePerPicture) {
    const Json spec =
        Json::parse(R"({ "pageScale": 1, "pictureArmatures": "ui", "atlases": [ { "name": "ui", "pictures": [
        { "name": "export/frame", "kind": "frame", "width": 40, "height": 30, "fill": "#00000000", "border": "#FF0000" },
        { "name": "export/button", "kind": "button", "width": 60, "height": 30, "color": "#00A000", "label": "OK" } ] } ] })");
    pf::anim::FrameClock clock;
    auto factory = pf::skel::Factory::create(clock);
    ASSERT_TRUE(factory->parse(buildBundle(spec, "kinds")).ok());
    EXPECT_EQ(factory->armatureNames(), (std::vector<std::string>{"export/frame", "export/button"}));
    const auto bounds = factory->buildArmature("export/frame")->display()->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(bounds.x, 0) << "the picture's top-left corner at the origin";
    EXPECT_DOUBLE_EQ(bounds.width, 40);

    // Drawn at scale 1, so pixel and point coordinates agree and the indexes below can be read as
    // (y * width + x) * 4 + channel.
    const Pixels frame =
        Picture(expandPictureKind(spec["atlases"][0]["pictures"][0], "frame"), "frame").render(1);
    // The pixel at (20, 15) is the middle of the 40 by 30 frame. Any alpha there would mean that
    // the edge had been painted as a filled shape.
    EXPECT_EQ(frame.rgba[(15 * 40 + 20) * 4 + 3], 0) << "a clear inside stays clear";
    // At x = 1 the pixel lies within the default edge of 4. The red is shaded from top to bottom,
    // so the test asks for a clear amount and not for an exact value.
    EXPECT_GT(frame.rgba[(15 * 40 + 1) * 4 + 0], 100) << "the edge is drawn";
    EXPECT_THROW(expandPictureKind(Json::parse(R"({ "kind": "blob", "width": 4, "height": 4 })"), "x"),
                 std::runtime_error);
}

TEST(ContentGenerator, PicturesDrawTheirShapes) {
    const Picture picture(Json::parse(R"({ "width": 10, "height": 10, "shapes": [
        { "type": "rect", "x": 0, "y": 0, "width": 5, "height": 10, "fill": "#FF0000" },
        { "type": "rect", "x": 5, "y": 0, "width": 5, "height": 10, "fill": "#0000FF80" } ] })"),
                          "test");
    // At scale 2 the 10 points become 20 pixels, and the border between the two rectangles falls
    // at x = 10.
    const Pixels px = picture.render(2);
    ASSERT_EQ(px.width, 20);
    auto at = [&](int x, int y) { return &px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4]; };
    EXPECT_EQ(at(2, 2)[0], 255);
    EXPECT_EQ(at(2, 2)[3], 255);
    // Blue stays at 255 although the fill is half transparent, because the pixels are not
    // premultiplied; premultiplied they would hold about 128.
    EXPECT_EQ(at(15, 2)[2], 255);
    // The alpha 80 in hex is 128; one step of rounding is allowed.
    EXPECT_NEAR(at(15, 2)[3], 128, 1);
}

TEST(ContentGenerator, RefusesOutputsOutsideItsRoots) {
    // An accepted path has its first segment replaced by the matching root, so "content/" becomes
    // "/c/" here.
    const ContentGenerator generator({"/r", "/c", "/t"});
    EXPECT_EQ(generator.resolve("content/games/a/config.bin").value(),
              std::filesystem::path("/c/games/a/config.bin"));
    // In order: empty, absolute, a parent step, an empty segment, a dot segment, an unknown root,
    // a root with no file below it, and a backslash.
    for (const char* bad : {"", "/etc/passwd", "resources/../x", "resources//x", "resources/./x",
                            "elsewhere/x", "resources", "content/a\\b"}) {
        EXPECT_FALSE(generator.resolve(bad).ok()) << bad;
    }
}

TEST(ContentGenerator, BadDataFailsWithWhereItIs) {
    test::TempDir dir;
    writeText(dir.path() / "data/bad.json",
              R"({ "images": [ { "output": "content/x.png", "picture": { "width": 4, "height": 4,
        "shapes": [ { "type": "blob" } ] } } ] })");
    ContentGenerator generator({dir.path() / "r", dir.path() / "c", dir.path() / "t"});
    const auto status = generator.run(dir.path() / "data");
    ASSERT_FALSE(status.ok());
    // The message must name both the data file and the cause, since one run reads a whole folder
    // and the shape alone would not say where to look.
    EXPECT_NE(status.error().find("bad.json"), std::string::npos) << status.error();
    EXPECT_NE(status.error().find("unknown shape \"blob\""), std::string::npos) << status.error();
}

TEST(ContentGenerator, DataNestedPastTheLimitIsRefused) {
    // The limit itself, one level past it, and a depth far beyond, which must still come back as
    // an ordinary error and not exhaust the stack.
    const std::pair<int, bool> cases[] = {{64, true}, {65, false}, {100000, false}};
    for (const auto& [depth, accepted] : cases) {
        SCOPED_TRACE(depth);
        // A fresh folder for each depth, so that a run reads just the one file.
        test::TempDir dir;
        writeText(dir.path() / "data/deep.json", test::objectNested(depth, "notes"));
        ContentGenerator generator({dir.path() / "r", dir.path() / "c", dir.path() / "t"});
        const auto status = generator.run(dir.path() / "data");
        EXPECT_EQ(status.ok(), accepted) << status.error();
        if (!accepted) {
            EXPECT_NE(status.error().find("deep.json: invalid JSON: nested deeper than 64 levels"),
                      std::string::npos)
                << status.error();
        }
    }
}

// A game folder with one bundle and one sound, and a definition over them; `edit` breaks it.
std::string definitionData(const std::function<void(Json&)>& edit = {}) {
    // The parts refer to each other: asset urls are relative to the folder of the definition's
    // output, "bundle" names a graphics asset, and "location" names an armature in that bundle.
    // Renaming one means changing the others.
    Json data = Json::parse(R"({
      "bundles": [ { "output": "content/games/g/1.0/reels.vlb", "pageScale": 1,
        "atlases": [ { "name": "reels", "pictures": [ { "name": "dot", "width": 8, "height": 8,
          "shapes": [ { "type": "circle", "cx": 4, "cy": 4, "r": 3, "fill": "#FF0000" } ] } ] } ],
        "skeletons": [ { "name": "reels", "armatures": [ { "name": "export/dot", "bones": [ { "name": "root" } ],
          "slots": [ { "name": "face", "bone": "root", "displays": [ { "picture": "dot" } ] } ] } ] } ] } ],
      "sounds": [ { "output": "content/games/g/1.0/sounds/stop.mp3", "notes": [ { "duration": 0.05, "frequency": 440 } ] } ],
      "definitions": [ { "output": "content/games/g/1.0/config.bin", "definition": {
        "engine": "OldSchoolEngine",
        "graphicsAssets": [ { "url": "reels.vlb", "name": "reels", "type": "graphics" } ],
        "soundAssets": [ { "url": "sounds/stop.mp3", "name": "stop" } ],
        "symbols": { "symbolList": [ { "name": "dot", "id": 1, "index": 1, "location": "export/dot", "bundle": "reels" } ] },
        "assets": [ { "id": "reels_bg", "location": "export/dot", "bundle": "reels" } ] } } ]
    })");
    // The edit receives the definition alone, so a test can break a reference while the bundle and
    // the sound are still made as before.
    if (edit) edit(data["definitions"][0]["definition"]);
    return data.dump();
}

// The data names only config.bin; the readable config.json appears beside it. Deciphering the one
// must give exactly the bytes of the other.
TEST(ContentGenerator, DefinitionsAreWrittenPlainAndEncipheredUnderTheSettingsKey) {
    test::TempDir dir;
    writeText(dir.path() / "data/g.json", definitionData());
    const OutputRoots roots{dir.path() / "r", dir.path() / "c", dir.path() / "t"};
    const std::string keyText = "NTY0NTRjNGM0ZjUyNDE0ZQ==";  // Base64 of "56454c4c4f52414e"
    ContentGenerator generator(roots, keyText);
    ASSERT_TRUE(generator.run(dir.path() / "data").ok());
    const auto plain = slurp(roots.content / "games/g/1.0/config.json");
    const auto cipher = slurp(roots.content / "games/g/1.0/config.bin");
    EXPECT_EQ(Json::parse(plain)["engine"], "OldSchoolEngine");
    // The key is built here from its hex digits, while the generator gets the Base64 text, so the
    // test also covers the generator's own decoding of that text.
    const auto key = pf::codec::Des::keyFromHex("56454c4c4f52414e");
    const auto deciphered =
        pf::codec::Des::decryptEcb(key.value(), std::string(cipher.begin(), cipher.end()));
    ASSERT_TRUE(deciphered.ok()) << deciphered.error();
    // Compares bytes and not parsed JSON, so padding left behind after deciphering would be
    // noticed too.
    EXPECT_EQ(deciphered.value(), std::string(plain.begin(), plain.end()));

    ContentGenerator again(roots, keyText);
    ASSERT_TRUE(again.run(dir.path() / "data").ok());
    EXPECT_EQ(again.written(), 0) << "deterministic, so nothing is rewritten";

    // Without a key the run must fail with a message that names it, even though the valid files
    // from the earlier runs are already in place.
    ContentGenerator keyless(roots);
    const auto status = keyless.run(dir.path() / "data");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("game-definition key"), std::string::npos) << status.error();
}

TEST(ContentGenerator, DefinitionsNamingFilesOrArmaturesThatAreNotMadeAreRefused) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        const char* message;
    };
    // Each case breaks one reference and leaves the rest valid, so the expected message can come
    // only from that check. The first two use different urls, a wrong folder and a step out of the
    // folder, but share one message.
    const Case cases[] = {
        {"missing bundle", [](Json& d) { d["graphicsAssets"][0]["url"] = "art/reels.vlb"; },
         "is not a file made here"},
        {"escaping url", [](Json& d) { d["soundAssets"][0]["url"] = "../x.mp3"; }, "is not a file made here"},
        {"unknown bundle", [](Json& d) { d["symbols"]["symbolList"][0]["bundle"] = "art"; },
         "names no graphics asset"},
        {"unknown armature", [](Json& d) { d["assets"][0]["location"] = "export/none"; },
         "is no armature of reels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        writeText(dir.path() / "data/g.json", definitionData(c.edit));
        // The key is supplied so that a missing one cannot be the reason for the failure.
        ContentGenerator generator({dir.path() / "r", dir.path() / "c", dir.path() / "t"},
                                   "NTY0NTRjNGM0ZjUyNDE0ZQ==");
        const auto status = generator.run(dir.path() / "data");
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find(c.message), std::string::npos) << status.error();
        // The definition must be refused before anything is written under its name.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "c/games/g/1.0/config.bin"));
    }
}

// The same tone goes out in both formats, and the rate is read from the file headers themselves.
TEST(ContentGenerator, SoundsAreWrittenAtTheirSampleRate) {
    test::TempDir dir;
    const OutputRoots roots{dir.path() / "resources", dir.path() / "content", dir.path() / "tests"};
    writeText(dir.path() / "data/tones.json", R"({"sounds": [
      {"output": "resources/a.wav", "sampleRate": 22050, "notes": [{"duration": 0.5, "frequency": 440}]},
      {"output": "resources/b.mp3", "sampleRate": 22050, "notes": [{"duration": 0.5, "frequency": 440}]}]})");
    ContentGenerator generator(roots);
    const auto status = generator.run(dir.path() / "data");
    ASSERT_TRUE(status.ok()) << status.error();

    const std::vector<uint8_t> wav = slurp(roots.resources / "a.wav");
    // A WAV header of this form is 44 bytes long, and the offsets read below lie within it.
    ASSERT_GE(wav.size(), 44u);
    // Puts four bytes together with the lowest first, the reverse of how the encoder writes them.
    auto u32 = [&](std::size_t at) {
        return static_cast<uint32_t>(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24);
    };
    EXPECT_EQ(u32(24), 22050u) << "sample rate";
    EXPECT_EQ(u32(28), 44100u) << "bytes per second of 16-bit mono";
    // Offset 40 holds the data size in bytes, two for each sample. The synthesiser adds one spare
    // sample, so 11026 of them last 0.50005 seconds, well within the tolerance.
    EXPECT_NEAR(u32(40) / 2.0 / 22050.0, 0.5, 0.001) << "seconds of samples";

    // The first MP3 frame header says MPEG-2 layer III at 22050 Hz (sampling index 0).
    const std::vector<uint8_t> mp3 = slurp(roots.resources / "b.mp3");
    ASSERT_GE(mp3.size(), 4u);
    EXPECT_EQ(mp3[0], 0xFF);
    // The mask drops the lowest bit, which only tells whether a checksum follows. What remains
    // holds sync bits, the MPEG version and the layer.
    EXPECT_EQ(mp3[1] & 0xFE, 0xF2);
    EXPECT_EQ((mp3[2] >> 2) & 0x3, 0);
}

TEST(ContentGenerator, ParticleConfigurationsAreWrittenAsDesignerXmlTheParticleSystemReads) {
    test::TempDir dir;
    const OutputRoots roots{dir.path() / "resources", dir.path() / "content", dir.path() / "tests"};
    writeText(dir.path() / "data/fx.json",
              R"({"particles": [{"output": "resources/particles/fx.pex", "config": {
      "maxParticles": 40, "particleLifeSpan": 1.5, "angle": 270, "gravity": {"x": 0, "y": 900},
      "finishColor": {"red": 1, "green": 0.5, "blue": 0, "alpha": 0}}}]})");
    ContentGenerator generator(roots);
    ASSERT_TRUE(generator.run(dir.path() / "data").ok());
    const std::vector<uint8_t> bytes = slurp(roots.resources / "particles/fx.pex");
    // Read back through the particle system's own parser, so the test does not depend on how the
    // XML is laid out.
    const auto config = pf::particles::ParticleConfig::parse(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(config.ok()) << config.error();
    // The checks pair each JSON key with the field it ends up in: "particleLifeSpan" with
    // lifespan, "angle" with emitAngle, and "finishColor" with endColor.
    EXPECT_EQ(config.value().maxParticles, 40);
    EXPECT_DOUBLE_EQ(config.value().lifespan, 1.5);
    EXPECT_DOUBLE_EQ(config.value().emitAngle, 270);
    EXPECT_DOUBLE_EQ(config.value().gravityY, 900);
    EXPECT_DOUBLE_EQ(config.value().endColor.green, 0.5);

    // A text where a number belongs, the same fault one level deeper, and an empty configuration.
    for (const char* bad :
         {R"("config": {"angle": "up"})", R"("config": {"gravity": {"x": "left"}})", R"("config": {})"}) {
        // The file is overwritten on each pass and lies in a folder of its own, so every run sees
        // one bad configuration and not the valid one from above.
        writeText(dir.path() / "bad/fx.json",
                  std::string(R"({"particles": [{"output": "resources/particles/bad.pex", )") + bad + "}]}");
        EXPECT_FALSE(generator.run(dir.path() / "bad").ok()) << bad;
    }
}

TEST(AtlasPacker, KeepsRectanglesApartAndOnTheirPages) {
    // Two of the rectangles nearly fill the 1024 page width, so they cannot share a row with each
    // other; the smaller ones have to be placed around them.
    const std::vector<std::pair<int, int>> sizes = {{100, 50}, {30, 80}, {1000, 20}, {1000, 30}, {60, 60}};
    const auto packed = packRects(sizes, 1024, 2);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // The results stand in the order of the input sizes, which is what lets the same index be
        // used for both.
        const auto& a = packed.rects[i];
        const auto& page = packed.pages[static_cast<std::size_t>(a.page)];
        EXPECT_LE(a.x + sizes[i].first, page.width);
        EXPECT_LE(a.y + sizes[i].second, page.height);
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const auto& b = packed.rects[j];
            // Rectangles on different pages cannot touch, whatever their coordinates.
            if (a.page != b.page) continue;
            // Two rectangles are apart when at least one side of one clears the other by the gap
            // of 2. For example, 100 wide at x = 0 needs its right-hand neighbour at 102 or more.
            const bool apart = a.x + sizes[i].first + 2 <= b.x || b.x + sizes[j].first + 2 <= a.x ||
                               a.y + sizes[i].second + 2 <= b.y || b.y + sizes[j].second + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // A rectangle wider than the largest page fits nowhere, so it must raise an error instead of
    // being cut or dropped.
    EXPECT_THROW(packRects({{2000, 10}}, 1024, 2), std::runtime_error);
}

}  // namespace
}  // namespace velloran::content
