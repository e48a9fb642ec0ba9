#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/support/FrameCounters.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/particles/ParticleSystem.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A coin shower at full load: 2,000 particles living 2 s, flung up and pulled down, spinning,
// changing size and colour, over a strip of 12 frames.
std::shared_ptr<pf::particles::ParticleSystem> fullShower() {
    pf::particles::ParticleConfig c;
    c.maxParticles = 2000;
    c.lifespan = 2.0;
    c.lifespanVariance = 0.2;
    c.sourcePositionX = 512;
    c.sourcePositionY = 384;
    c.sourcePositionVarianceX = 300;
    c.sourcePositionVarianceY = 50;
    c.speed = 300;
    c.speedVariance = 100;
    c.emitAngle = 270;
    c.emitAngleVariance = 40;
    c.gravityY = 600;
    c.radialAcceleration = 10;
    c.tangentialAcceleration = 5;
    c.startSize = 40;
    c.startSizeVariance = 10;
    c.endSize = 20;
    c.startRotation = 0;
    c.endRotation = 720;
    c.endRotationVariance = 180;
    c.startColor = {1, 1, 1, 1};
    c.endColor = {1, 0.8, 0.2, 0};
    std::vector<pf::particles::ParticleFrame> frames;
    for (int i = 0; i < 12; ++i) frames.push_back({i / 12.0, 0, 1 / 12.0, 1});
    auto system =
        pf::particles::ParticleSystem::create(c, pf::display::Texture::fromColor(384, 32, 0xFFD700), frames)
            .value();
    system->setRandom(std::make_shared<pf::core::Random>(7));
    system->start();
    // Run until the shower is full and steady: at capacity, particles dying and being replaced.
    for (int i = 0; i < 300; ++i) system->advanceTime(kFrame);
    return system;
}

// One frame of work on the CPU: advance 2,000 live particles and build their batch of vertices.
void BM_ParticlesUpdateAndBatch(benchmark::State& state) {
    auto system = fullShower();
    for (auto _ : state) {
        system->advanceTime(kFrame);
        benchmark::DoNotOptimize(system->batch().data());
    }
    state.counters["particles"] = static_cast<double>(system->numParticles());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(system->numParticles()));
}
BENCHMARK(BM_ParticlesUpdateAndBatch)->Unit(benchmark::kMicrosecond);

// The same frame handed to the offscreen GL context: advanced, batched and submitted. The driver
// (Mesa's software rasteriser here) fills the pixels later, on its own threads, so this leaves the
// fill out; the whole-frame case below includes it.
void drawShower(benchmark::State& state, bool wholeFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto context =
        pf::gfx::GraphicsContext::create({.width = 1024, .height = 768, .title = "bench", .headless = true});
    if (!context) {
        state.SkipWithError(context.error().c_str());
        return;
    }
    {
        pf::gfx::Renderer renderer;
        auto stage = std::make_shared<pf::display::Stage>(1024, 768);
        auto system = fullShower();
        stage->addChild(system);
        velloran::bench::FrameCounters counters;
        for (auto _ : state) {
            system->advanceTime(kFrame);
            stage->render(renderer);
            counters.add(renderer.lastFrameStats());
            velloran::bench::present(state, **context, wholeFrame);
        }
        state.counters["particles"] = static_cast<double>(system->numParticles());
        counters.report(state);
    }
}

void BM_ParticlesUpdateAndDraw(benchmark::State& state) {
    drawShower(state, false);
}
BENCHMARK(BM_ParticlesUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The frame to the last pixel: with the swap and a finish, so the fill of 2,000 quads is in.
void BM_ParticlesWholeFrame(benchmark::State& state) {
    drawShower(state, true);
}
BENCHMARK(BM_ParticlesWholeFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
