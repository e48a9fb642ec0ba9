/*
 * Damages a known good bundle in many ways and checks that BundleReader refuses it with an error
 * that can be read. The damage works its way inward: cuts and flipped bits that the checksum still
 * exposes, then mutations resealed under a valid CRC, then single edits to the parsed JSON header,
 * then page sizes. All tests but the pixel budget one start from testBundle() and change a copy of
 * it, by hand or through BundleContainer's decode and encode. Where a particular rule is tested, a
 * fragment of the message is matched, so a refusal for another reason does not pass.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <random>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/skel/BundleContainer.h"
#include "platform/skel/BundleReader.h"
#include "tests/platform/skel/SkelFixture.h"
#include "tests/support/DeepJson.h"

namespace pf::skel::test {
namespace {

using Json = nlohmann::json;

// Reads at a texture scale of 1, so that a refusal comes from the bytes. Tests that need another
// scale call BundleReader::read themselves.
pf::core::Result<ParsedBundle> readBytes(const std::vector<uint8_t>& bytes) {
    return BundleReader::read(bytes, 1.0);
}

TEST(BundleReject, EveryTruncationIsRefused) {
    const auto& whole = testBundle();
    // The whole bundle has to read first, or the refusals below would prove nothing.
    ASSERT_TRUE(readBytes(whole).ok());
    std::vector<std::size_t> lengths;
    // Each length below 256 is tried, which covers the fixed fields and the start of the header;
    // after that, steps of 331 keep the number of reads down. The bundle must be at least 255
    // bytes long, since `cut` is built from iterators that may not pass its end.
    for (std::size_t n = 0; n < 256; ++n) lengths.push_back(n);
    for (std::size_t n = 256; n < whole.size(); n += 331) lengths.push_back(n);
    // The steps of 331 can miss the cut that lacks just the last byte, so it is added by hand.
    lengths.push_back(whole.size() - 1);
    for (std::size_t n : lengths) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        const auto r = readBytes(cut);
        EXPECT_FALSE(r.ok()) << "length " << n;
        EXPECT_FALSE(r.error().empty());
    }
    // One surplus byte must be refused as well: trailing data may not be ignored.
    auto padded = whole;
    padded.push_back(0);
    EXPECT_FALSE(readBytes(padded).ok());
}

TEST(BundleReject, AnyAlteredByteFailsTheCrc) {
    // The fixed seed picks the same positions in each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 rng(7);
    const auto& whole = testBundle();
    for (int i = 0; i < 200; ++i) {
        auto bytes = whole;
        // Both bounds are inclusive: the first four bytes are left alone and the last byte can be
        // hit.
        const std::size_t at = std::uniform_int_distribution<std::size_t>(4, bytes.size() - 1)(rng);
        // Flips one bit, walking through the byte as i grows: 0x01 for i = 0, 0x80 for i = 7, 0x01
        // again for i = 8. XOR with a mask that is not zero cannot leave the byte as it was, so
        // each round tests a real change.
        bytes[at] ^= static_cast<uint8_t>(1u << (i % 8));
        const auto r = readBytes(bytes);
        EXPECT_FALSE(r.ok()) << "byte " << at;
    }
}

// Mutations behind a valid CRC reach the header and page checks; whatever they produce, reading
// finishes with a result (run under the sanitizers, this is the memory-safety check).
TEST(BundleReject, ResealedMutationsNeverCrash) {
    std::mt19937 rng(2024);
    const auto& whole = testBundle();
    // The header's length is in bytes 8 to 11, lowest byte first: 10 02 00 00 gives 0x210, or 528.
    // The cast comes before the shift because a plain byte is promoted to a signed int, which a
    // shift by 24 could overflow.
    uint32_t headerLength = 0;
    for (int i = 0; i < 4; ++i) headerLength |= static_cast<uint32_t>(whole[8 + i]) << (8 * i);
    // Characters that JSON is written with, so that a changed header often still looks like JSON
    // and gets past the parser to the later checks. The `\\t` is a backslash followed by a t, not
    // a tab.
    const std::string alphabet = "{}[]\",:0123456789-.eE xyz\\tnul";
    int accepted = 0;
    for (int i = 0; i < 250; ++i) {
        auto bytes = whole;
        // One to four edits: i = 3 makes four, i = 4 one again. An edit may write the character
        // that was already there, so a round can leave the bundle unchanged.
        const int edits = 1 + i % 4;
        for (int e = 0; e < edits; ++e) {
            // Mostly inside the header, sometimes anywhere (lengths, pages).
            const bool header = (i % 5) != 0;
            // The header starts at byte 12 and `hi` is inclusive, so the header range ends on its
            // last byte. The wide range, used when i is a multiple of 5 (50 of the 250 rounds),
            // spares the first four and the last four bytes.
            const std::size_t lo = header ? 12 : 4;
            const std::size_t hi = header ? 12 + headerLength - 1 : bytes.size() - 5;
            const std::size_t at = std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
            bytes[at] = static_cast<uint8_t>(
                alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)]);
        }
        // Makes the checksum match the changed bytes; without this the CRC would stop the
        // mutations, as in the test above, and the later checks would not be reached.
        BundleContainer::reseal(bytes);
        const auto r = readBytes(bytes);
        // Being accepted is no failure here: one digit changed for another can leave a valid
        // bundle. A refusal, though, must give a message.
        if (r.ok())
            ++accepted;
        else
            EXPECT_FALSE(r.error().empty());
    }
    EXPECT_LT(accepted, 250) << "some mutations must have been refused";
}

// One row of the table below: a single edit to a good header and the words its refusal must
// contain.
struct Fault {
    // Ends up as the suffix of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits and underscores.
    const char* label;
    std::function<void(Json&)> patch;
    const char* expected;  // part of the error message
};

class BundleFaultTest : public ::testing::TestWithParam<Fault> {};

// Returns a reference into the header, so a patch writes straight through it. On a non-const Json,
// operator[] adds a missing key or fills an array up to a missing index with nulls, so a wrong
// index in a patch changes the header instead of failing here.
Json& armature(Json& h, int i) {
    return h["skeletons"][0]["armatures"][i];
}

TEST_P(BundleFaultTest, IsRefusedWithAMessageThatSaysWhy) {
    auto container = BundleContainer::decode(testBundle());
    ASSERT_TRUE(container.ok());
    Json header = Json::parse(container->header);
    GetParam().patch(header);
    // Encoding packs the patched header again with the untouched pages, so the checksum agrees and
    // only the patched field is at fault.
    const auto bytes = BundleContainer::encode(header.dump(), container->pages);
    const auto r = readBytes(bytes);
    // Fatal, because the error is read on the next line and exists only for a refusal.
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(GetParam().expected), std::string::npos) << r.error();
}

// The indexes in the patches follow the layout of testBundle(): reordering its armatures, slots,
// animations or frames makes them point elsewhere. A new row should break one rule only, since the
// reader reports one message and another check might answer first. The last argument names each
// test after its label instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Faults, BundleFaultTest,
    ::testing::Values(
        Fault{"format", [](Json& h) { h["format"] = 2; }, "unsupported format 2"},
        Fault{"page_scale", [](Json& h) { h["pageScale"] = 0; }, "pageScale"},
        // Pages are resampled by textureScale / pageScale: a tiny pageScale asks for a page of
        // millions of pixels a side.
        Fault{"page_scale_tiny", [](Json& h) { h["pageScale"] = 1e-6; }, "pixels a side"},
        Fault{"page_count", [](Json& h) { h["pages"].push_back(h["pages"][0]); },
              "lists 2 pages, the bundle holds 1"},
        Fault{"page_size", [](Json& h) { h["pages"][0]["width"] = 100; }, "the header says 100x"},
        Fault{"region_page", [](Json& h) { h["atlases"][0]["regions"][0]["page"] = 3; }, "\"page\" is 3"},
        Fault{"region_outside", [](Json& h) { h["atlases"][0]["regions"][0]["x"] = 5000; },
              "lies outside its page"},
        Fault{"region_opaque", [](Json& h) { h["atlases"][0]["regions"][0]["opaque"] = 1; },
              "\"opaque\" is not true or false"},
        Fault{"opaque_rect_outside",
              [](Json& h) {
                  // The rectangle keeps the region's full width but starts at x = 1, so it sticks
                  // out by one: for a region 120 wide, 1 + 120 is 121. Its y of 0 and height of 1
                  // stay inside, which leaves the width as the thing to complain about.
                  const Json r = h["atlases"][0]["regions"][0];
                  h["atlases"][0]["regions"][0]["opaqueRect"] = {
                      {"x", 1}, {"y", 0}, {"width", r["width"]}, {"height", 1}};
              },
              "opaqueRect: \"width\" is"},
        Fault{"region_twice",
              [](Json& h) { h["atlases"][0]["regions"].push_back(h["atlases"][0]["regions"][0]); },
              "listed twice"},
        Fault{"bone_parent", [](Json& h) { armature(h, 1)["bones"][1]["parent"] = "h"; },
              "is not listed before it"},
        Fault{"bone_number", [](Json& h) { armature(h, 1)["bones"][1]["x"] = "ten"; },
              "\"x\" is not a number"},
        Fault{"no_bones", [](Json& h) { armature(h, 5)["bones"] = Json::array(); }, "has no bones"},
        Fault{"slot_bone", [](Json& h) { armature(h, 0)["slots"][0]["bone"] = "arm"; }, "no bone \"arm\""},
        Fault{"display_index", [](Json& h) { armature(h, 0)["slots"][0]["displayIndex"] = 1; },
              "\"displayIndex\" is 1"},
        Fault{"region_missing", [](Json& h) { armature(h, 0)["slots"][0]["displays"][0]["region"] = "zz"; },
              "has no region \"zz\""},
        Fault{"display_type", [](Json& h) { armature(h, 0)["slots"][0]["displays"][0]["type"] = "mesh"; },
              "unknown display type"},
        Fault{"child_missing",
              [](Json& h) { armature(h, 3)["slots"][2]["displays"][0]["armature"] = "fx/none"; },
              "no armature \"fx/none\""},
        Fault{"self_containing",
              [](Json& h) {
                  // symbols/seven already reaches this armature through its own children, so the
                  // new display closes a loop that runs over several armatures. A check that only
                  // compared an armature with its direct children would miss it.
                  armature(h, 1)["slots"][0]["displays"].push_back(
                      {{"type", "armature"}, {"armature", "symbols/seven"}});
              },
              "contains itself"},
        Fault{"armature_twice", [](Json& h) { h["skeletons"][0]["armatures"].push_back(armature(h, 4)); },
              "listed twice"},
        Fault{"slot_colour", [](Json& h) { armature(h, 4)["slots"][0]["color"] = "red"; }, "is not #RRGGBB"},
        Fault{"negative_duration", [](Json& h) { armature(h, 3)["animations"][0]["duration"] = -1; },
              "negative duration"},
        Fault{"frame_order",
              [](Json& h) { armature(h, 3)["animations"][2]["bones"][0]["frames"][1]["time"] = 0; },
              "not increasing"},
        Fault{"frame_beyond",
              [](Json& h) { armature(h, 3)["animations"][2]["bones"][0]["frames"][2]["time"] = 2.0; },
              "outside the animation"},
        Fault{"ease",
              [](Json& h) { armature(h, 3)["animations"][1]["bones"][0]["frames"][0]["ease"] = "wobble"; },
              "unknown ease \"wobble\""},
        Fault{"timeline_bone", [](Json& h) { armature(h, 3)["animations"][2]["bones"][0]["bone"] = "tail"; },
              "no such bone"},
        Fault{"slot_frame_display",
              [](Json& h) { armature(h, 4)["animations"][0]["slots"][0]["frames"][0]["displayIndex"] = 4; },
              "\"displayIndex\" is 4"},
        Fault{"child_timeline_on_image",
              [](Json& h) { armature(h, 3)["animations"][2]["children"][0]["slot"] = "Color"; },
              "has no child armature"},
        Fault{"play_times", [](Json& h) { armature(h, 3)["animations"][2]["playTimes"] = -2; },
              "\"playTimes\" is -2"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(BundleReject, MalformedHeadersAndPagesBehindAValidCrc) {
    auto container = BundleContainer::decode(testBundle());
    ASSERT_TRUE(container.ok());
    struct Case {
        std::string header;
        bool breakPage;
        const char* expected;
    };
    // Three bad headers and one bad page: JSON cut short, valid JSON nested 200 deep where the
    // limit is 64, valid JSON whose root is an array, and a good header over a damaged PNG.
    const std::vector<Case> cases = {
        {"{\"format\": 1,", false, "not valid JSON"},
        {std::string(200, '[') + std::string(200, ']'), false, "nests too deep"},
        {"[1, 2, 3]", false, "not an object"},
        {container->header, true, "cannot be decoded"},
    };
    for (const auto& c : cases) {
        // A copy, so that the damage done for one case does not carry over to the next.
        auto pages = container->pages;
        if (c.breakPage) {
            // A PNG's signature (8 bytes) and IHDR chunk (25 bytes) end at byte 33. Starting at 40
            // leaves them whole, so the page still states its right size and the failure comes
            // from decoding.
            for (std::size_t i = 40; i < pages[0].size(); i += 7) pages[0][i] ^= 0x5A;
        }
        const auto r = readBytes(BundleContainer::encode(c.header, pages));
        ASSERT_FALSE(r.ok()) << c.expected;
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
    }
    EXPECT_FALSE(BundleReader::read(testBundle(), 0).ok()) << "a texture scale of 0";
}

TEST(BundleReject, HeadersNestedPastTheLimitAreRefused) {
    auto container = BundleContainer::decode(testBundle());
    ASSERT_TRUE(container.ok());
    // An extra member of the header, nested so that the header is `depth` deep.
    auto withExtra = [&](int depth) {
        std::string header = container->header;
        // The new member goes right after the first brace, and its comma relies on the header
        // having other members. The root object is itself one level, hence depth - 1: a depth of
        // 64 takes 63 arrays.
        header.insert(header.find('{') + 1, "\"extra\":" + velloran::test::nestedArrays(depth - 1) + ",");
        return readBytes(BundleContainer::encode(header, container->pages));
    };
    // Accepted at 64 and refused at 65 fixes the limit exactly; it also shows that an unknown
    // member alone is no reason to refuse.
    EXPECT_TRUE(withExtra(64).ok()) << withExtra(64).error();
    // 100000 levels could exhaust the stack of a recursive parser, so this depth has to end in an
    // error too.
    for (int depth : {65, 100000}) {
        const auto r = withExtra(depth);
        ASSERT_FALSE(r.ok()) << depth;
        EXPECT_NE(r.error().find("nests too deep"), std::string::npos) << r.error();
    }
}

// A PNG of one colour, RGBA, made row by row so that a page of 8192 x 8192 (256 MiB decoded)
// costs a few hundred KB and no picture in memory.
std::vector<uint8_t> solidPng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG stores its integers with the highest byte first: 8192 is written as 00 00 20 00.
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
    };
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        // The type and data share a buffer because a PNG chunk's CRC covers both, while its length
        // field counts the data alone.
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        put32(png, static_cast<uint32_t>(data.size()));
        png.insert(png.end(), body.begin(), body.end());
        put32(png, static_cast<uint32_t>(::crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    chunk("IHDR", header);

    // The first row filtered "sub" (one red pixel, then no change), every other "up" (no change).
    std::vector<uint8_t> row(1 + std::size_t{width} * 4, 0);
    // The zeroed allocator fields make zlib use its default allocation functions.
    z_stream z{};
    // Window bits of 15 give the zlib wrapper that IDAT data need; a negative value would write a
    // raw stream. Z_RLE looks only for runs of one byte, which is quick and suits rows that are
    // nearly all zeros.
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE);
    std::vector<uint8_t> compressed;
    std::vector<uint8_t> buffer(1 << 16);
    auto pump = [&](int flush) {
        // A full buffer may mean that more output is waiting, so deflate is called until it leaves
        // room. By then it has also taken all its input, which lets the caller reuse `row`.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            compressed.insert(compressed.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    for (uint32_t y = 0; y < height; ++y) {
        // Byte 0 of a row is its filter, so the first pixel's red is at 1 and its alpha at 4. A
        // row 8192 wide is 32769 bytes long.
        row[0] = y == 0 ? 1 : 2;
        row[1] = y == 0 ? 0xFF : 0;
        row[4] = y == 0 ? 0xFF : 0;
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        pump(Z_NO_FLUSH);
    }
    // No input is left here; this writes out what deflate still holds and ends the stream, without
    // which the image data would be incomplete.
    pump(Z_FINISH);
    deflateEnd(&z);
    chunk("IDAT", compressed);
    chunk("IEND", {});
    return png;
}

// Bundles whose pages would decode to more pixels than a bundle may hold are refused from their
// header, before any page is decoded; a page whose PNG states another size than the header is
// refused before it is decoded.
TEST(BundleReject, PagesBeyondThePixelBudgetAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> large = solidPng(8192, 8192);
    const std::vector<uint8_t> tiny = solidPng(1, 1);
    // 400 KiB at most, so the 64 copies made for the first case stay within about 25 MiB.
    EXPECT_LT(large.size(), 400u << 10);
    // Pairs the size the header will claim with the PNG really packed, which may differ on
    // purpose. The pointer does not own the PNG; `large` and `tiny` outlive the cases.
    struct Page {
        int width;
        int height;
        const std::vector<uint8_t>* png;
    };
    struct Case {
        const char* what;
        std::vector<Page> pages;
        double pageScale;
        double textureScale;
        const char* expected;
    };
    // 64 x 67108864 is 4294967296, or 2 to the power of 32, which a 32-bit sum would wrap to 0 and
    // let through.
    const std::vector<Page> sixtyFour(64, Page{8192, 8192, &large});
    // The budget is 8192 x 8192 = 67108864 pixels, and reaching it exactly is allowed. Sizes count
    // after scaling: 4096 at a texture scale of 2 over a page scale of 1 becomes 8192 a side, so
    // two such pages hold 134217728. The cases that expect "page 0: is ..." got past the budget
    // and were stopped by the PNG's own size.
    const Case cases[] = {
        {"64 solid pages of 8192 x 8192", sixtyFour, 1, 1,
         "header: the pages hold 4294967296 pixels at this texture scale, more than the 67108864 a bundle "
         "may hold"},
        {"exactly the budget", {{8192, 8192, &tiny}}, 1, 1, "page 0: is 1x1, the header says 8192x8192"},
        {"one pixel more", {{8192, 8192, &tiny}, {1, 1, &tiny}}, 1, 1, "hold 67108865 pixels"},
        {"pages the texture scale grows past it",
         {{4096, 4096, &tiny}, {4096, 4096, &tiny}},
         1,
         2,
         "hold 134217728 pixels"},
        {"pages the texture scale shrinks", {{8192, 8192, &tiny}}, 2, 1, "page 0: is 1x1"},
        {"a PNG larger than the header says",
         {{1, 1, &large}},
         1,
         1,
         "page 0: is 8192x8192, the header says 1x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The atlases and skeletons are empty, so nothing but the pages can cause a refusal.
        Json header = {{"format", 1},
                       {"pageScale", c.pageScale},
                       {"pages", Json::array()},
                       {"atlases", Json::array()},
                       {"skeletons", Json::array()}};
        std::vector<std::vector<uint8_t>> pngs;
        for (const Page& page : c.pages) {
            header["pages"].push_back({{"width", page.width}, {"height", page.height}});
            pngs.push_back(*page.png);
        }
        const auto r = BundleReader::read(BundleContainer::encode(header.dump(), pngs), c.textureScale);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
    }
}

}  // namespace
}  // namespace pf::skel::test
