/*
 * Checks Bitmap, which holds straight RGBA bytes, on its way to and from PNG, from JPEG, and to
 * and from premultiplied alpha, along with the refusal of broken input. SDL_image serves as a
 * second reader and writer, so the PNG encoder is not judged by Bitmap's own decoder alone.
 */
#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "tests/support/TempDir.h"

namespace pf::gfx {
namespace {

// Six pixels of four bytes, row after row, so pixel n starts at byte 4n. The last one fills bytes
// 20 to 23, which the premultiply test reads.
Bitmap checker() {
    Bitmap b{3, 2, {}};
    // red, green, blue / white, transparent, half-transparent black
    b.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 128};
    return b;
}

TEST(Bitmap, PngRoundTripKeepsEveryPixel) {
    const Bitmap original = checker();
    auto png = original.encodePng();
    ASSERT_TRUE(png.ok()) << png.error();
    auto decoded = Bitmap::decode(*png);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    // PNG loses nothing, so the bytes must match exactly, the half-transparent alpha of 128
    // included.
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(Bitmap, SavesPngFileThatDecodes) {
    velloran::test::TempDir dir;
    const auto file = dir.path() / "shot.png";
    ASSERT_TRUE(checker().savePng(file).ok());
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 3);
    EXPECT_EQ(loaded->h, 2);
    SDL_FreeSurface(loaded);
}

TEST(Bitmap, DecodesJpeg) {
    velloran::test::TempDir dir;
    Bitmap grey{16, 16, std::vector<uint8_t>(16 * 16 * 4, 200)};
    // Makes each pixel opaque: alpha is every fourth byte, starting at 3.
    for (std::size_t i = 3; i < grey.rgba.size(); i += 4) grey.rgba[i] = 255;
    // The pitch of 64 is 16 pixels of 4 bytes. The surface borrows the bitmap's bytes, so grey
    // must outlive it, and freeing the surface leaves them alone.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(grey.rgba.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_RGBA32);
    const auto file = dir.path() / "grey.jpg";
    ASSERT_EQ(IMG_SaveJPG(s, file.string().c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(SDL_RWsize(rw)));
    SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);

    auto decoded = Bitmap::decode(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width, 16);
    // JPEG is lossy, hence the tolerance; it stores no alpha, so the decoder has to fill in 255.
    EXPECT_NEAR(decoded->rgba[0], 200, 3);
    EXPECT_EQ(decoded->rgba[3], 255);
}

TEST(Bitmap, RefusesWhatIsNoPicture) {
    const std::vector<uint8_t> empty;
    EXPECT_FALSE(Bitmap::decode(empty).ok());
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(Bitmap::decode(text).ok());
    // A PNG signature with nothing after it.
    const std::vector<uint8_t> truncated = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0};
    EXPECT_FALSE(Bitmap::decode(truncated).ok());
}

TEST(Bitmap, PremultiplyAndBack) {
    const Bitmap b = checker();
    const auto pre = b.premultiplied();
    EXPECT_EQ(pre[20], 0);  // black stays black
    EXPECT_EQ(pre[23], 128);
    Bitmap half{1, 1, {200, 100, 50, 128}};
    const auto p = half.premultiplied();
    // 200 * 128 / 255 is 100.4, stored as 100. Going back, 100 * 255 / 128 gives about 199, so the
    // way back needs a tolerance.
    EXPECT_EQ(p[0], 100);
    const Bitmap back = Bitmap::fromPremultiplied(1, 1, p);
    EXPECT_NEAR(back.rgba[0], 200, 2);
    EXPECT_NEAR(back.rgba[1], 100, 2);
}

}  // namespace
}  // namespace pf::gfx
