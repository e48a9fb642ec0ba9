#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "tests/platform/display/RenderFixture.h"

namespace pf::display {
namespace {

// A picture whose every texel differs from its neighbours, so that a quad drawn with other texture
// coordinates, or cut at the wrong place, shows in the pixels.
std::shared_ptr<Texture> ramp(bool opaque) {
    std::vector<uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[static_cast<std::size_t>((y * 64 + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 0xFF);
            p[3] = 255;
        }
    }
    auto texture = Texture::fromPixels(64, 64, px);
    texture->setOpaque(opaque);
    return texture;
}

// An opaque picture with a see-through frame a texel wide, as an atlas region with clear padding
// looks to filtering: only its inside may hide what lies under it.
std::shared_ptr<Texture> framedCover() {
    std::vector<uint8_t> px(34 * 34 * 4, 0);
    for (int y = 1; y < 33; ++y) {
        for (int x = 1; x < 33; ++x) {
            uint8_t* p = &px[static_cast<std::size_t>((y * 34 + x) * 4)];
            p[0] = 40;
            p[1] = static_cast<uint8_t>(100 + x);
            p[2] = static_cast<uint8_t>(200 - y);
            p[3] = 255;
        }
    }
    auto page = Texture::fromPixels(34, 34, px);
    auto region = Texture::fromTexture(page, Rectangle{1, 1, 32, 32});
    region->setOpaque(true);
    return region;
}

// The same picture as a whole texture that knows only its inside to be opaque.
std::shared_ptr<Texture> framedPage() {
    auto page = Texture::fromTexture(framedCover()->parent(), Rectangle{0, 0, 34, 34});
    page->setOpaqueRect(Rectangle{1, 1, 32, 32});
    return page;
}

class HiddenDraw : public RenderFixture {
protected:
    // Draws the stage with and without leaving out hidden draws; the frames must be the same.
    void drawBothWays(const char* what) {
        stage->setSkipHidden(false);
        draw();
        const std::vector<uint8_t> everything = frame;
        const int pixelsEverything = static_cast<int>(gl->renderer().lastFrameStats().pixelsFilled);
        stage->setSkipHidden(true);
        draw();
        ASSERT_EQ(frame.size(), everything.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < frame.size(); ++i) differing += frame[i] != everything[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << what << ": bytes that differ";
        pixelsSaved = pixelsEverything - static_cast<int>(gl->renderer().lastFrameStats().pixelsFilled);
    }
    int pixelsSaved = 0;
};

struct Case {
    const char* name;
    // Changes the cover (an image on top of the scene) or its container.
    std::function<void(Image& cover, Sprite& holder)> change;
    int leftOut;  // of the small picture wholly under the cover
    int cut;      // of the large one partly under it
};

TEST_F(HiddenDraw, WhatACoverHidesIsLeftOutAndTheFrameStaysTheSame) {
    const Case cases[] = {
        {.name = "opaque, untinted, straight", .change = [](Image&, Sprite&) {}, .leftOut = 1, .cut = 1},
        {.name = "scaled and moved by its parent",
         .change = [](Image&, Sprite& h) { h.setScale(1.1), h.setPosition(-3, -2); },
         .leftOut = 1,
         .cut = 1},
        {.name = "opaque inside a see-through frame",
         .change = [](Image& c, Sprite&) { c.setTexture(framedPage()); },
         .leftOut = 1,
         .cut = 1},
        {.name = "translucent",
         .change = [](Image& c, Sprite&) { c.setAlpha(0.99); },
         .leftOut = 0,
         .cut = 0},
        {.name = "translucent parent",
         .change = [](Image&, Sprite& h) { h.setAlpha(0.5); },
         .leftOut = 0,
         .cut = 0},
        {.name = "tinted", .change = [](Image& c, Sprite&) { c.setColor(0xFFFFFE); }, .leftOut = 0, .cut = 0},
        {.name = "rotated", .change = [](Image& c, Sprite&) { c.setRotation(0.05); }, .leftOut = 0, .cut = 0},
        {.name = "added",
         .change = [](Image& c, Sprite&) { c.setBlendMode(BlendMode::Add); },
         .leftOut = 0,
         .cut = 0},
        {.name = "colour filter",
         .change =
             [](Image& c, Sprite&) {
                 auto filter = std::make_shared<ColorMatrixFilter>();
                 filter->adjustBrightness(-0.3);
                 c.setFilter(filter);
             },
         .leftOut = 0,
         .cut = 0},
        {.name = "clipped to less than it hides",
         .change =
             [](Image&, Sprite& h) {
                 h.setClipRect(Rectangle{0, 0, 200, 70});
             },
         .leftOut = 0,
         .cut = 0},
        {.name = "under a stencil mask",
         .change =
             [](Image&, Sprite& h) {
                 auto mask = Quad::create(150, 100);
                 mask->setRotation(0.01);
                 h.setMask(mask);
             },
         .leftOut = 0,
         .cut = 0},
        {.name = "texture not known to be opaque",
         .change = [](Image& c, Sprite&) { c.setTexture(ramp(false)), c.setScale(1.6); },
         .leftOut = 0,
         .cut = 0},
    };
    for (const Case& c : cases) {
        stage->removeChildren();
        // A large picture drawn scaled (filtered between texels), a small one and a plain quad
        // under the cover, and one beside it.
        auto background = Image::create(ramp(false));
        background->setScale(3.1);
        background->setPosition(-4, -3);
        stage->addChild(background);
        auto small = Image::create(ramp(true));
        small->setScale(0.5);
        small->setPosition(60, 50);
        stage->addChild(small);
        auto plain = Quad::create(20, 10, 0x00FF00);
        plain->setPosition(70, 60);
        plain->setAlpha(0.5);
        stage->addChild(plain);
        auto beside = Quad::create(20, 20, 0xFF00FF);
        beside->setPosition(170, 120);
        stage->addChild(beside);
        auto holder = Sprite::create();
        auto cover = Image::create(framedCover());
        cover->setPosition(40, 30);
        cover->setScale(3.2);  // 102 x 102 points
        holder->addChild(cover);
        stage->addChild(holder);
        c.change(*cover, *holder);

        drawBothWays(c.name);
        // The plain quad goes with the small picture: hidden together or drawn together.
        EXPECT_EQ(stage->lastDrawsLeftOut(), c.leftOut * 2) << c.name;
        EXPECT_EQ(stage->lastDrawsCut(), c.cut) << c.name;
        if (c.leftOut + c.cut == 0) {
            EXPECT_EQ(pixelsSaved, 0) << c.name;
        }
        if (c.cut > 0) {
            EXPECT_GT(pixelsSaved, 4096) << c.name;
        }
    }
}

// A draw is hidden only by what is drawn after it, and only by the part of a cover sure to be
// opaque: not by an earlier cover, and not where the cover's filtered edge lets it show through.
TEST_F(HiddenDraw, OnlyLaterCoversHideAndOnlyWithTheirInside) {
    struct Row {
        const char* name;
        bool coverFirst;
        double x;  // of a 16 x 16 plain quad; the cover spans 40..142
        int leftOut;
    };
    const Row rows[] = {
        {.name = "under, well inside", .coverFirst = false, .x = 60, .leftOut = 1},
        {.name = "drawn after the cover", .coverFirst = true, .x = 60, .leftOut = 0},
        {.name = "at the filtered edge", .coverFirst = false, .x = 41, .leftOut = 0},
        {.name = "across the edge", .coverFirst = false, .x = 134, .leftOut = 0},
    };
    for (const Row& r : rows) {
        stage->removeChildren();
        auto cover = Image::create(framedCover());
        cover->setPosition(40, 30);
        cover->setScale(3.2);
        auto under = Quad::create(16, 16, 0xFF0000);
        under->setPosition(r.x, 60);
        if (r.coverFirst) stage->addChild(cover);
        stage->addChild(under);
        if (!r.coverFirst) stage->addChild(cover);
        drawBothWays(r.name);
        EXPECT_EQ(stage->lastDrawsLeftOut(), r.leftOut) << r.name;
    }
}

}  // namespace
}  // namespace pf::display
