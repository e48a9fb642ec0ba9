/*
 * Checks the offscreen rendering context by drawing with raw GL calls and reading the result back,
 * once as bytes in memory and once through a PNG on disk. Each test makes its own small headless
 * context and stops if that yields null. The two-colour picture is what reveals a vertical flip,
 * since GL counts rows from the bottom while the readback must start at the top.
 */
#include "platform/gfx/GraphicsContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace pf::gfx {
namespace {

// A failed creation is recorded with its error text and yields null, so callers must assert the
// pointer before using it.
std::unique_ptr<GraphicsContext> offscreen(int w, int h) {
    auto created =
        GraphicsContext::create({.width = w, .height = h, .title = "test", .headless = true, .vsync = false});
    EXPECT_TRUE(created.ok()) << created.error();
    return created.ok() ? std::move(created.value()) : nullptr;
}

// Clears the bottom half blue and the top half red, in GL's bottom-up coordinates.
void drawTopRedBottomBlue(GraphicsContext& g) {
    g.clear(0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    // glClear honours the scissor box, so only the upper part turns red: at height 6 it starts at
    // row 3 and spans 3 rows. Subtracting the half, not reusing it, also covers the extra row of
    // an odd height.
    glScissor(0, g.drawableHeight() / 2, g.drawableWidth(), g.drawableHeight() - g.drawableHeight() / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left enabled, the scissor would confine later clears too.
    glDisable(GL_SCISSOR_TEST);
}

TEST(GraphicsContextTest, OffscreenStageHasTheSizeAndStencilAsked) {
    auto g = offscreen(40, 30);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->drawableWidth(), 40);
    EXPECT_EQ(g->drawableHeight(), 30);
    EXPECT_TRUE(g->headless());
    EXPECT_NE(g->window(), nullptr);
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    // A driver may grant more bits than requested, hence a minimum.
    EXPECT_GE(stencil, 8);
}

TEST(GraphicsContextTest, ReadPixelsAndPngAreTopRowFirst) {
    auto g = offscreen(8, 6);
    ASSERT_TRUE(g);
    drawTopRedBottomBlue(*g);

    const std::vector<uint8_t> px = g->readPixels();
    ASSERT_EQ(px.size(), 8U * 6U * 4U);
    // Byte offset of the sixth row: 5 rows of 8 pixels at 4 bytes, 160.
    const std::size_t lastRow = 5 * 8 * 4;
    EXPECT_EQ((std::vector<uint8_t>{px[0], px[1], px[2], px[3]}), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<uint8_t>{px[lastRow], px[lastRow + 1], px[lastRow + 2]}),
              (std::vector<uint8_t>{0, 0, 255}));

    velloran::test::TempDir dir;
    const auto file = dir.path() / "frame.png";
    ASSERT_TRUE(g->savePng(file).ok());
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Fixes the byte order to R, G, B, A whatever format the loader chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 8);
    EXPECT_EQ(rgba->h, 6);
    const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(bytes[0], 255);  // top-left red
    EXPECT_EQ(bytes[2], 0);
    // Steps by pitch because surface rows may be padded.
    const uint8_t* bottom = bytes + 5 * rgba->pitch;
    EXPECT_EQ(bottom[0], 0);  // bottom-left blue
    EXPECT_EQ(bottom[2], 255);
    SDL_FreeSurface(rgba);
}

TEST(GraphicsContextTest, BadRequestsAreRefused) {
    EXPECT_FALSE(
        GraphicsContext::create({.width = 0, .height = 10, .title = "", .headless = true, .vsync = false})
            .ok());
    auto g = offscreen(4, 4);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->savePng("/nonexistent-folder/frame.png").ok());
}

}  // namespace
}  // namespace pf::gfx
