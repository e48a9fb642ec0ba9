#pragma once

// The game screen the frame benchmarks of this folder draw on, set up as the app's first boot steps
// set it up, and the tally of their frames while a game spins.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "bench/support/FrameCounters.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "tests/support/NullMain.h"

namespace pf::display {
class Stage;
}
namespace velloran {
class AssetBundleLoaders;
class GameState;
class ISlotMachine;
class UI;
}  // namespace velloran

namespace velloran::bench {

constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 600;

// Moves the frame clock and the skeletal-animation clock by `seconds`.
void advance(double seconds);
// The value at `fraction` of the way through the sorted values (0.5: the median); 0 for none.
double percentile(std::vector<double> values, double fraction);

// A 1024 x 768 offscreen context with its renderer, the screen measured, the game state reset for
// spins at a bet of 100 with a balance to spare, the stage, the app's embedded bundles loaded with
// the theme over them, and a NullMain over those loaders. The members are declared in the order
// they are made, so that they are undone in reverse.
struct GameScreen {
    explicit GameScreen(std::unique_ptr<pf::gfx::GraphicsContext> made) : context(std::move(made)) {}

    std::unique_ptr<pf::gfx::GraphicsContext> context;
    pf::gfx::Renderer renderer;  // made once the context is current
    std::shared_ptr<pf::display::Stage> stage;
    pf::core::Signal<> uiLoaded;
    pf::core::Signal<> themeLoaded;
    pf::core::Signal<> dialogsLoaded;
    int bundlesLoaded = 0;
    pf::core::ConnectionSet bundleConnections;
    std::shared_ptr<AssetBundleLoaders> loaders;
    std::optional<test::NullMain> main;
    std::shared_ptr<UI> hub;  // the screen hub, once the game is shown
};

// Null, with the case skipped and the reason given, when there is no offscreen context or the
// embedded bundles do not load.
std::unique_ptr<GameScreen> openGameScreen(benchmark::State& state);
// Inits the game and advances the clocks until it reports itself loaded, for two seconds at the most;
// whether it did.
bool initUntilLoaded(ISlotMachine& game);
// Puts the loaded game on the stage under the screen hub (the top bar and the message bar), shows
// it and draws one frame, which uploads the atlas pages once.
void showUnderHub(GameScreen& screen, ISlotMachine& game);
// Destroys the game, takes the hub off the stage and resets the clocks, the instance manager and
// the theme.
void closeGameScreen(GameScreen& screen, ISlotMachine& game);

// Our own CPU share of each frame of a case (update plus traversal and batching, apart from the GL
// calls) and the spins started. Made where the timed frames begin: its counters count the page
// faults and the process's CPU time from then.
class SpinningFrames {
public:
    SpinningFrames();

    // One frame of the game from `start`: a spin started again when the last has ended (its start
    // counts in the frame, as it does in the app), the clocks advanced a frame and the stage drawn.
    void draw(GameScreen& screen, std::chrono::steady_clock::time_point start);
    // A frame drawn otherwise, with its own share and GL time.
    void add(double ownMs, double glMs, const pf::gfx::FrameStats& stats);
    // The renderer's counters, the median and 99th percentile of our share, and the spins.
    void report(benchmark::State& state);

private:
    GameState& gameState_;
    FrameCounters counters_;
    std::vector<double> cpuMs_;
    int spins_ = 0;
};

}  // namespace velloran::bench
