// One frame of the game screen while the reels spin: a downloaded sample game (a DynamicGame over
// lantern_sevens' generated files, with its reels, frame and top banner) under the screen hub (the
// top bar with its level bar, and the message bar) on the offscreen stage,
// the frame clock and the skeletal clock advanced, the stage walked, batched and drawn. A spin that
// has ended is started again at the top of the next frame, and that start counts in the frame's
// time as it does in the app's, so every frame is timed, the spin-start frames too. Over 600 frames the
// counters report our own CPU share (update plus traversal and batching, apart from the GL calls) at the
// median and the 99th percentile, and the draw calls of a frame; the display benchmark's frame of 2,000
// sprites (DisplayBench.cpp, built into this executable) runs in the same run as the anchor.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/gamescreen/GameScreenBenchSupport.h"
#include "common/GameData.h"
#include "common/SlotSignals.h"
#include "games/dynamicgame/DynamicGame.h"
#include "tests/support/FolderLoadUtil.h"

namespace {

using velloran::bench::kFrames;

void BM_FrameOfTheGameScreenWhileSpinning(benchmark::State& state) {
    const auto screen = velloran::bench::openGameScreen(state);
    if (!screen) return;

    // Every file stored: the game loads inside its constructor, as the game loader sees it.
    const std::filesystem::path folder =
        std::filesystem::path(VELLORAN_CONTENT_DIR) / "games/lantern_sevens/1.0";
    auto game = std::make_shared<velloran::DynamicGame>(velloran::DynamicGame::Setup{
        .gameData = std::make_shared<velloran::GameData>("lantern_sevens", velloran::GameData::DOWNLOADABLE,
                                                         "1.0", "1.0"),
        .gameLoadUtil = std::make_shared<velloran::test::FolderLoadUtil>(folder),
        .configFileName = "config.json",
        .useEncryption = false,
        .configKey = {},
        .engines = {},
    });
    if (!velloran::bench::initUntilLoaded(*game) || !game->getDisplayObject()) {
        state.SkipWithError("the sample game did not load");
        game->destroy();
        return;
    }
    velloran::bench::showUnderHub(*screen, *game);

    velloran::bench::SpinningFrames frames;
    for (auto _ : state) {
        frames.draw(*screen, std::chrono::steady_clock::now());
        velloran::bench::present(state, *screen->context, false);
    }
    frames.report(state);
    velloran::bench::closeGameScreen(*screen, *game);
}
BENCHMARK(BM_FrameOfTheGameScreenWhileSpinning)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
