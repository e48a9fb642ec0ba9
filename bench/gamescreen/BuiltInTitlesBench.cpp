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

#include "bench/gamescreen/GameScreenBenchSupport.h"
#include "bench/support/HandWrittenFrame.h"
#include "common/SlotSignals.h"
#include "games/greyjasper/GreyJasper.h"
#include "games/noblehues/NobleHues.h"
#include "games/osmultistep/OldSchoolMultiStep.h"
#include "games/violetgarnets/VioletGarnets.h"
#include "platform/display/Stage.h"

namespace {

using velloran::bench::advance;
using velloran::bench::kFrame;
using velloran::bench::kFrames;
using velloran::bench::percentile;

// What a case times: our own share of a frame (the swap outside the timing), the whole frame with
// the swap and a finish (the driver's fill included), the same drawing also what opaque pictures
// hide, or the hand-written anchor replaying a frame of the same title recorded while its reels
// spin (swap and finish included), filling the same pixels.
enum class Timed { OwnShare, WholeFrame, WholeFrameDrawingHidden, Anchor };

void frameOfTitle(benchmark::State& state,
                  const std::function<std::shared_ptr<velloran::ISlotMachine>()>& make,
                  Timed timed = Timed::OwnShare) {
    const auto screen = velloran::bench::openGameScreen(state);
    if (!screen) return;
    screen->stage->setSkipHidden(timed != Timed::WholeFrameDrawingHidden);
    const bool wholeFrame = timed == Timed::WholeFrame || timed == Timed::WholeFrameDrawingHidden;

    const std::shared_ptr<velloran::ISlotMachine> game = make();
    if (!velloran::bench::initUntilLoaded(*game)) {
        state.SkipWithError("the title did not load");
        game->destroy();
        return;
    }
    velloran::bench::showUnderHub(*screen, *game);

    std::unique_ptr<velloran::bench::HandWrittenFrame> anchor;
    if (timed == Timed::Anchor) {
        // A frame well into a spin, the reels moving.
        velloran::SlotSignals::spinButtonPressed.dispatch();
        for (int i = 0; i < 20; ++i) {
            advance(kFrame);
            screen->stage->render(screen->renderer);
            screen->context->swap();
        }
        std::vector<pf::gfx::RecordedDraw> draws;
        screen->renderer.recordDraws(&draws);
        screen->stage->render(screen->renderer);
        screen->renderer.recordDraws(nullptr);
        anchor = std::make_unique<velloran::bench::HandWrittenFrame>(draws, 1024, 768);
    }
    velloran::bench::SpinningFrames frames;
    int leftOut = 0;  // draws of the last frame left out under opaque pictures, and cut around them
    int cut = 0;
    screen->context->finish();   // nothing left over from the set-up
    std::vector<double> wallMs;  // whole frames: start to the finished fill
    wallMs.reserve(kFrames);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (anchor) {
            double ownMs = 0;
            double glMs = 0;
            anchor->draw({}, ownMs, glMs);
            frames.add(ownMs, glMs, anchor->stats());
            velloran::bench::present(state, *screen->context, true);
            wallMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            continue;
        }
        frames.draw(*screen, start);
        leftOut = screen->stage->lastDrawsLeftOut();
        cut = screen->stage->lastDrawsCut();
        velloran::bench::present(state, *screen->context, wholeFrame);
        if (wholeFrame) {
            wallMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    frames.report(state);
    if (!wallMs.empty()) {
        // Whether the frame rate holds at 60 a second: the frames that took longer than a display period.
        state.counters["wallP99Ms"] = percentile(wallMs, 0.99);
        state.counters["framesOver16ms7"] =
            static_cast<double>(
                std::count_if(wallMs.begin(), wallMs.end(), [](double ms) { return ms > 1000.0 / 60; })) /
            static_cast<double>(wallMs.size());
    }
    state.counters["drawsLeftOut"] = leftOut;
    state.counters["drawsCut"] = cut;
    velloran::bench::closeGameScreen(*screen, *game);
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
