/*
 * Checks the arithmetic and lifetime of textures without drawing them. Sizes and regions are given
 * in points, which are pixels divided by the texture's scale, while the position in the root is
 * kept in pixels and as fractions of its size. A region uses the root's GPU texture, so disposing
 * the root affects the region but not the other way round.
 */
#include "platform/display/Texture.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Image.h"

namespace pf::display {
namespace {

// Opaque white, as each of the four channel bytes is 255; width and height are in pixels, before
// the scale.
std::shared_ptr<Texture> blank(int w, int h, double scale = 1) {
    return Texture::fromPixels(w, h, std::vector<uint8_t>(static_cast<std::size_t>(w * h * 4), 255), scale);
}

TEST(Texture, SizeInPointsIsPixelsOverScale) {
    auto t = blank(200, 100, 2);
    EXPECT_DOUBLE_EQ(t->width(), 100);
    EXPECT_DOUBLE_EQ(t->height(), 50);
    EXPECT_DOUBLE_EQ(t->nativeWidth(), 200);
}

// The region is in points of its parent: x = 10 of 100 gives 0.1 and height 20 of 50 gives 0.4. A
// region of a region adds up the offsets before scaling to pixels: (10 + 5) * 2 = 30 and (5 + 5) *
// 2 = 20.
TEST(Texture, RegionsShareTheRootAndMapIntoIt) {
    auto atlas = blank(200, 100, 2);  // 100 x 50 points
    auto frame = Texture::fromTexture(atlas, {10, 5, 30, 20});
    EXPECT_DOUBLE_EQ(frame->width(), 30);
    EXPECT_DOUBLE_EQ(frame->height(), 20);
    EXPECT_EQ(frame->gpu(), atlas->gpu());
    const Rectangle& uv = frame->uvRect();
    EXPECT_DOUBLE_EQ(uv.x, 0.1);
    EXPECT_DOUBLE_EQ(uv.y, 0.1);
    EXPECT_DOUBLE_EQ(uv.width, 0.3);
    EXPECT_DOUBLE_EQ(uv.height, 0.4);
    auto inner = Texture::fromTexture(frame, {5, 5, 10, 10});
    EXPECT_DOUBLE_EQ(inner->pixelRect().x, 30);
    EXPECT_DOUBLE_EQ(inner->pixelRect().y, 20);
}

TEST(Texture, DisposeSignalsOnceAndTakesItsRegionsAlong) {
    auto atlas = blank(8, 8);
    auto frame = Texture::fromTexture(atlas, {0, 0, 4, 4});
    int disposedSignals = 0;
    atlas->onDisposed.add([&] { ++disposedSignals; });
    EXPECT_TRUE(frame->valid());
    atlas->dispose();
    // A second dispose is allowed and must not signal again.
    atlas->dispose();
    EXPECT_EQ(disposedSignals, 1);
    EXPECT_FALSE(atlas->valid());
    EXPECT_FALSE(frame->valid());
}

TEST(Texture, DisposingARegionLeavesTheRoot) {
    auto atlas = blank(8, 8);
    auto frame = Texture::fromTexture(atlas, {0, 0, 4, 4});
    frame->dispose();
    EXPECT_FALSE(frame->valid());
    EXPECT_TRUE(atlas->valid());
}

TEST(Texture, BadImageBytesAreAnError) {
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
    auto t = Texture::fromImageBytes(junk);
    EXPECT_FALSE(t.ok());
    EXPECT_FALSE(t.error().empty());
}

// The image follows the size of a texture set later, rather than keeping the one it was created
// with.
TEST(Texture, ImageTakesTheTextureSize) {
    auto image = Image::create(blank(40, 20, 2));
    EXPECT_DOUBLE_EQ(image->width(), 20);
    image->setTexture(blank(30, 30));
    EXPECT_DOUBLE_EQ(image->width(), 30);
    EXPECT_DOUBLE_EQ(image->height(), 30);
}

}  // namespace
}  // namespace pf::display
