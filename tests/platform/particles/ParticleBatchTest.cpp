/*
 * Checks what a particle system hands to the renderer: regions turned into texture fractions, the
 * four vertices of a quad, its rotation and frame, and finally the pixels of an offscreen render.
 * The fixture's tests read batch() after a tiny first step, with no variance set, so corner
 * positions can be stated exactly. They read the starting frame from the vertices instead of
 * assuming it. The last test goes through a Stage and needs a GL context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/platform/gfx/OffscreenGl.h"

namespace pf::particles {
namespace {

using velloran::test::OffscreenGl;

TEST(ParticleFrameTest, ARegionInPixelsBecomesTextureRelative) {
    struct Case {
        display::Rectangle region;
        double width;
        double height;
        ParticleFrame frame;
    };
    // Horizontal values are divided by the texture width and vertical ones by its height: in the
    // first row 64 / 256 is 0.25 and the height 32 / 128 is also 0.25.
    const Case cases[] = {
        {{64, 0, 32, 32}, 256, 128, {0.25, 0, 0.125, 0.25}},
        {{0, 0, 256, 128}, 256, 128, {0, 0, 1, 1}},
        {{10, 96, 50, 32}, 100, 128, {0.1, 0.75, 0.5, 0.25}},
    };
    for (const auto& c : cases) {
        const auto f = ParticleFrame::fromRegion(c.region, c.width, c.height);
        EXPECT_DOUBLE_EQ(f.x, c.frame.x);
        EXPECT_DOUBLE_EQ(f.y, c.frame.y);
        EXPECT_DOUBLE_EQ(f.width, c.frame.width);
        EXPECT_DOUBLE_EQ(f.height, c.frame.height);
    }
}

// One still particle of size 20 at (100, 100), living 10 s, over a 64 x 64 texture cut into four
// frames of 16 x 32 pixels side by side.
class ParticleBatchTest : public ::testing::Test {
protected:
    std::shared_ptr<ParticleSystem> make(double rotationDegrees) {
        ParticleConfig c;
        c.maxParticles = 1;
        c.lifespan = 10;
        c.sourcePositionX = 100;
        c.sourcePositionY = 100;
        c.startSize = c.endSize = 20;
        c.startRotation = c.endRotation = rotationDegrees;
        c.startColor = c.endColor = {1, 0.5, 0, 0.5};
        auto system = ParticleSystem::create(c, texture, frames).value();
        system->start();
        // Particles are born while time advances, so the batch needs one step before it holds a
        // quad. A millisecond out of a ten-second life leaves size and colour at their start
        // values.
        system->advanceTime(1e-3);
        return system;
    }
    // The frame index whose u range starts at u0.
    int frameOf(const display::MeshVertex& topLeft) const {
        // Rounding, not truncating, keeps a u that falls a hair below a frame's edge in the right
        // frame; 0.75 / 0.25 gives frame 3.
        return static_cast<int>(std::lround(topLeft.u / 0.25));
    }

    std::shared_ptr<display::Texture> texture = display::Texture::fromColor(64, 64, 0xFFFFFF);
    std::vector<ParticleFrame> frames = {
        {0, 0, 0.25, 0.5}, {0.25, 0, 0.25, 0.5}, {0.5, 0, 0.25, 0.5}, {0.75, 0, 0.25, 0.5}};
};

TEST_F(ParticleBatchTest, AParticleIsAQuadOfItsSizeKeepingTheFrameShape) {
    auto system = make(0);
    const auto& v = system->batch();
    ASSERT_EQ(v.size(), 4u);
    // The vertices run top left, top right, bottom left, bottom right. The size 20 is the width,
    // and a 16 x 32 frame is twice as high as wide, so the quad is 40 high: 100 ± 10 by 100 ± 20.
    const double expected[4][2] = {{90, 80}, {110, 80}, {90, 120}, {110, 120}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-3) << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-3) << i;
        // The green of 0.5 becomes 127.5 of 255 and rounds up to 0x80, while alpha travels in its
        // own field and does not darken the colour.
        EXPECT_EQ(v[i].color, 0xFF8000u);
        EXPECT_FLOAT_EQ(v[i].alpha, 0.5f);
    }
    const int f = frameOf(v[0]);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[3].u, 0.25f * static_cast<float>(f + 1));
    EXPECT_FLOAT_EQ(v[3].v, 0.5f);
    // The comparisons are strict, so bounds that just fitted the quad would fail.
    EXPECT_EQ(system->localBounds().x < 90, true);
    EXPECT_EQ(system->localBounds().bottom() > 120, true);
}

TEST_F(ParticleBatchTest, RotationTurnsTheQuadClockwise) {
    auto system = make(90);
    // With y growing downwards, a quarter turn takes an offset (x, y) to (-y, x): the top left
    // (-10, -20) becomes (20, -10), which is (120, 90).
    const auto& v = system->batch();
    // Turned a quarter clockwise, the top-left corner comes to the top right.
    EXPECT_NEAR(v[0].x, 120, 1e-3);
    EXPECT_NEAR(v[0].y, 90, 1e-3);
    EXPECT_NEAR(v[3].x, 80, 1e-3);
    EXPECT_NEAR(v[3].y, 110, 1e-3);
}

TEST_F(ParticleBatchTest, FramesRunOnceThroughTheListOverALife) {
    auto system = make(0);
    const int first = frameOf(system->batch()[0]);
    std::vector<int> seen{first};
    for (int quarter = 1; quarter < 4; ++quarter) {
        // Four frames share a life of 10 s, so 2.5 s moves on by one frame. The millisecond from
        // make() puts the reading just past the change.
        system->advanceTime(2.5);
        seen.push_back(frameOf(system->batch()[0]));
    }
    // The list is entered at whatever frame came first and wraps round: from 2 the order is 2, 3,
    // 0, 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[i], (first + i) % 4) << i;
}

TEST(ParticleRenderTest, DrawsEveryParticleInOneBatch) {
    VELLORAN_REQUIRE_GL();
    auto* gl = OffscreenGl::get();
    auto stage = std::make_shared<display::Stage>(OffscreenGl::kWidth, OffscreenGl::kHeight, 0x000000);
    // The drawable has the stage's own size, so particle coordinates can be used as pixel
    // coordinates below.
    stage->setDrawableSize(OffscreenGl::kWidth, OffscreenGl::kHeight);

    // A red left half and a green right half; every particle draws the left quarter, whose
    // neighbouring texels are red too, so that filtering never brings in green.
    std::vector<uint8_t> px(16 * 8 * 4);
    // Four bytes make a pixel; blue is never written because the vector starts out zeroed.
    for (int i = 0; i < 16 * 8; ++i) {
        px[i * 4] = (i % 16) < 8 ? 255 : 0;
        px[i * 4 + 1] = (i % 16) < 8 ? 0 : 255;
        px[i * 4 + 3] = 255;
    }
    ParticleConfig c;
    c.maxParticles = 300;
    c.lifespan = 10;
    c.sourcePositionX = 50;
    c.sourcePositionY = 60;
    c.sourcePositionVarianceX = 30;
    c.sourcePositionVarianceY = 30;
    c.startSize = c.endSize = 6;
    auto system =
        ParticleSystem::create(c, display::Texture::fromPixels(16, 8, px), {{0, 0, 0.25, 1}}).value();
    stage->addChild(system);
    system->start();
    system->advanceTime(9.99);  // 30 particles a second: all 300, none old enough to die
    ASSERT_EQ(system->numParticles(), 300u);

    stage->render(gl->renderer());
    EXPECT_EQ(gl->renderer().lastFrameStats().drawCalls, 1);
    // Two triangles make one quad, so 300 particles give 600.
    EXPECT_EQ(gl->renderer().lastFrameStats().triangles, 600);
    const auto frame = gl->context().readPixels();
    int red = 0;
    int green = 0;
    // Sampling at the centres works even where quads overlap, since whichever lies on top is red
    // as well.
    for (const auto& p : system->particles()) {
        const auto at =
            velloran::test::pixelAt(frame, OffscreenGl::kWidth, static_cast<int>(p.x), static_cast<int>(p.y));
        red += at.near(velloran::test::rgb(0xFF0000), 8) ? 1 : 0;
        green += at.g > 64 ? 1 : 0;
    }
    EXPECT_EQ(red, 300);
    EXPECT_EQ(green, 0);
    // Particles reach at most x = 50 + 30 + 3 and y = 60 + 30 + 3, so this point must still show
    // the background.
    EXPECT_TRUE(
        velloran::test::pixelAt(frame, OffscreenGl::kWidth, 150, 130).near(velloran::test::rgb(0x000000)));
}

}  // namespace
}  // namespace pf::particles
