#include <gtest/gtest.h>

#include "platform/display/Scale3Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TiledImage.h"
#include "tests/platform/display/RenderFixture.h"

namespace pf::display {
namespace {

// 30 x 30 px: corners red, edges green, centre blue (a 10 px grid).
std::shared_ptr<Texture> nineRegions() {
    std::vector<uint8_t> px(30 * 30 * 4);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const int col = x / 10;
            const int row = y / 10;
            const bool corner = col != 1 && row != 1;
            const bool centre = col == 1 && row == 1;
            const uint32_t c = corner ? 0xFF0000 : (centre ? 0x0000FF : 0x00FF00);
            uint8_t* p = &px[static_cast<std::size_t>((y * 30 + x) * 4)];
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
            p[3] = 255;
        }
    }
    return Texture::fromPixels(30, 30, px);
}

class SliceRender : public RenderFixture {};

TEST_F(SliceRender, NineSliceKeepsCornersAndStretchesTheRest) {
    auto textures = std::make_shared<Scale9Textures>(nineRegions(), Rectangle{10, 10, 10, 10});
    auto image = Scale9Image::create(textures);
    image->setSmoothing(false);
    image->setWidth(120);
    image->setHeight(80);
    image->setPosition(10, 10);
    stage->addChild(image);
    draw();
    EXPECT_DOUBLE_EQ(image->width(), 120);
    EXPECT_DOUBLE_EQ(image->scaleX(), 1);  // a size of its own, not a scale
    EXPECT_TRUE(is(15, 15, 0xFF0000));     // top-left corner, 10 x 10
    EXPECT_TRUE(is(125, 85, 0xFF0000));    // bottom-right corner still 10 x 10
    EXPECT_TRUE(is(118, 85, 0x00FF00));    // bottom edge right up to the corner
    EXPECT_TRUE(is(70, 15, 0x00FF00));     // top edge stretched
    EXPECT_TRUE(is(15, 50, 0x00FF00));     // left edge stretched
    EXPECT_TRUE(is(70, 50, 0x0000FF));     // middle both ways
    EXPECT_TRUE(is(131, 50, 0x000000));
}

TEST_F(SliceRender, NineSliceWithTextureScaleAndTooSmallASize) {
    auto textures = std::make_shared<Scale9Textures>(nineRegions(), Rectangle{10, 10, 10, 10});
    auto scaled = Scale9Image::create(textures, 2);  // corners 20 points
    scaled->setSmoothing(false);
    scaled->setSize(100, 60);
    stage->addChild(scaled);
    auto small = Scale9Image::create(textures);
    small->setSmoothing(false);
    small->setSize(10, 10);  // less than both corners: they shrink to 5 each, no middle
    small->setPosition(150, 0);
    stage->addChild(small);
    draw();
    EXPECT_TRUE(is(18, 18, 0xFF0000));
    EXPECT_TRUE(is(22, 18, 0x00FF00));
    EXPECT_TRUE(is(50, 30, 0x0000FF));
    EXPECT_TRUE(is(152, 2, 0xFF0000));
    EXPECT_TRUE(is(157, 7, 0xFF0000));
}

TEST_F(SliceRender, ThreeSliceInBothDirections) {
    // left 10 px red (corner column), middle 10 px green (edge), right 10 px red, read along the top row
    auto horizontal = Scale3Image::create(
        std::make_shared<Scale3Textures>(Texture::fromTexture(nineRegions(), {0, 0, 30, 10}), 10, 10));
    horizontal->setSmoothing(false);
    horizontal->setSize(150, 20);  // twice as tall: ends become 20 wide
    stage->addChild(horizontal);
    auto vertical = Scale3Image::create(std::make_shared<Scale3Textures>(
        Texture::fromTexture(nineRegions(), {0, 0, 10, 30}), 10, 10, Scale3Direction::Vertical));
    vertical->setSmoothing(false);
    vertical->setSize(10, 100);
    vertical->setPosition(0, 40);
    stage->addChild(vertical);
    draw();
    EXPECT_TRUE(is(18, 10, 0xFF0000));
    EXPECT_TRUE(is(22, 10, 0x00FF00));
    EXPECT_TRUE(is(127, 10, 0x00FF00));
    EXPECT_TRUE(is(132, 10, 0xFF0000));
    EXPECT_TRUE(is(5, 45, 0xFF0000));
    EXPECT_TRUE(is(5, 90, 0x00FF00));
    EXPECT_TRUE(is(5, 135, 0xFF0000));
}

TEST_F(SliceRender, TiledImageRepeatsAndCutsTheLastTile) {
    auto tiled = TiledImage::create(quarters());  // 16 x 16 tiles
    tiled->setSmoothing(false);
    tiled->setSize(40, 20);
    stage->addChild(tiled);
    draw();
    EXPECT_TRUE(is(2, 2, 0xFF0000));
    EXPECT_TRUE(is(18, 2, 0xFF0000));  // second tile
    EXPECT_TRUE(is(34, 2, 0xFF0000));  // third, cut at 40
    EXPECT_TRUE(is(38, 2, 0xFF0000));
    EXPECT_TRUE(is(42, 2, 0x000000));
    EXPECT_TRUE(is(2, 18, 0xFF0000));  // second row, cut at 20
    EXPECT_TRUE(is(2, 22, 0x000000));
}

}  // namespace
}  // namespace pf::display
