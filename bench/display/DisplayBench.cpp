// The cost of one frame of a busy screen: 2,000 sprites from one atlas and 50 text labels, walked,
// batched and handed to the GPU. The counters report our own share (ownUs: traversal and batching)
// apart from the GL calls, and the draw calls of the frame. The whole-frame case also waits for the
// pixels to be filled (swap and finish), which the software driver does on the CPU.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/FrameCounters.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"

namespace {

struct Scene {
    std::unique_ptr<pf::gfx::GraphicsContext> context;
    std::unique_ptr<pf::gfx::Renderer> renderer;
    std::shared_ptr<pf::display::Stage> stage;
    std::vector<std::shared_ptr<pf::display::Image>> sprites;
    std::vector<std::shared_ptr<pf::text::TextField>> labels;
};

std::unique_ptr<Scene> makeScene() {
    auto scene = std::make_unique<Scene>();
    auto context = pf::gfx::GraphicsContext::create({1024, 768, "bench", true, false});
    if (!context) {
        std::fprintf(stderr, "no offscreen context: %s\n", context.error().c_str());
        return nullptr;
    }
    scene->context = std::move(*context);
    scene->renderer = std::make_unique<pf::gfx::Renderer>();
    if (auto st = pf::text::FontRegistry::getInstance().registerFontsFrom(VELLORAN_FONTS_DIR); !st) {
        std::fprintf(stderr, "fonts: %s\n", st.error().c_str());
        return nullptr;
    }
    scene->stage = std::make_shared<pf::display::Stage>(1024, 768, 0x101010);

    // A 256 x 256 atlas of 16 frames of 64 x 64.
    std::vector<uint8_t> pixels(256 * 256 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const std::size_t p = i / 4;
        pixels[i] = static_cast<uint8_t>(p % 256);
        pixels[i + 1] = static_cast<uint8_t>(p / 256);
        pixels[i + 2] = 128;
        pixels[i + 3] = 255;
    }
    auto atlas = pf::display::Texture::fromPixels(256, 256, pixels);
    std::vector<std::shared_ptr<pf::display::Texture>> frames;
    for (int i = 0; i < 16; ++i) {
        frames.push_back(
            pf::display::Texture::fromTexture(atlas, {double(i % 4 * 64), double(i / 4 * 64), 64, 64}));
    }
    // Sprites in groups, as a screen of reels and widgets holds them.
    for (int g = 0; g < 20; ++g) {
        auto group = pf::display::Sprite::create();
        group->setPosition(g % 5 * 200, g / 5 * 190);
        scene->stage->addChild(group);
        for (int i = 0; i < 100; ++i) {
            auto image = pf::display::Image::create(frames[static_cast<std::size_t>((g + i) % 16)]);
            image->setPosition(i % 10 * 18, i / 10 * 18);
            image->setScale(0.3);
            image->setPivotX(32);
            image->setPivotY(32);
            group->addChild(image);
            scene->sprites.push_back(image);
        }
    }
    auto labels = pf::display::Sprite::create();
    scene->stage->addChild(labels);
    for (int i = 0; i < 50; ++i) {
        pf::text::ElementFormat format{
            {"Oswald", pf::text::FontWeight::Bold}, 14.0 + i % 4 * 4, 0xFFFFFF, 1.0};
        auto label = pf::text::TextField::create("Label " + std::to_string(i) + ": 1,234,567", format);
        label->setPosition(i % 5 * 200, i / 5 * 76);
        labels->addChild(label);
        scene->labels.push_back(label);
    }
    return scene;
}

// Every sprite moves and turns each frame, so that no transform is cached from the last one.
void drawSprites(benchmark::State& state, bool wholeFrame) {
    auto scene = makeScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL ES context");
        return;
    }
    scene->stage->render(*scene->renderer);  // uploads the textures and glyphs once
    double t = 0;
    velloran::bench::FrameCounters counters;
    for (auto _ : state) {
        t += 0.016;
        for (std::size_t i = 0; i < scene->sprites.size(); ++i) {
            scene->sprites[i]->setRotation(t + static_cast<double>(i));
        }
        scene->stage->render(*scene->renderer);
        counters.add(scene->renderer->lastFrameStats());
        velloran::bench::present(state, *scene->context, wholeFrame);
    }
    counters.report(state);
    scene->stage->dispose();
}

void BM_FrameOf2000SpritesAnd50Labels(benchmark::State& state) {
    drawSprites(state, false);
}
BENCHMARK(BM_FrameOf2000SpritesAnd50Labels)->Unit(benchmark::kMillisecond);

// The same frame to the last pixel: drawn, presented and waited for.
void BM_WholeFrameOf2000SpritesAnd50Labels(benchmark::State& state) {
    drawSprites(state, true);
}
// Timed by the wall clock: the fill runs on the driver's threads while this one waits.
BENCHMARK(BM_WholeFrameOf2000SpritesAnd50Labels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with one label's text changing every frame, as a counting balance does.
void BM_FrameWithACountingLabel(benchmark::State& state) {
    auto scene = makeScene();
    if (!scene) {
        state.SkipWithError("no offscreen OpenGL ES context");
        return;
    }
    scene->stage->render(*scene->renderer);
    int amount = 0;
    velloran::bench::FrameCounters counters;
    for (auto _ : state) {
        amount += 1234;
        scene->labels.front()->setText(std::to_string(amount));
        scene->stage->render(*scene->renderer);
        counters.add(scene->renderer->lastFrameStats());
        velloran::bench::present(state, *scene->context, false);
    }
    counters.report(state);
    scene->stage->dispose();
}
BENCHMARK(BM_FrameWithACountingLabel)->Unit(benchmark::kMillisecond);

}  // namespace
