/*
 * Gives display tests a stage rendered through an offscreen GL context and helpers that look at
 * the resulting pixels. A test fills the stage, calls draw(), then checks points of the stored
 * frame; changes made to the stage afterwards show up only after another draw().
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "tests/platform/gfx/OffscreenGl.h"

namespace pf::display {

// A black stage the size of the offscreen drawable, drawn for real and read back.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int W = velloran::test::OffscreenGl::kWidth;
    static constexpr int H = velloran::test::OffscreenGl::kHeight;

    void SetUp() override {
        VELLORAN_REQUIRE_GL();
        gl = velloran::test::OffscreenGl::get();
        stage = std::make_shared<Stage>(W, H, 0x000000);
        stage->setDrawableSize(W, H);
    }
    void TearDown() override {
        // GoogleTest runs this even if SetUp stopped early, when gl may still be null. A context
        // left lost by a test is restored here.
        if (gl != nullptr && gl->renderer().contextLost()) gl->renderer().restoreContext();
    }

    // Draws the stage and keeps the frame.
    void draw() {
        stage->render(gl->renderer());
        // Replaces the previous frame, so a test comparing two draws must copy the first.
        frame = gl->context().readPixels();
    }
    velloran::test::Rgba at(int x, int y) const { return velloran::test::pixelAt(frame, W, x, y); }
    // Checks the frame at (x, y) against 0xRRGGBB.
    ::testing::AssertionResult is(int x, int y, uint32_t color, int tolerance = 3) const {
        // Returns a result instead of asserting, so the caller picks EXPECT or ASSERT and the
        // message still shows both colours.
        const auto got = at(x, y);
        if (got.near(velloran::test::rgb(color), tolerance)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "at (" << x << ", " << y << ") " << got << ", want " << velloran::test::rgb(color);
    }
    int drawCalls() const { return gl->renderer().lastFrameStats().drawCalls; }

    // A texture of four 8x8 quarters: red, green / blue, white.
    static std::shared_ptr<Texture> quarters(double scale = 1) {
        std::vector<uint8_t> px(16 * 16 * 4);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const uint32_t c = y < 8 ? (x < 8 ? 0xFF0000 : 0x00FF00) : (x < 8 ? 0x0000FF : 0xFFFFFF);
                // Four bytes a pixel, row by row: (9, 2) starts at (2 * 16 + 9) * 4 = 164 and gets
                // 0, 255, 0, 255, opaque green.
                uint8_t* p = &px[static_cast<std::size_t>((y * 16 + x) * 4)];
                p[0] = static_cast<uint8_t>(c >> 16);
                p[1] = static_cast<uint8_t>(c >> 8);
                p[2] = static_cast<uint8_t>(c);
                p[3] = 255;
            }
        }
        return Texture::fromPixels(16, 16, px, scale);
    }

    // Borrowed from OffscreenGl::get(); the fixture never deletes it.
    velloran::test::OffscreenGl* gl = nullptr;
    std::shared_ptr<Stage> stage;
    std::vector<uint8_t> frame;
};

}  // namespace pf::display
