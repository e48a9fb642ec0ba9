// One frame of each built-in title while its reels spin, the hand-built ones beside the old-school
// title: the game made as the game loader makes it (its own sounds, banner and reels over its
// embedded bundles), under the screen hub on the offscreen stage, the clocks advanced and the
// stage walked, batched and drawn. A spin that has ended is started again at the top of the next
// frame and counts in that frame's time. Over 600 frames the counters report our own CPU share at
// the median and the 99th percentile and the draw calls of a frame, to hold against the game
// screen's frame budget of 16.7 ms. Every title also has a whole-frame case (swap and finish
// timed, in real time) beside a hand-written anchor replaying one of its frames, with the
// pixels each fills and the CPU time of the whole process per frame, the rasteriser's threads too;
// these two also give the 99th percentile of a frame's wall time and the share of frames longer
// than a 60 Hz period (framesOver16ms7).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "asset/AssetBundleLoaders.h"
#include "asset/EmbeddedAsset.h"
#include "bench/support/FrameCounters.h"
#include "bench/support/HandWrittenFrame.h"
#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "components/ui/UI.h"
#include "games/common/GameState.h"
#include "games/greyjasper/GreyJasper.h"
#include "games/noblehues/NobleHues.h"
#include "games/osmultistep/OldSchoolMultiStep.h"
#include "games/violetgarnets/VioletGarnets.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/skel/WorldClock.h"
#include "player/Balance.h"
#include "tests/support/NullMain.h"
#include "theme/VelloranTheme.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 600;

void advance(double seconds) {
    pf::anim::FrameClock::main().advanceTime(seconds);
    pf::skel::WorldClock::main().advanceTime(seconds);
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

// What a case times: our own share of a frame (the swap outside the timing), the whole frame with
// the swap and a finish (the driver's fill included), the same drawing also what opaque pictures
// hide, or the hand-written anchor replaying a frame of the same title recorded while its reels
// spin (swap and finish included), filling the same pixels.
enum class Timed { OwnShare, WholeFrame, WholeFrameDrawingHidden, Anchor };

void frameOfTitle(benchmark::State& state,
                  const std::function<std::shared_ptr<velloran::ISlotMachine>()>& make,
                  Timed timed = Timed::OwnShare) {
    auto context = pf::gfx::GraphicsContext::create({1024, 768, "bench", true, false});
    if (!context) {
        state.SkipWithError("no offscreen OpenGL ES context");
        return;
    }
    pf::gfx::Renderer renderer;
    velloran::SizeConfig::measureScreen(1024, 768, 132);
    velloran::InstanceManager::init(velloran::FileUtil::getInstance(), velloran::LoadUtil::getInstance(),
                                    nullptr, nullptr, nullptr);
    velloran::GameState::resetForTests();
    velloran::BetLevelConfig::setBetLevels({100});
    velloran::BetLevelConfig::setBetLevel(0);
    velloran::Balance::currentBalance() = std::make_shared<velloran::ProtectedNumber>(1.0e12);
    auto stage = std::make_shared<pf::display::Stage>(1024, 768, 0x101010);
    stage->setSkipHidden(timed != Timed::WholeFrameDrawingHidden);
    const bool wholeFrame = timed == Timed::WholeFrame || timed == Timed::WholeFrameDrawingHidden;

    velloran::EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
    pf::core::Signal<> uiLoaded;
    pf::core::Signal<> themeLoaded;
    pf::core::Signal<> dialogsLoaded;
    int bundlesLoaded = 0;
    pf::core::ConnectionSet bundleConnections;
    for (pf::core::Signal<>* loaded : {&uiLoaded, &themeLoaded, &dialogsLoaded}) {
        bundleConnections += loaded->add([&bundlesLoaded] { ++bundlesLoaded; });
    }
    auto loaders = velloran::AssetBundleLoaders::createAppLoaders(uiLoaded, themeLoaded, dialogsLoaded);
    for (int i = 0; i < 600 && bundlesLoaded < 3; ++i) advance(kFrame);
    if (bundlesLoaded < 3) {
        state.SkipWithError("the embedded bundles did not load");
        return;
    }
    velloran::VelloranTheme::getInstance().init(*loaders);
    velloran::InstanceManager::init(velloran::FileUtil::getInstance(), velloran::LoadUtil::getInstance(),
                                    nullptr, velloran::VelloranTheme::instancePtr(), nullptr);
    velloran::test::NullMain main(loaders);

    const std::shared_ptr<velloran::ISlotMachine> game = make();
    bool loaded = false;
    pf::core::ScopedConnection ready =
        velloran::SlotSignals::gameLoaded.add([&loaded](const std::string&) { loaded = true; });
    game->init(pf::display::Sprite::create(), nullptr);
    for (int i = 0; i < 120 && !loaded; ++i) advance(kFrame);
    if (!loaded) {
        state.SkipWithError("the title did not load");
        game->destroy();
        return;
    }
    stage->addChild(game->getDisplayObject());
    auto hub = std::make_shared<velloran::UI>(main, nullptr);
    hub->init(game->getConfig());
    stage->addChild(hub);
    game->show();
    advance(kFrame);
    stage->render(renderer);  // uploads the atlas pages once

    velloran::GameState& gameState = velloran::GameState::getInstance();
    std::unique_ptr<velloran::bench::HandWrittenFrame> anchor;
    if (timed == Timed::Anchor) {
        // A frame well into a spin, the reels moving.
        velloran::SlotSignals::spinButtonPressed.dispatch();
        for (int i = 0; i < 20; ++i) {
            advance(kFrame);
            stage->render(renderer);
            (*context)->swap();
        }
        std::vector<pf::gfx::RecordedDraw> draws;
        renderer.recordDraws(&draws);
        stage->render(renderer);
        renderer.recordDraws(nullptr);
        anchor = std::make_unique<velloran::bench::HandWrittenFrame>(draws, 1024, 768);
    }
    velloran::bench::FrameCounters counters;
    std::vector<double> cpuMs;
    cpuMs.reserve(kFrames);
    int spins = 0;
    int leftOut = 0;  // draws of the last frame left out under opaque pictures, and cut around them
    int cut = 0;
    (*context)->finish();        // nothing left over from the set-up
    std::vector<double> wallMs;  // whole frames: start to the finished fill
    wallMs.reserve(kFrames);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (anchor) {
            double ownMs = 0;
            double glMs = 0;
            anchor->draw({}, ownMs, glMs);
            counters.add(ownMs, glMs, anchor->stats());
            cpuMs.push_back(ownMs);
            velloran::bench::present(state, **context, true);
            wallMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            continue;
        }
        if (!gameState.isSpinning) {
            ++spins;
            velloran::SlotSignals::spinButtonPressed.dispatch();
        }
        advance(kFrame);
        const double updateMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        stage->render(renderer);
        const pf::gfx::FrameStats stats = renderer.lastFrameStats();
        counters.add(stats.ownMs() + updateMs, stats.submitMs, stats);
        cpuMs.push_back(stats.ownMs() + updateMs);
        leftOut = stage->lastDrawsLeftOut();
        cut = stage->lastDrawsCut();
        velloran::bench::present(state, **context, wholeFrame);
        if (wholeFrame) {
            wallMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    counters.report(state);
    if (!wallMs.empty()) {
        // Whether the frame rate holds at 60 a second: the frames that took longer than a display period.
        state.counters["wallP99Ms"] = percentile(wallMs, 0.99);
        state.counters["framesOver16ms7"] =
            static_cast<double>(
                std::count_if(wallMs.begin(), wallMs.end(), [](double ms) { return ms > 1000.0 / 60; })) /
            static_cast<double>(wallMs.size());
    }
    state.counters["cpuMedianUs"] = percentile(cpuMs, 0.5) * 1000.0;
    state.counters["cpuP99Us"] = percentile(cpuMs, 0.99) * 1000.0;
    state.counters["spins"] = spins;
    state.counters["drawsLeftOut"] = leftOut;
    state.counters["drawsCut"] = cut;
    game->destroy();
    stage->removeChild(hub.get());
    hub.reset();
    stage->dispose();
    pf::anim::FrameClock::main().reset();
    pf::skel::WorldClock::main().clear();
    velloran::InstanceManager::resetForTests();
    velloran::VelloranTheme::resetForTests();
}

void BM_FrameOfOldSchoolMultiStepWhileSpinning(benchmark::State& state) {
    frameOfTitle(state, [] { return std::make_shared<velloran::OldSchoolMultiStep>(); });
}
void BM_FrameOfVioletGarnetsWhileSpinning(benchmark::State& state) {
    frameOfTitle(state, [] { return std::make_shared<velloran::VioletGarnets>(); });
}
void BM_FrameOfNobleHuesWhileSpinning(benchmark::State& state) {
    frameOfTitle(state, [] { return std::make_shared<velloran::NobleHues>(); });
}
void BM_FrameOfGreyJasperWhileSpinning(benchmark::State& state) {
    frameOfTitle(state, [] { return std::make_shared<velloran::GreyJasper>(); });
}
// The whole frame of each title, swap and finish included, beside the hand-written anchor filling
// the same pixels: what a frame costs to fill.
void BM_WholeFrameOfOldSchoolMultiStepWhileSpinning(benchmark::State& state) {
    frameOfTitle(
        state, [] { return std::make_shared<velloran::OldSchoolMultiStep>(); }, Timed::WholeFrame);
}
// The same, drawing also what the opaque pictures hide (the frame before leaving it out).
void BM_WholeFrameOfOldSchoolMultiStepDrawingHidden(benchmark::State& state) {
    frameOfTitle(
        state, [] { return std::make_shared<velloran::OldSchoolMultiStep>(); },
        Timed::WholeFrameDrawingHidden);
}
void BM_WholeFrameOfOldSchoolMultiStepAnchor(benchmark::State& state) {
    frameOfTitle(
        state, [] { return std::make_shared<velloran::OldSchoolMultiStep>(); }, Timed::Anchor);
}
void BM_WholeFrameOfVioletGarnetsWhileSpinning(benchmark::State& state) {
    frameOfTitle(
        state, [] { return std::make_shared<velloran::VioletGarnets>(); }, Timed::WholeFrame);
}
void BM_WholeFrameOfVioletGarnetsAnchor(benchmark::State& state) {
    frameOfTitle(
        state, [] { return std::make_shared<velloran::VioletGarnets>(); }, Timed::Anchor);
}
void BM_WholeFrameOfNobleHuesWhileSpinning(benchmark::State& state) {
    frameOfTitle(
        state, [] { return std::make_shared<velloran::NobleHues>(); }, Timed::WholeFrame);
}
void BM_WholeFrameOfNobleHuesAnchor(benchmark::State& state) {
    frameOfTitle(
        state, [] { return std::make_shared<velloran::NobleHues>(); }, Timed::Anchor);
}
void BM_WholeFrameOfGreyJasperWhileSpinning(benchmark::State& state) {
    frameOfTitle(
        state, [] { return std::make_shared<velloran::GreyJasper>(); }, Timed::WholeFrame);
}
void BM_WholeFrameOfGreyJasperAnchor(benchmark::State& state) {
    frameOfTitle(
        state, [] { return std::make_shared<velloran::GreyJasper>(); }, Timed::Anchor);
}
BENCHMARK(BM_FrameOfOldSchoolMultiStepWhileSpinning)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_WholeFrameOfOldSchoolMultiStepWhileSpinning)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->UseRealTime();
BENCHMARK(BM_WholeFrameOfOldSchoolMultiStepDrawingHidden)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->UseRealTime();
BENCHMARK(BM_WholeFrameOfOldSchoolMultiStepAnchor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->UseRealTime();
BENCHMARK(BM_FrameOfVioletGarnetsWhileSpinning)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_FrameOfNobleHuesWhileSpinning)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_FrameOfGreyJasperWhileSpinning)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
// The hand-built titles' whole frames, each straight beside its anchor.
BENCHMARK(BM_WholeFrameOfVioletGarnetsWhileSpinning)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->UseRealTime();
BENCHMARK(BM_WholeFrameOfVioletGarnetsAnchor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->UseRealTime();
BENCHMARK(BM_WholeFrameOfNobleHuesWhileSpinning)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->UseRealTime();
BENCHMARK(BM_WholeFrameOfNobleHuesAnchor)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->UseRealTime();
BENCHMARK(BM_WholeFrameOfGreyJasperWhileSpinning)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->UseRealTime();
BENCHMARK(BM_WholeFrameOfGreyJasperAnchor)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->UseRealTime();

}  // namespace
