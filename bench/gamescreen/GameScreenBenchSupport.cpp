/*
 * Sets up a game screen without a window, loads a game onto it, and measures the frames drawn
 * while its reels spin. A case opens the screen, inits the game, shows it under the hub, feeds
 * frames to the tally, reports, then closes. Nothing runs on real time here: loading, spins and
 * animation move on only when the two main clocks are advanced by hand. Clocks, theme, instance
 * manager and signals are shared by the whole process, so closing resets state the next case would
 * otherwise meet.
 */
#include "bench/gamescreen/GameScreenBenchSupport.h"

#include <algorithm>

#include "asset/AssetBundleLoaders.h"
#include "asset/EmbeddedAsset.h"
#include "common/BetLevelConfig.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "components/ui/UI.h"
#include "games/common/GameState.h"
#include "games/common/ISlotMachine.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/skel/WorldClock.h"
#include "player/Balance.h"
#include "theme/VelloranTheme.h"

namespace velloran::bench {

void advance(double seconds) {
    pf::anim::FrameClock::main().advanceTime(seconds);
    pf::skel::WorldClock::main().advanceTime(seconds);
}

// Takes its own copy of the values because the selection below reorders them. The position is cut
// down to a whole index, with no blending of neighbours: for 600 values, 0.99 gives 593.01 and so
// index 593, and 0.5 gives 299.5 and so index 299.
double percentile(std::vector<double> values, double fraction) {
    // With no values, size() - 1 would wrap round to a huge unsigned number.
    if (values.empty()) return 0;
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

std::unique_ptr<GameScreen> openGameScreen(benchmark::State& state) {
    auto context = pf::gfx::GraphicsContext::create({1024, 768, "bench", true, false});
    if (!context) {
        state.SkipWithError("no offscreen OpenGL ES context");
        return nullptr;
    }
    auto screen = std::make_unique<GameScreen>(std::move(*context));
    SizeConfig::measureScreen(1024, 768, 132);
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr, nullptr, nullptr);
    GameState::resetForTests();
    BetLevelConfig::setBetLevels({100});
    BetLevelConfig::setBetLevel(0);
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(1.0e12);
    screen->stage = std::make_shared<pf::display::Stage>(1024, 768, 0x101010);

    // The app's embedded bundles, loaded as the first boot steps load them, and the theme over them.
    EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
    for (pf::core::Signal<>* loaded : {&screen->uiLoaded, &screen->themeLoaded, &screen->dialogsLoaded}) {
        // The counter is captured by reference; it lives in the heap-made GameScreen, so it stays
        // put when the pointer is returned.
        screen->bundleConnections += loaded->add([&count = screen->bundlesLoaded] { ++count; });
    }
    screen->loaders =
        AssetBundleLoaders::createAppLoaders(screen->uiLoaded, screen->themeLoaded, screen->dialogsLoaded);
    // At most 600 steps, ten seconds on the clocks, ending as soon as the third bundle reports.
    for (int i = 0; i < 600 && screen->bundlesLoaded < 3; ++i) advance(kFrame);
    if (screen->bundlesLoaded < 3) {
        state.SkipWithError("the embedded bundles did not load");
        return nullptr;
    }
    VelloranTheme::getInstance().init(*screen->loaders);
    // Run again now that the theme has been filled from the loaded bundles; the first call had
    // null in its place.
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), nullptr,
                          VelloranTheme::instancePtr(), nullptr);
    screen->main.emplace(screen->loaders);
    return screen;
}

bool initUntilLoaded(ISlotMachine& game) {
    bool loaded = false;
    // Connected before init, so a game that reports itself loaded during init is still heard. The
    // connection ends with this function, as the lambda refers to a local.
    pf::core::ScopedConnection ready =
        SlotSignals::gameLoaded.add([&loaded](const std::string&) { loaded = true; });
    game.init(pf::display::Sprite::create(), nullptr);
    for (int i = 0; i < 120 && !loaded; ++i) advance(kFrame);
    return loaded;
}

void showUnderHub(GameScreen& screen, ISlotMachine& game) {
    screen.stage->addChild(game.getDisplayObject());
    screen.hub = std::make_shared<UI>(*screen.main, nullptr);
    screen.hub->init(game.getConfig());
    screen.stage->addChild(screen.hub);
    game.show();
    advance(kFrame);
    screen.stage->render(screen.renderer);
}

void closeGameScreen(GameScreen& screen, ISlotMachine& game) {
    game.destroy();
    screen.stage->removeChild(screen.hub.get());
    screen.hub.reset();
    screen.stage->dispose();
    pf::anim::FrameClock::main().reset();
    pf::skel::WorldClock::main().clear();
    InstanceManager::resetForTests();
    VelloranTheme::resetForTests();
}

SpinningFrames::SpinningFrames() : gameState_(GameState::getInstance()) {
    cpuMs_.reserve(kFrames);
}

void SpinningFrames::draw(GameScreen& screen, std::chrono::steady_clock::time_point start) {
    if (!gameState_.isSpinning) {
        ++spins_;
        SlotSignals::spinButtonPressed.dispatch();
    }
    advance(kFrame);
    const double updateMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    screen.stage->render(screen.renderer);
    const pf::gfx::FrameStats stats = screen.renderer.lastFrameStats();
    // The render's own time is added to the update time, while the submit time is kept apart: 0.4
    // ms of update, 1.1 ms own and 0.8 ms submit are tallied as 1.5 and 0.8.
    add(stats.ownMs() + updateMs, stats.submitMs, stats);
}

void SpinningFrames::add(double ownMs, double glMs, const pf::gfx::FrameStats& stats) {
    counters_.add(ownMs, glMs, stats);
    cpuMs_.push_back(ownMs);
}

void SpinningFrames::report(benchmark::State& state) {
    counters_.report(state);
    state.counters["cpuMedianUs"] = percentile(cpuMs_, 0.5) * 1000.0;
    state.counters["cpuP99Us"] = percentile(cpuMs_, 0.99) * 1000.0;
    // Counts only the spins started by draw(), so it stays 0 for a case that only calls add().
    state.counters["spins"] = spins_;
}

}  // namespace velloran::bench
