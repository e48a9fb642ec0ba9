#include "platform/gfx/Renderer.h"

#include <gtest/gtest.h>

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
        VELLORAN_REQUIRE_GL();
        renderer = &OffscreenGl::get()->renderer();
    }
    void begin() { renderer->beginFrame(W, H, {0, 0, W, H}, W, H, 0x000000); }
    std::vector<uint8_t> end() {
        auto pixels = renderer->readPixels({0, 0, W, H});
        renderer->endFrame();
        return pixels;
    }
    Renderer* renderer = nullptr;
};

TEST_F(RendererTest, BatchesUntilTheTextureChanges) {
    auto a = solid(0xFF0000);
    auto b = solid(0x00FF00);
    struct Case {
        const char* name;
        std::vector<GpuTexture*> sequence;
        int drawCalls;
    };
    const std::vector<Case> cases = {
        {"one texture", {a.get(), a.get(), a.get(), a.get()}, 1},
        {"plain colour joins any texture", {a.get(), nullptr, a.get(), nullptr}, 1},
        {"alternating textures", {a.get(), b.get(), a.get(), b.get()}, 4},
        {"two runs", {a.get(), a.get(), b.get(), b.get()}, 2},
    };
    for (const Case& c : cases) {
        begin();
        float x = 0;
        for (GpuTexture* t : c.sequence) {
            quad(*renderer, x, 0, 10, 10, 0xFFFFFF, t);
            x += 12;
        }
        renderer->endFrame();
        EXPECT_EQ(renderer->lastFrameStats().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(renderer->lastFrameStats().triangles, 8) << c.name;
    }
}

TEST_F(RendererTest, StateChangesFlushTheBatch) {
    begin();
    quad(*renderer, 0, 0, 10, 10, 0xFFFFFF);
    renderer->setBlendMode(BlendMode::Add);
    quad(*renderer, 20, 0, 10, 10, 0xFFFFFF);
    renderer->setBlendMode(BlendMode::Normal);
    ColorMatrix m;
    m.adjustBrightness(0.1);
    renderer->setColorMatrix(&m);
    quad(*renderer, 40, 0, 10, 10, 0xFFFFFF);
    renderer->setColorMatrix(&m);  // the same matrix again changes nothing
    quad(*renderer, 60, 0, 10, 10, 0xFFFFFF);
    renderer->setColorMatrix(nullptr);
    renderer->endFrame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3);
}

TEST_F(RendererTest, ScissorsIntersect) {
    begin();
    renderer->pushScissor(10, 10, 50, 50);
    renderer->pushScissor(30, 30, 100, 100);
    quad(*renderer, 0, 0, W, H, 0xFFFFFF);
    renderer->popScissor();
    renderer->popScissor();
    const auto px = end();
    EXPECT_TRUE(pixelAt(px, W, 20, 20).near(rgb(0x000000)));  // only in the outer clip
    EXPECT_TRUE(pixelAt(px, W, 40, 40).near(rgb(0xFFFFFF)));  // in both
    EXPECT_TRUE(pixelAt(px, W, 70, 40).near(rgb(0x000000)));  // only in the inner clip
}

TEST_F(RendererTest, LostContextDropsTexturesAndRecovers) {
    auto texture = solid(0x00FF00);
    begin();
    quad(*renderer, 0, 0, 20, 20, 0xFFFFFF, texture.get());
    auto before = end();
    EXPECT_TRUE(pixelAt(before, W, 10, 10).near(rgb(0x00FF00)));

    renderer->loseContext();
    EXPECT_TRUE(texture->lost());
    renderer->restoreContext();

    begin();
    quad(*renderer, 0, 0, 20, 20, 0xFFFFFF, texture.get());  // lost: draws nothing
    quad(*renderer, 30, 0, 20, 20, 0xFF0000);                 // programs work again
    auto after = end();
    EXPECT_TRUE(pixelAt(after, W, 10, 10).near(rgb(0x000000)));
    EXPECT_TRUE(pixelAt(after, W, 40, 10).near(rgb(0xFF0000)));
}

TEST_F(RendererTest, RenderTargetReadsBackTopRowFirst) {
    auto target = RenderTarget::create(20, 10);
    ASSERT_TRUE(renderer->pushRenderTarget(*target, 20, 10));
    renderer->clear(0x000000, 0);
    quad(*renderer, 0, 0, 20, 5, 0xFF0000);
    const auto px = renderer->readPixels({0, 0, 20, 10});
    renderer->popRenderTarget();
    EXPECT_TRUE(pixelAt(px, 20, 10, 1).near(rgb(0xFF0000)));
    EXPECT_TRUE(pixelAt(px, 20, 10, 8).near(rgb(0x000000, 0)));
}

}  // namespace
}  // namespace pf::gfx
