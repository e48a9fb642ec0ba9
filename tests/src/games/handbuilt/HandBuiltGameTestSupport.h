#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/SlotSignals.h"
#include "games/common/reels/symbols/AnimatedReelSymbol.h"
#include "games/handbuilt/HandBuiltGame.h"
#include "games/handbuilt/HandBuiltReels.h"
#include "games/handbuilt/HandBuiltReelsBorder.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/skel/WorldClock.h"
#include "platform/sound/SoundSystem.h"
#include "preferences/UserPreferences.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "tests/src/games/GameStateTestSupport.h"
#include "tests/src/games/handbuilt/HandBuiltTestSupport.h"

namespace velloran::test {

// Draws handed out in turn; past the end, a value that draws stop 0 of every reel and keeps the
// near-miss gate shut.
class QueuedRandom : public pf::core::Random {
public:
    double uniform() override {
        if (values.empty()) {
            return 0.999;
        }
        const double v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<double> values;
};

// What the tests need to know of a hand-built title.
struct HandBuiltTitle {
    const char* name;
    std::function<std::shared_ptr<HandBuiltGame>(pf::core::Random&)> make;
    const std::array<std::vector<int32_t>, 3>* weights;
    const std::array<std::vector<int32_t>, 3>* strips;
    int32_t drawRange;
    bool gated;  // a near-miss gate draw follows the stops
    // The pay of the centre line at these stops, by the title's rules.
    std::function<double(const std::array<int32_t, 3>&)> factorOf;
    double jackpotFactor;
    int32_t spinSoundRotation;  // steps before the spin sounds repeat
    bool drawsBackground;       // the banner draws the screen background
};

// The first stops (in reel order) whose pay `wanted` accepts.
inline std::array<int32_t, 3> stopsWhere(const HandBuiltTitle& title,
                                         const std::function<bool(double)>& wanted) {
    const auto n = static_cast<int32_t>((*title.strips)[0].size());
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = 0; b < n; ++b) {
            for (int32_t c = 0; c < n; ++c) {
                if (wanted(title.factorOf({a, b, c}))) {
                    return {a, b, c};
                }
            }
        }
    }
    return {-1, -1, -1};
}

inline void PrintTo(const HandBuiltTitle& title, std::ostream* os) {
    *os << title.name;
}

// A hand-built title on the offscreen stage over its embedded bundles, with the frame clock, the
// skeletal clock and the sound system's clock advanced by hand and the draws scripted. It records
// the signals of a spin in the order they went out.
class HandBuiltGameTest : public AssetLoaderTest<StageTest> {
public:
    static constexpr double kStep = 1.0 / 60;

protected:
    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        if (IsSkipped()) {
            return;
        }
        pf::skel::WorldClock::main().clear();
        setUpGameState();
        pf::sound::SoundSystem::setResourceRoot(VELLORAN_RESOURCES_DIR);
        const auto record = [this](const char* what) { return [this, what] { log.push_back(what); }; };
        connections += SlotSignals::reelsStopped.add([this] {
            ++reelsStopped;
            // Heard before the title's win presentation: where the reels came to rest.
            if (game && game->getReels()) {
                for (std::size_t r = 0; r < 3; ++r) {
                    stoppedY[r] = game->getReels()->getReels()[r]->y();
                }
            }
            log.push_back("reelsStopped");
        });
        connections += SlotSignals::postSpin.add(record("postSpin"));
        connections += SlotSignals::spinCompletelyDone.add(record("spinCompletelyDone"));
        connections += SlotSignals::disableGameButtons.add(record("disableGameButtons"));
        connections += SlotSignals::enableGameButtons.add(record("enableGameButtons"));
        connections += SlotSignals::hideOverlayObjects.add(record("hideOverlayObjects"));
        connections += SlotSignals::showOverlayObjects.add(record("showOverlayObjects"));
        connections += SlotSignals::autoSpinStopped.add(record("autoSpinStopped"));
        connections += SlotSignals::gameResult.add(
            [this](const std::string&, double factor, double) { factors.push_back(factor); });
        connections += SlotSignals::gameLoaded.add([this](const std::string& id) { loadedId = id; });
    }

    void TearDown() override {
        if (game) {
            game->destroy();
            game.reset();
        }
        connections.disconnectAll();
        pf::skel::WorldClock::main().clear();
        pf::sound::SoundSystem::setInstance(nullptr);
        pf::sound::SoundSystem::setResourceRoot({});
        UserPreferences::resetInstance();
        resetGameState();
        AssetLoaderTest<StageTest>::TearDown();
    }

    // A silent sound system on the test's clock; 0 channels is a sound layer that cannot play.
    void useSounds(int channels) {
        auto made = pf::sound::SoundSystem::create(
            {.backend = pf::sound::SoundBackend::Silent, .maxChannels = channels, .clock = clock.get()});
        ASSERT_TRUE(made.ok()) << made.error();
        pf::sound::SoundSystem::setInstance(made.value());
    }

    // Builds, loads and shows the title; false when it never reported itself loaded.
    bool start(const HandBuiltTitle& which) {
        current = which;
        title = &current;
        loadedId.clear();
        game = which.make(random);
        game->init(pf::display::Sprite::create(), nullptr);
        stage->addChild(game);
        for (int i = 0; i < 60 && loadedId.empty(); ++i) {
            advance(kStep);
        }
        game->show();
        return loadedId == game->getName();
    }
    void restart(const HandBuiltTitle& which) {
        if (game) {
            game->destroy();
            game.reset();
        }
        log.clear();
        factors.clear();
        reelsStopped = 0;
        random.values.clear();
        start(which);
    }

    // The draws of one spin that lands on these stops, the gate shut.
    void script(const std::array<int32_t, 3>& stops) {
        for (std::size_t r = 0; r < 3; ++r) {
            const int32_t draw = firstDrawOf((*title->weights)[r], stops[r]);
            random.values.push_back(uniformFor(draw, title->drawRange));
        }
        if (title->gated) {
            random.values.push_back(uniformFor(9, 10));
        }
    }

    // Every clock in frames of `step`: sound completions, then the frame clock, then the skeleton.
    void advance(double seconds, double step = kStep) {
        for (double done = 0; done < seconds - 1e-9; done += step) {
            clock->advance(static_cast<int64_t>(std::lround(step * 1000)));
            pf::anim::FrameClock::main().advanceTime(step);
            pf::skel::WorldClock::main().advanceTime(step);
        }
    }
    // Frames until `done` holds, at most `seconds`.
    template <class F>
    bool advanceUntil(F done, double seconds) {
        for (double t = 0; t < seconds && !done(); t += kStep) {
            advance(kStep);
        }
        return done();
    }

    static void press() { SlotSignals::spinButtonPressed.dispatch(); }

    HandBuiltReels& view() const { return dynamic_cast<HandBuiltReels&>(*game->getReels()); }
    HandBuiltReelsBorder& border() const { return *game->getReelsBorder(); }
    const HandBuiltReelsLayout& layout() const { return view().layout(); }

    // Where the centre of reelSymbols[index] stands below the top of the clip window.
    double centreOf(std::size_t index) const {
        const auto& symbol = view().reelSymbols()[index];
        const int32_t value = view().reelSymbolValues()[index];
        const double height = layout().symbols[static_cast<std::size_t>(value)].height;
        return symbol->getParent()->y() + symbol->getDisplayObject()->y() + height / 2;
    }
    // Reel r's centre line: one spacing below the centre of its position 0.
    double centreLine(std::size_t r) const {
        const int32_t first = (*title->strips)[r][0];
        return layout().firstOffset[r] + layout().symbols[static_cast<std::size_t>(first)].height / 2 +
               layout().symbolSpacing;
    }
    // The distance is cut to whole units, so a spacing with a half ends half a unit short.
    static constexpr double kLandTolerance = 0.5 + 1e-6;

    int count(const std::string& what) const {
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }
    std::size_t indexOf(const std::string& what) const {
        return static_cast<std::size_t>(std::find(log.begin(), log.end(), what) - log.begin());
    }

    HandBuiltTitle current{};
    const HandBuiltTitle* title = nullptr;
    QueuedRandom random;
    std::shared_ptr<HandBuiltGame> game;
    pf::core::ConnectionSet connections;
    std::vector<std::string> log;
    std::vector<double> factors;
    std::string loadedId;
    int reelsStopped = 0;
    std::array<double, 3> stoppedY{};
};

}  // namespace velloran::test
