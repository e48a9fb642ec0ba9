// One frame of a spinning five-reel strip view: the reels' tweens advanced by the frame clock, the
// symbols' armatures by the skeletal clock, and the reel area walked and batched for the GPU. The
// counters report our own share of the draw (ownUs: traversal and batching, apart from the GL calls)
// and the draw calls; the display benchmark's frame of 2,000 sprites (DisplayBench.cpp, built into
// this executable) runs in the same run as the anchor. A spin that lands is started again outside
// the timed part, so every timed frame is one of reels in motion.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/support/FrameCounters.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/SizeConfig.h"
#include "common/loader/LoadUtil.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/ReelConfig.h"
#include "games/engines/oldschool/OldSchoolStripReels.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/skel/WorldClock.h"
#include "tests/support/SampleEngineConfig.h"

namespace {

using velloran::OldSchoolFiveReels;

constexpr double kFrame = 1.0 / 60;

void BM_FrameOfASpinningFiveReelView(benchmark::State& state) {
    auto context = pf::gfx::GraphicsContext::create({1024, 768, "bench", true, false});
    if (!context) {
        state.SkipWithError("no offscreen OpenGL ES context");
        return;
    }
    pf::gfx::Renderer renderer;
    velloran::SizeConfig::measureScreen(1024, 768, 132);
    velloran::InstanceManager::init(velloran::FileUtil::getInstance(), velloran::LoadUtil::getInstance(),
                                    nullptr, nullptr, nullptr);
    auto stage = std::make_shared<pf::display::Stage>(1024, 768, 0x101010);
    auto config = velloran::test::fiveReelEngineSample(VELLORAN_CONTENT_DIR);
    auto hub = std::make_shared<velloran::SlotMachineSignals>();
    auto built = std::make_shared<pf::core::Signal<>>();
    auto view = std::make_shared<OldSchoolFiveReels>(config, built, nullptr, nullptr, hub,
                                                     std::make_shared<velloran::ReelConfig>(640, 400));
    view->init();
    for (int i = 0; i < 120 && !view->built(); ++i) {
        pf::anim::FrameClock::main().advanceTime(kFrame);
    }
    if (!view->built()) {
        state.SkipWithError("the sample bundles did not load");
        return;
    }
    stage->addChild(view);
    view->setReelStops(std::make_shared<velloran::IReels::Stops>(velloran::IReels::Stops{1, 2, 3, 4, 5}));
    view->setSpinDurations({1.0, 1.1, 1.2, 1.3, 1.4});
    stage->render(renderer);  // uploads the atlas pages once
    int32_t stop = 0;
    const auto spinning = [&view] {
        for (std::size_t r = 0; r < 5; ++r) {
            if (view->isMoving(r)) return true;
        }
        return false;
    };
    velloran::bench::FrameCounters counters;
    for (auto _ : state) {
        if (!spinning()) {
            state.PauseTiming();
            stop = (stop + 3) % 7;
            for (int32_t& s : *view->getReelStops()) s = stop;
            view->spin();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        pf::anim::FrameClock::main().advanceTime(kFrame);
        pf::skel::WorldClock::main().advanceTime(kFrame);
        const double updateMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        stage->render(renderer);
        const pf::gfx::FrameStats stats = renderer.lastFrameStats();
        counters.add(stats.ownMs() + updateMs, stats.submitMs, stats);
        velloran::bench::present(state, **context, false);
    }
    counters.report(state);
    view->destroy();
    stage->dispose();
    pf::anim::FrameClock::main().reset();
    pf::skel::WorldClock::main().clear();
    velloran::InstanceManager::resetForTests();
}
BENCHMARK(BM_FrameOfASpinningFiveReelView)->Unit(benchmark::kMillisecond);

}  // namespace
