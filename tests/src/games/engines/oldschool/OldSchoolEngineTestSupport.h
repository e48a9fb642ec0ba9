#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/SlotSignals.h"
#include "games/common/SlotMachineSignals.h"
#include "games/engines/oldschool/OldSchoolEngine.h"
#include "games/engines/oldschool/OldSchoolStripReels.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/skel/WorldClock.h"
#include "tests/src/StageFixture.h"
#include "tests/src/asset/AssetTestSupport.h"
#include "tests/src/games/GameStateTestSupport.h"
#include "tests/src/games/ReelArtTestSupport.h"
#include "tests/src/games/common/SlotMachineTestSupport.h"
#include "tests/support/SampleEngineConfig.h"

namespace velloran::test {

// An engine game on the offscreen stage over the sample game's generated bundles, with both clocks
// advanced by hand, a recording sound player and a seeded random source. It counts what a spin
// reports: results with the sum of their win factors, reelsStopped and postSpin.
class EngineTest : public AssetLoaderTest<StageTest> {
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
        SlotSignals::gameResult.add([this](const std::string&, double factor, double) {
            ++results;
            reportedFactors += factor;
        });
        SlotSignals::reelsStopped.add([this] {
            ++reelsStopped;
            log.add("reelsStopped");
        });
        SlotSignals::postSpin.add([this] {
            ++postSpins;
            log.add("postSpin");
        });
        SlotSignals::spinCompletelyDone.add([this] { log.add("spinCompletelyDone"); });
        SlotSignals::gameLoaded.add([this](const std::string&) { loaded = true; });
    }

    void TearDown() override {
        if (engine) {
            engine->destroy();
            engine.reset();
        }
        pf::skel::WorldClock::main().clear();
        resetGameState();
        AssetLoaderTest<StageTest>::TearDown();
    }

    static std::filesystem::path contentRoot() { return VELLORAN_CONTENT_DIR; }

    OldSchoolEngineParts parts() {
        OldSchoolEngineParts p;
        p.soundPlayer = [this](const ISlotMachineConfig&) {
            sound = std::make_shared<FakeSoundPlayer>(log);
            return sound;
        };
        p.random = &random;
        return p;
    }

    // Builds, shows and loads the game; false when it never reported itself loaded.
    template <class Engine>
    bool start(std::shared_ptr<SampleEngineConfig> definition) {
        config = definition;
        return startGame<Engine>(std::move(definition));
    }
    // The same for any definition (one read from a file, say); `config` is left as it is.
    template <class Engine>
    bool startGame(std::shared_ptr<ISlotMachineConfig> definition, const std::string& name = "sample") {
        engine = std::make_shared<Engine>(name, std::move(definition), parts());
        engine->init(pf::display::Sprite::create(), nullptr);
        stage->addChild(engine);
        for (int i = 0; i < 30 && !loaded; ++i) {
            advance(kStep);
        }
        engine->show();
        hub = engine->signals().get();
        hub->reelOneStopped.add([this](ReelLine) { log.add("reelOneStopped"); });
        hub->reelTwoStopped.add([this](ReelLine) { log.add("reelTwoStopped"); });
        return loaded;
    }

    OldSchoolReels& three() const { return dynamic_cast<OldSchoolReels&>(*engine->reelsView()); }
    OldSchoolFiveReels& five() const { return dynamic_cast<OldSchoolFiveReels&>(*engine->reelsView()); }

    void force(const std::vector<int32_t>& stops) {
        for (std::size_t r = 0; r < stops.size(); ++r) {
            engine->overrideReelStop(static_cast<int32_t>(r), stops[r]);
        }
    }
    // A press of SPIN, as the bottom bar sends it.
    static void press() { SlotSignals::spinButtonPressed.dispatch(); }

    // Both clocks, in frames of `step`.
    static void advance(double seconds, double step = kStep) { advanceClocks(seconds, step); }

    SpinLog log;
    pf::core::Random random{20261227};
    std::shared_ptr<SampleEngineConfig> config;
    std::shared_ptr<OldSchoolEngine> engine;
    std::shared_ptr<FakeSoundPlayer> sound;
    SlotMachineSignals* hub = nullptr;
    bool loaded = false;
    int results = 0;
    double reportedFactors = 0;
    int reelsStopped = 0;
    int postSpins = 0;
};

}  // namespace velloran::test
