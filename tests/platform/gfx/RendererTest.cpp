/*
 * Draws through the shared offscreen Renderer and checks the pixels read back and the counts the
 * frame leaves: draw calls, triangles, uploaded vertices and filled pixels. Drawing usually sits
 * between begin() and end(), and lastFrameStats() is asked once the frame has ended. Textures from
 * solid() have one flat colour, so a quad shows which texture it sampled. The renderer outlives
 * the single test, so scissors, targets, blend mode and matrix are put back by the test that sets
 * them.
 */
#include "platform/gfx/Renderer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/GpuTexture.h"
#include "platform/gfx/RenderTarget.h"
#include "tests/platform/gfx/OffscreenGl.h"

namespace pf::gfx {
namespace {

using velloran::test::OffscreenGl;
using velloran::test::pixelAt;
using velloran::test::rgb;

constexpr int W = OffscreenGl::kWidth;
constexpr int H = OffscreenGl::kHeight;

// Bit 0 of i picks the x side and u, bit 1 the y side and v, so the corners run top left, top
// right, bottom left, bottom right; i = 2 gives (x, y + h) with u 0 and v 1. The colour multiplies
// the texture, so white shows the texture as it is.
void quad(Renderer& r, float x, float y, float w, float h, uint32_t color, GpuTexture* texture = nullptr) {
    Vertex v[4];
    const float xs[2] = {x, x + w};
    const float ys[2] = {y, y + h};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i & 1];
        v[i].y = ys[i >> 1];
        v[i].u = (i & 1) ? 1.0f : 0.0f;
        v[i].v = (i >> 1) ? 1.0f : 0.0f;
        v[i].color = premultipliedColor(color, 1.0);
    }
    r.drawQuad(v, texture, false);
}

// 4 x 4 opaque pixels of one colour. The casts keep the low byte: for 0x804000 the shift by 8
// gives 0x8040, stored as 0x40.
std::shared_ptr<GpuTexture> solid(uint32_t color) {
    std::vector<uint8_t> px(4 * 4 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<uint8_t>(color >> 16);
        px[i + 1] = static_cast<uint8_t>(color >> 8);
        px[i + 2] = static_cast<uint8_t>(color);
        px[i + 3] = 255;
    }
    return GpuTexture::create(4, 4, px);
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp, so the next line runs only with a context, and GoogleTest
        // then leaves out the test body.
        VELLORAN_REQUIRE_GL();
        renderer = &OffscreenGl::get()->renderer();
    }
    // The sizes passed are all W by H, so a vertex coordinate is also the pixel it lands on. The
    // frame starts black.
    void begin() { renderer->beginFrame(W, H, {0, 0, W, H}, W, H, 0x000000); }
    std::vector<uint8_t> end() {
        // Read while the frame is still open; its statistics are there only after endFrame().
        auto pixels = renderer->readPixels({0, 0, W, H});
        renderer->endFrame();
        return pixels;
    }
    Renderer* renderer = nullptr;
};

// Distinct colours for textures 0..n-1.
uint32_t colourOf(std::size_t i) {
    // Ten colours for at most ten textures. With more, two textures would share a colour and a
    // quad with the wrong one would pass.
    static const uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
                                        0x00FFFF, 0x804000, 0x008040, 0x400080, 0xFF8080};
    return kColours[i % std::size(kColours)];
}

TEST_F(RendererTest, OneBatchBindsSeveralTextures) {
    std::vector<std::shared_ptr<GpuTexture>> t;
    for (std::size_t i = 0; i < 10; ++i) t.push_back(solid(colourOf(i)));
    struct Case {
        const char* name;
        std::vector<int> sequence;  // texture indices, -1 plain colour
        int drawCalls;
    };
    // Eight textures fit in one batch. The last case has 20 quads: the first batch takes 0 to 7,
    // the second 8, 9 and 0 to 5, and the third the remaining 6 to 9, which makes 3 draws. Plain
    // colour needs no texture unit, so it never splits a batch here.
    const std::vector<Case> cases = {
        {"one texture", {0, 0, 0, 0}, 1},
        {"plain colour joins any texture", {0, -1, 0, -1}, 1},
        {"alternating textures share the batch", {0, 1, 0, 1}, 1},
        {"eight textures, one per unit", {0, 1, 2, 3, 4, 5, 6, 7, 0, 7}, 1},
        {"a ninth texture starts a new batch", {0, 1, 2, 3, 4, 5, 6, 7, 8, 0}, 2},
        {"ten textures over and over", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3},
    };
    for (const Case& c : cases) {
        begin();
        for (std::size_t i = 0; i < c.sequence.size(); ++i) {
            GpuTexture* texture =
                c.sequence[i] < 0 ? nullptr : t[static_cast<std::size_t>(c.sequence[i])].get();
            // Ten to a row, 20 apart and 10 wide, so the quads never overlap and the sample at + 5
            // is the centre of one.
            quad(*renderer, static_cast<float>(i % 10) * 20, static_cast<float>(i / 10) * 20, 10, 10,
                 c.sequence[i] < 0 ? 0x808080 : 0xFFFFFF, texture);
        }
        const auto px = end();
        EXPECT_EQ(renderer->lastFrameStats().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(renderer->lastFrameStats().triangles, static_cast<int>(c.sequence.size() * 2)) << c.name;
        // Every quad shows its own texture, whichever unit it landed on.
        for (std::size_t i = 0; i < c.sequence.size(); ++i) {
            const uint32_t want =
                c.sequence[i] < 0 ? 0x808080 : colourOf(static_cast<std::size_t>(c.sequence[i]));
            const auto got =
                pixelAt(px, W, static_cast<int>(i % 10) * 20 + 5, static_cast<int>(i / 10) * 20 + 5);
            EXPECT_TRUE(got.near(rgb(want))) << c.name << ", quad " << i << ": " << got;
        }
    }
}

TEST_F(RendererTest, OneTextureWithTwoFiltersTakesTwoBatches) {
    auto a = solid(0xFF0000);
    begin();
    // The texture coordinates are left alone, as only the number of draws is looked at.
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].x = static_cast<float>((i & 1) * 10);
        v[i].y = static_cast<float>((i >> 1) * 10);
        v[i].color = premultipliedColor(0xFFFFFF, 1.0);
    }
    renderer->drawQuad(v, a.get(), false);
    // The same vertices and texture, with only the last argument changed. The filter belongs to
    // the binding of a texture and not to a vertex, so the two quads cannot share a batch.
    renderer->drawQuad(v, a.get(), true);
    renderer->endFrame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 2);
}

TEST_F(RendererTest, QuadsAndOtherTrianglesShareABatch) {
    // A quad, a triangle (not a quad) and a quad again: one draw, each where it belongs.
    begin();
    quad(*renderer, 0, 0, 20, 20, 0xFF0000);
    Vertex tri[3];
    // The long side runs from (80, 0) to (40, 40), so a point is inside where (x - 40) + y is
    // below 40. (45, 5) gives 10 and is green; (75, 35) gives 70 and stays black, though a quad
    // over the same box would cover it.
    const float corners[3][2] = {{40, 0}, {80, 0}, {40, 40}};
    for (int i = 0; i < 3; ++i) {
        tri[i].x = corners[i][0];
        tri[i].y = corners[i][1];
        tri[i].color = premultipliedColor(0x00FF00, 1.0);
    }
    const uint16_t triIndices[3] = {0, 1, 2};
    // The last argument differs from the one quad() passes. Without a texture there is nothing to
    // filter, so it must not split the batch.
    renderer->drawTriangles(tri, 3, triIndices, 3, nullptr, true);
    quad(*renderer, 100, 0, 20, 20, 0x0000FF);
    const auto px = end();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
    // Two triangles for each quad and one for the triangle alone.
    EXPECT_EQ(renderer->lastFrameStats().triangles, 5);
    EXPECT_TRUE(pixelAt(px, W, 10, 10).near(rgb(0xFF0000)));
    EXPECT_TRUE(pixelAt(px, W, 45, 5).near(rgb(0x00FF00)));
    EXPECT_TRUE(pixelAt(px, W, 75, 35).near(rgb(0x000000)));  // outside the triangle
    EXPECT_TRUE(pixelAt(px, W, 110, 10).near(rgb(0x0000FF)));
}

TEST_F(RendererTest, UploadsOnlyTheVerticesThatChanged) {
    const auto drawFrame = [&](float movedX) {
        begin();
        // These 40 vertices are the same in each frame, and the quad that moves comes last, so a
        // move leaves everything before it in place.
        for (int i = 0; i < 10; ++i) quad(*renderer, static_cast<float>(i) * 15, 0, 10, 10, 0xFFFFFF);
        quad(*renderer, movedX, 50, 10, 10, 0xFF0000);
        return end();
    };
    // Where several vertex buffers take turns, each has to receive the frame once before a repeat
    // uploads nothing; four frames are enough for that.
    for (int i = 0; i < 4; ++i) drawFrame(0);                   // the frames in flight all hold it now
    EXPECT_EQ(renderer->lastFrameStats().uploadedVertices, 0);  // the same frame again
    const auto moved = drawFrame(100);
    EXPECT_EQ(renderer->lastFrameStats().uploadedVertices, 4);  // only the quad that moved
    EXPECT_TRUE(pixelAt(moved, W, 105, 55).near(rgb(0xFF0000)));
    // The quad's old place must be empty, which shows that the new vertices replaced the old ones.
    EXPECT_TRUE(pixelAt(moved, W, 5, 55).near(rgb(0x000000)));
    EXPECT_TRUE(pixelAt(moved, W, 5, 5).near(rgb(0xFFFFFF)));
}

TEST_F(RendererTest, StateChangesFlushTheBatch) {
    begin();
    quad(*renderer, 0, 0, 10, 10, 0xFFFFFF);
    renderer->setBlendMode(BlendMode::Add);
    quad(*renderer, 20, 0, 10, 10, 0xFFFFFF);
    // Nothing is drawn between this and the matrix change, so the two changes must not produce an
    // empty draw.
    renderer->setBlendMode(BlendMode::Normal);
    ColorMatrix m;
    m.adjustBrightness(0.1);
    renderer->setColorMatrix(&m);
    quad(*renderer, 40, 0, 10, 10, 0xFFFFFF);
    renderer->setColorMatrix(&m);  // the same matrix again changes nothing
    quad(*renderer, 60, 0, 10, 10, 0xFFFFFF);
    renderer->setColorMatrix(nullptr);
    renderer->endFrame();
    // One draw for the first quad, one for the Add quad, and one for the two quads that share the
    // matrix.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3);
}

TEST_F(RendererTest, ScissorsIntersect) {
    begin();
    renderer->pushScissor(10, 10, 50, 50);
    // The first clip covers 10 to 60 on both axes and this one 30 to 130, which leaves 30 to 60. A
    // clip that replaced the outer one would light up (70, 40).
    renderer->pushScissor(30, 30, 100, 100);
    quad(*renderer, 0, 0, W, H, 0xFFFFFF);
    renderer->popScissor();
    renderer->popScissor();
    const auto px = end();
    EXPECT_TRUE(pixelAt(px, W, 20, 20).near(rgb(0x000000)));  // only in the outer clip
    EXPECT_TRUE(pixelAt(px, W, 40, 40).near(rgb(0xFFFFFF)));  // in both
    EXPECT_TRUE(pixelAt(px, W, 70, 40).near(rgb(0x000000)));  // only in the inner clip
}

TEST_F(RendererTest, CountsThePixelsAFrameFills) {
    auto a = solid(0xFF0000);
    auto b = solid(0x00FF00);
    auto c = solid(0x0000FF);
    const auto triangle = [](Renderer& r) {
        Vertex tri[3];
        // Half of a 40 x 40 square, so 800 pixels.
        const float corners[3][2] = {{0, 0}, {40, 0}, {0, 40}};
        for (int i = 0; i < 3; ++i) {
            tri[i].x = corners[i][0];
            tri[i].y = corners[i][1];
        }
        const uint16_t indices[3] = {0, 1, 2};
        r.drawTriangles(tri, 3, indices, 3, nullptr, true);
    };
    struct Case {
        const char* name;
        std::function<void(Renderer&)> draw;
        double pixels;
        // A batch without a texture uses no unit and counts 0 here, however many pixels it fills.
        double unitPixels;  // pixels times the texture units of the program that fills them
    };
    // Three textures need the four-unit program, so 3 * 100 pixels cost 300 * 4 = 1200. The quad
    // at (W - 5, -5) hangs over the right and top edges, and only 5 x 5 of it lies on the target,
    // the same 25 pixels that the clip leaves in the case before.
    const std::vector<Case> cases = {
        {.name = "a plain quad",
         .draw = [](Renderer& r) { quad(r, 0, 0, 10, 20, 0xFFFFFF); },
         .pixels = 200,
         .unitPixels = 0},
        {.name = "a textured quad",
         .draw = [&](Renderer& r) { quad(r, 0, 0, 10, 10, 0xFFFFFF, a.get()); },
         .pixels = 100,
         .unitPixels = 100},
        {.name = "three textures in one batch pay a chain of four units",
         .draw =
             [&](Renderer& r) {
                 quad(r, 0, 0, 10, 10, 0xFFFFFF, a.get());
                 quad(r, 20, 0, 10, 10, 0xFFFFFF, b.get());
                 quad(r, 40, 0, 10, 10, 0xFFFFFF, c.get());
             },
         .pixels = 300,
         .unitPixels = 1200},
        {.name = "only what the clip lets through",
         .draw =
             [](Renderer& r) {
                 r.pushScissor(0, 0, 5, 5);
                 quad(r, 0, 0, 10, 10, 0xFFFFFF);
                 r.popScissor();
             },
         .pixels = 25,
         .unitPixels = 0},
        {.name = "only what lies on the target",
         .draw = [](Renderer& r) { quad(r, W - 5, -5, 10, 10, 0xFFFFFF); },
         .pixels = 25,
         .unitPixels = 0},
        {.name = "a triangle that is not a quad", .draw = triangle, .pixels = 800, .unitPixels = 0},
    };
    for (const Case& row : cases) {
        begin();
        row.draw(*renderer);
        renderer->endFrame();
        EXPECT_DOUBLE_EQ(renderer->lastFrameStats().pixelsFilled, row.pixels) << row.name;
        EXPECT_DOUBLE_EQ(renderer->lastFrameStats().unitPixels, row.unitPixels) << row.name;
    }
}

TEST_F(RendererTest, LargePicturesKeepOutOfBatchesOfManyTextureUnits) {
    // Every pixel of a batch pays for each texture unit its program chains through, so a picture
    // large enough to outweigh a draw call of its own is not drawn through many units; small pieces
    // still share batches. On a target large enough for that to matter.
    constexpr int kSide = 512;
    auto target = RenderTarget::create(kSide, kSide);
    std::vector<std::shared_ptr<GpuTexture>> t;
    for (std::size_t i = 0; i < 6; ++i) t.push_back(solid(colourOf(i)));
    struct Piece {
        int texture;  // -1: plain colour
        bool large;   // 400 x 400, else 10 x 10
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        int drawCalls;
        double unitPixels;
    };
    constexpr double kLarge = 400.0 * 400.0;
    constexpr double kSmall = 100.0;
    // The chain is as wide as the textures need: 1, 2, 4 or 8 units, so five textures pay for 8.
    // In the second case two draws cost 160000 * 1 + 200 * 2 = 160400; a single batch of three
    // textures would cost 160200 * 4 = 640800. A large plain picture stays apart even from one
    // texture, since it would otherwise pay for a unit it does not use. With the same single
    // texture bound, a large picture adds no unit and stays in the batch.
    const std::vector<Case> cases = {
        {.name = "small pieces of five textures share a batch",
         .pieces = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}},
         .drawCalls = 1,
         .unitPixels = 5 * kSmall * 8},
        {.name = "a large picture, then small pieces of other textures",
         .pieces = {{0, true}, {1, false}, {2, false}},
         .drawCalls = 2,
         .unitPixels = kLarge + 2 * kSmall * 2},
        {.name = "small pieces, then a large picture of a texture of its own",
         .pieces = {{0, false}, {1, false}, {2, false}, {3, true}},
         .drawCalls = 2,
         .unitPixels = 3 * kSmall * 4 + kLarge},
        {.name = "a large picture of a texture that a wide batch already binds",
         .pieces = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {0, true}},
         .drawCalls = 2,
         .unitPixels = 5 * kSmall * 8 + kLarge},
        {.name = "a large plain colour, then a small textured piece",
         .pieces = {{-1, true}, {0, false}},
         .drawCalls = 2,
         .unitPixels = kSmall},
        {.name = "small plain pieces join a textured batch",
         .pieces = {{0, false}, {-1, false}, {0, false}},
         .drawCalls = 1,
         .unitPixels = 3 * kSmall},
        {.name = "a large picture of the one texture bound",
         .pieces = {{0, false}, {0, true}, {0, false}},
         .drawCalls = 1,
         .unitPixels = kLarge + 2 * kSmall},
    };
    for (const Case& c : cases) {
        begin();
        ASSERT_TRUE(renderer->pushRenderTarget(*target, kSide, kSide));
        // The target is used again for each case, so what the case before drew must go.
        renderer->clear(0x000000, 1.0f);
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const Piece& piece = c.pieces[i];
            GpuTexture* texture =
                piece.texture < 0 ? nullptr : t[static_cast<std::size_t>(piece.texture)].get();
            // Small pieces are 10 wide and 12 apart along the top, the sixth ending at x 70. The
            // large one covers 100 to 500 on both axes, so it hides none of them and fits in 512.
            const float x = static_cast<float>(i) * 12;
            quad(*renderer, piece.large ? 100 : x, piece.large ? 100 : 0, piece.large ? 400 : 10,
                 piece.large ? 400 : 10, piece.texture < 0 ? 0x808080 : 0xFFFFFF, texture);
        }
        // Read before the pop, while the target is still the one being drawn to.
        const auto px = renderer->readPixels({0, 0, kSide, kSide});
        renderer->popRenderTarget();
        renderer->endFrame();
        EXPECT_EQ(renderer->lastFrameStats().drawCalls, c.drawCalls) << c.name;
        EXPECT_DOUBLE_EQ(renderer->lastFrameStats().unitPixels, c.unitPixels) << c.name;
        // Each piece shows its own texture (the large one at its centre, clear of the small ones).
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const Piece& piece = c.pieces[i];
            const uint32_t want =
                piece.texture < 0 ? 0x808080 : colourOf(static_cast<std::size_t>(piece.texture));
            // The centre of the large piece, 100 + 200, or of the small one, 5 in from its edge.
            const int x = piece.large ? 300 : static_cast<int>(i) * 12 + 5;
            const int y = piece.large ? 300 : 5;
            const auto got = pixelAt(px, kSide, x, y);
            EXPECT_TRUE(got.near(rgb(want))) << c.name << ", piece " << i << ": " << got;
        }
    }
}

TEST_F(RendererTest, LostContextDropsTexturesAndRecovers) {
    auto texture = solid(0x00FF00);
    begin();
    quad(*renderer, 0, 0, 20, 20, 0xFFFFFF, texture.get());
    auto before = end();
    EXPECT_TRUE(pixelAt(before, W, 10, 10).near(rgb(0x00FF00)));

    // The texture freed its pixels when it was uploaded, so there is nothing to bring it back
    // from, and it stays lost after the restore.
    renderer->loseContext();
    EXPECT_TRUE(texture->lost());
    renderer->restoreContext();

    begin();
    quad(*renderer, 0, 0, 20, 20, 0xFFFFFF, texture.get());  // lost: draws nothing
    // A plain quad needs no texture, so its red shows that the programs and buffers themselves
    // have been rebuilt.
    quad(*renderer, 30, 0, 20, 20, 0xFF0000);                // programs work again
    auto after = end();
    EXPECT_TRUE(pixelAt(after, W, 10, 10).near(rgb(0x000000)));
    EXPECT_TRUE(pixelAt(after, W, 40, 10).near(rgb(0xFF0000)));
}

// Textures made one after another (the pages of a bundle) must not pile up in memory until the
// first frame draws them: with a context current each is uploaded and its copy freed at once,
// also in the middle of a frame.
TEST_F(RendererTest, ATextureMadeWithAContextCurrentIsUploadedAtOnceAndFreesItsPixels) {
    auto green = solid(0x00FF00);
    EXPECT_TRUE(green->retainedPixels().empty());
    begin();
    quad(*renderer, 0, 0, 20, 20, 0xFFFFFF, green.get());
    // Made while the green quad is still waiting in an open batch. The upload has to bind the new
    // texture, which must not change what the green quads before and after it sample.
    auto red = solid(0xFF0000);
    EXPECT_TRUE(red->retainedPixels().empty());
    quad(*renderer, 30, 0, 20, 20, 0xFFFFFF, red.get());
    quad(*renderer, 60, 0, 20, 20, 0xFFFFFF, green.get());
    auto pixels = end();
    EXPECT_TRUE(pixelAt(pixels, W, 10, 10).near(rgb(0x00FF00)));
    EXPECT_TRUE(pixelAt(pixels, W, 40, 10).near(rgb(0xFF0000)));
    EXPECT_TRUE(pixelAt(pixels, W, 70, 10).near(rgb(0x00FF00)));
}

// The glyph atlas's kind of texture: one coverage byte a pixel, sampled as premultiplied white, so
// the vertex colour tints it. What is written after the first draw (a new glyph) is uploaded on the
// next bind, and the kept copy brings all of it back after a lost context.
TEST_F(RendererTest, ACoverageTextureDrawsItsCoverageInTheVertexColourAndKeepsIt) {
    auto coverage = GpuTexture::createCoverage(4, 1);
    // Only the first two of the four texels are written; the others are expected to draw nothing.
    const uint8_t firstTwo[2] = {255, 128};
    coverage->updateCoverage(0, 0, 2, 1, firstTwo);
    // One byte for each of the 4 x 1 texels. Unlike the colour textures, this kind keeps its copy.
    EXPECT_EQ(coverage->retainedPixels().size(), 4u);
    // Texel n lies under x 10n .. 10n + 10 of the quad.
    const auto draw = [&] {
        begin();
        quad(*renderer, 0, 0, 40, 10, 0xFF0000, coverage.get());
        return end();
    };
    auto first = draw();
    EXPECT_TRUE(pixelAt(first, W, 5, 5).near(rgb(0xFF0000)));
    // A coverage of 128 out of 255 lets about half the red through over black: 255 * 128 / 255 =
    // 128, or 0x80. The samples lie at the middle of a texel, away from its neighbours.
    EXPECT_TRUE(pixelAt(first, W, 15, 5).near(rgb(0x800000)));
    EXPECT_TRUE(pixelAt(first, W, 25, 5).near(rgb(0x000000)));
    EXPECT_TRUE(pixelAt(first, W, 35, 5).near(rgb(0x000000)));

    const uint8_t last = 255;
    // Writes texel 3 alone, after the texture has already been drawn. Texel 0 must keep its value,
    // and texel 2 stays empty.
    coverage->updateCoverage(3, 0, 1, 1, &last);
    auto second = draw();
    EXPECT_TRUE(pixelAt(second, W, 5, 5).near(rgb(0xFF0000)));
    EXPECT_TRUE(pixelAt(second, W, 25, 5).near(rgb(0x000000)));
    EXPECT_TRUE(pixelAt(second, W, 35, 5).near(rgb(0xFF0000)));

    renderer->loseContext();
    renderer->restoreContext();
    // The kept copy makes the difference to a colour texture, which reports itself lost at this
    // point.
    EXPECT_FALSE(coverage->lost());
    auto restored = draw();
    EXPECT_TRUE(pixelAt(restored, W, 5, 5).near(rgb(0xFF0000)));
    EXPECT_TRUE(pixelAt(restored, W, 15, 5).near(rgb(0x800000)));
    EXPECT_TRUE(pixelAt(restored, W, 35, 5).near(rgb(0xFF0000)));
}

TEST_F(RendererTest, RenderTargetReadsBackTopRowFirst) {
    auto target = RenderTarget::create(20, 10);
    // No frame has been begun: a target can be drawn to and read back on its own.
    ASSERT_TRUE(renderer->pushRenderTarget(*target, 20, 10));
    renderer->clear(0x000000, 0);
    // Only the top half is red. GL reads rows from the bottom up, so without a flip row 1 would
    // come back transparent and row 8 red.
    quad(*renderer, 0, 0, 20, 5, 0xFF0000);
    const auto px = renderer->readPixels({0, 0, 20, 10});
    renderer->popRenderTarget();
    EXPECT_TRUE(pixelAt(px, 20, 10, 1).near(rgb(0xFF0000)));
    EXPECT_TRUE(pixelAt(px, 20, 10, 8).near(rgb(0x000000, 0)));
}

}  // namespace
}  // namespace pf::gfx
