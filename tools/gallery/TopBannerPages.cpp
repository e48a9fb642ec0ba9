/*
 * Draws slot game top banners on a stage, at rest and at chosen moments of their light animations.
 * The page functions first set the screen metrics with measure, then build game areas, let them
 * settle for 0.3 s and start animations at staggered times, so that one final moment shows them at
 * different ages. Time moves only through advance, which steps the shared frame and skeletal
 * clocks, so all banners on a page age together. The first two pages take their configuration from
 * a test helper, the third loads a game definition from the content folder. Cleanup is stored in
 * the keep list as empty pointers with a deleter.
 */
#include "TopBannerPages.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/FileUtil.h"
#include "common/GameData.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/loader/LoadUtil.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/ReelCell.h"
#include "games/common/reels/Symbol.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/IGameLoadUtil.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/skel/WorldClock.h"
#include "platform/text/TextField.h"
#include "tests/support/FolderLoadUtil.h"
#include "tests/support/SampleBannerConfig.h"

namespace velloran::gallery {

namespace {

using Keep = std::vector<std::shared_ptr<void>>;

// Both the design size of a game area and the screen size given to SizeConfig; areas are shrunk by
// their scale, not by changing these.
constexpr int kGameWidth = 1280;
constexpr int kGameHeight = 720;

// Moves both clocks in frames of 1/60 s, so animations pass through their intermediate steps
// instead of jumping. The tolerance of 1e-9 keeps rounding in the running sum from adding a frame:
// 0.3 s makes 18 frames and 0.05 s makes 3. Zero or a negative time does nothing.
void advance(double seconds) {
    for (double done = 0; done < seconds - 1e-9; done += 1.0 / 60) {
        pf::anim::FrameClock::main().advanceTime(1.0 / 60);
        pf::skel::WorldClock::main().advanceTime(1.0 / 60);
    }
}

std::shared_ptr<pf::text::TextField> label(const std::string& text, double size, uint32_t colour) {
    return pf::text::TextField::create(
        text, pf::text::ElementFormat{pf::text::FontDescription{"Roboto", pf::text::FontWeight::Bold}, size,
                                      colour, 1});
}

// One game area: its background layer, the banner over it, the reel area sketched as a dark panel.
struct GameArea {
    std::shared_ptr<pf::display::Sprite> area;
    std::shared_ptr<DynamicTopBanner> banner;
};

// A game area under `frame`: its clip, the banner's background layer, a dark stand-in for the reels,
// and the banner built from `config` over them.
GameArea bannerArea(const std::shared_ptr<pf::display::Sprite>& frame, double scale,
                    std::shared_ptr<const ISlotMachineConfig> config, Keep& keep) {
    // The scale sits on this sprite, so everything inside, the clip included, is given in unscaled
    // 1280 x 720 units.
    auto area = pf::display::Sprite::create();
    area->setScale(scale);
    area->setClipRect(pf::display::Rectangle{0, 0, kGameWidth, kGameHeight});
    frame->addChild(area);
    // An empty layer handed to the banner, which draws its background there. It is added first so
    // that it stays below the reel panel, while the banner itself goes on top.
    auto background = pf::display::Sprite::create();
    area->addChild(background);
    // Measures 768 x 396 at (256, 180), and is slightly transparent so that the background behind
    // it still shows through.
    auto reels = pf::display::Quad::create(kGameWidth * 0.6, kGameHeight * 0.55, 0x101418);
    reels->setPosition(kGameWidth * 0.2, kGameHeight * 0.25);
    reels->setAlpha(0.85);
    area->addChild(reels);
    // The banner receives this by reference and not as a shared pointer, so the hub has to be held
    // separately, which keep does.
    auto hub = std::make_shared<SlotMachineSignals>();
    auto banner = std::make_shared<DynamicTopBanner>(std::move(config), background, *hub, 1.0);
    area->addChild(banner);
    keep.push_back(hub);
    keep.push_back(banner);
    // A shared pointer built with a deleter runs it even though the pointer is null, so this entry
    // works as a cleanup step: when the last copy goes, destroy is called. The captured pointer
    // keeps the banner alive until then.
    keep.push_back(std::shared_ptr<void>(nullptr, [banner](void*) { banner->destroy(); }));
    return {area, banner};
}

GameArea makeArea(pf::display::Stage& stage, double x, double y, double scale, const std::string& caption,
                  Keep& keep) {
    // The frame carries the position and stays unscaled, so the caption keeps its type size
    // whatever the scale of the game area.
    auto frame = pf::display::Sprite::create();
    frame->setPosition(x, y);
    stage.addChild(frame);
    auto config = test::threeReelBanner(VELLORAN_TEST_BUNDLES_DIR);
    keep.push_back(config);
    GameArea made = bannerArea(frame, scale, config, keep);
    auto note = label(caption, 14, 0xDDDDDD);
    // Just below the scaled area: at a scale of 0.6 that is 432 + 6 = 438. As a child of the
    // frame, the note lies outside the area's clip.
    note->setPosition(0, kGameHeight * scale + 6);
    frame->addChild(note);
    return made;
}

void heading(pf::display::Stage& stage, const std::string& text) {
    auto top = label(text, 20, 0xFFD35A);
    top->setPosition(12, 8);
    stage.addChild(top);
}

// The game metrics of a 1280 x 720 screen, put back when the page is drawn.
void measure(Keep& keep) {
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    SizeConfig::measureScreen(kGameWidth, kGameHeight, 132);
    SizeConfig::setStageSize(kGameWidth, kGameHeight);
    // Undoes the shared metrics when keep lets go of this entry, so that they do not carry over
    // into what is drawn next.
    keep.push_back(std::shared_ptr<void>(nullptr, [](void*) { SizeConfig::resetForTests(); }));
}

void restPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    measure(keep);
    heading(stage,
            "Top banner at rest: background gradient and tiles, violet band, top-bar tiles, the logo "
            "with its unlit lights and a tiled row, clipped to the top bar");
    makeArea(stage, 40, 50, 1.0, "just built: every clip in \"idle\", lights normal", keep);
    advance(0.3);
}

void lightsPage(pf::display::Stage& stage, const GalleryPaths& /*paths*/, Keep& keep) {
    measure(keep);
    heading(stage, "Top banner light animations");
    const double scale = 0.6;
    // Areas stand in a grid of two by two: the second column starts at 40 + 768 = 808 and the
    // second row at 80 + 432 = 512.
    auto welcome = makeArea(stage, 20, 50, scale,
                            "\"welcome\" 1.4 s in: the lights fill from the middle, stars "
                            "pop up",
                            keep);
    auto win = makeArea(
        stage, 40 + kGameWidth * scale, 50, scale,
        "\"winSmall\" band 0.05 s in: the flash over the strip, the logo's win look, every light lit", keep);
    auto symbol = makeArea(stage, 20, 80 + kGameHeight * scale, scale,
                           "symbol 3 paid on reels 1 and 2: its own three lights blink (0.05 s in)", keep);
    // Lets all three banners settle into their idle state before the first animation starts.
    advance(0.3);
    welcome.banner->play("welcome", 0);
    // One symbol shared by three cells that lie side by side in row 2, one for each reel; the line
    // is then an array of pointers to those cells.
    Symbol three(100, 100, "s", "reels", 3);
    ReelCell cells[3] = {{.row = 2, .col = 0, .symbol = &three},
                         {.row = 2, .col = 1, .symbol = &three},
                         {.row = 2, .col = 2, .symbol = &three}};
    ReelCell* line[3] = {&cells[0], &cells[1], &cells[2]};
    // Only "welcome" is running during this stretch. With the final 0.05 s it has played 1.35 s
    // when the page is drawn, which its caption rounds to 1.4 s, while the two win animations are
    // 0.05 s old.
    advance(1.3);
    win.banner->playWinAction(WinAction(0, true, 10, false, "winSmall", 1, 1, "winSmall"), ReelLine(line),
                              {});
    // The last argument lists the paying reels counted from 0, so {0, 1} are reels 1 and 2 of the
    // caption. The third cell is part of the line but not of that list.
    symbol.banner->playWinAction(WinAction(10, true, -1, false, "winBig", 1, 1, "winBig"), ReelLine(line),
                                 {0, 1});
    advance(0.05);
}

// The three-reel sample game's banner, built from its generated definition over a game area.
std::shared_ptr<DynamicTopBanner> makeSampleArea(pf::display::Stage& stage, const GalleryPaths& paths,
                                                 double x, double y, double scale, const std::string& caption,
                                                 Keep& keep) {
    // Every call loads a definition of its own, so the four areas of the sample page share none.
    // The files come from games/lantern_sevens/1.0 under the content path and are read as plain
    // text, without a key.
    auto definition = DynamicConfig::create(DynamicConfig::Setup{
        .loader = std::make_shared<test::FolderLoadUtil>(std::filesystem::path(paths.content) / "games" /
                                                         "lantern_sevens" / "1.0"),
        .configFileName = "config.json",
        .useEncryption = false,
        .configKey = {},
        .engines = {{DynamicConfig::OLD_SCHOOL_ENGINE, nullptr}},
        .reportErrors = false});
    definition->load(std::make_shared<GameData>("lantern_sevens", GameData::DOWNLOADABLE, "1.0", "1.0"));
    keep.push_back(definition);
    // Same cleanup entry as for the banner: the definition is destroyed when keep releases it.
    keep.push_back(std::shared_ptr<void>(nullptr, [definition](void*) { definition->destroy(); }));
    auto frame = pf::display::Sprite::create();
    frame->setPosition(x, y);
    stage.addChild(frame);
    auto note = label(caption, 14, 0xDDDDDD);
    note->setPosition(0, kGameHeight * scale + 6);
    frame->addChild(note);
    // Asked straight after load, so the loader must have delivered the file by the time load
    // returns. If it has not, the caption says so, the area stays empty and the caller gets null.
    if (!definition->isLoaded()) {
        note->setText("the definition was not read: " + caption);
        return nullptr;
    }
    // The definition is itself the banner's configuration. Only the banner is returned, as the
    // area already hangs in the frame.
    return bannerArea(frame, scale, definition, keep).banner;
}

void samplePage(pf::display::Stage& stage, const GalleryPaths& paths, Keep& keep) {
    measure(keep);
    heading(stage, "lantern_sevens' top banner, built from its generated definition");
    const double scale = 0.6;
    auto rest = makeSampleArea(stage, paths, 20, 50, scale, "at rest: every light unlit", keep);
    auto filling = makeSampleArea(stage, paths, 40 + kGameWidth * scale, 50, scale,
                                  "\"welcome\" 0.5 s in: the lights fill from the middle", keep);
    auto evenOdd = makeSampleArea(stage, paths, 20, 80 + kGameHeight * scale, scale,
                                  "\"welcome\" 2.05 s in: every other light lit", keep);
    auto win = makeSampleArea(stage, paths, 40 + kGameWidth * scale, 80 + kGameHeight * scale, scale,
                              "\"winSmall\" band 0.05 s in: every light flashes on", keep);
    advance(0.3);
    // One missing banner stops all the animations, but areas that did load remain on the page at
    // rest.
    if (!rest || !filling || !evenOdd || !win) {
        return;
    }
    Symbol seven(100, 100, "s", "reels", 1);
    ReelCell cells[3] = {{.row = 2, .col = 0, .symbol = &seven},
                         {.row = 2, .col = 1, .symbol = &seven},
                         {.row = 2, .col = 2, .symbol = &seven}};
    ReelCell* line[3] = {&cells[0], &cells[1], &cells[2]};
    // The longest animation starts first. "welcome" here runs 1.55 + 0.45 + 0.05 = 2.05 s, the one
    // started next 0.5 s and the win 0.05 s, which are the times in the captions. Changing one
    // advance shifts the banners started before it.
    evenOdd->play("welcome", 0);
    advance(1.55);
    filling->play("welcome", 0);
    advance(0.45);
    win->playWinAction(WinAction(0, true, 5, false, "winSmall", 1, 1.5, "winSmall"), ReelLine(line), {});
    advance(0.05);
}

}  // namespace

// The page functions already have the signature a page needs, so they are listed directly without
// lambdas.
std::vector<GalleryPage> topBannerPages() {
    return {{"top_banner_rest", "a three-reel game's top banner at rest", restPage},
            {"top_banner_lights", "the same banner during its light animations", lightsPage},
            {"sample_top_banner", "the three-reel sample game's banner from its definition", samplePage}};
}

// Takes the function by name; the list is built where the set calls it.
const GalleryPageSet kTopBannerPages{"TopBannerPages", topBannerPages};

}  // namespace velloran::gallery
