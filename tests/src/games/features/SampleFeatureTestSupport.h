#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/GameData.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "games/dynamicgame/DynamicConfig.h"
#include "games/dynamicgame/StandardEngineParts.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "tests/src/games/engines/oldschool/OldSchoolEngineTestSupport.h"
#include "tests/support/FolderLoadUtil.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {

// A generated sample downloadable game, read by DynamicConfig from its version folder and started
// in its engine with the real top banner, over the manual clocks. The balance queue is held, so a
// call a feature queues stays there to be looked at. Messages of the message bar are logged as
// "message TEXT" and "update TEXT".
class SampleFeatureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        SizeConfig::measureScreen(1024, 768, 132);
        // The runtime clock (the amount counters' time) moves with the frame clock.
        runtime = std::make_shared<pf::core::ManualClock>();
        pf::core::Clock::setRuntime(runtime);
        runtimeStep = pf::anim::FrameClock::main().everyFrame([this](double) {
            const auto ms = static_cast<int64_t>(std::llround(pf::anim::FrameClock::main().elapsed() * 1000));
            if (ms > runtime->nowMs()) {
                runtime->advance(ms - runtime->nowMs());
            }
        });
        UpdateBalanceRequest::resetForTests();
        UpdateBalanceRequest::suspend();
        connections += SlotSignals::showMessage.add(
            [this](const std::string& text, bool, double) { log.add("message " + text); });
        connections +=
            SlotSignals::updateMessage.add([this](const std::string& text) { log.add("update " + text); });
    }
    void TearDown() override {
        connections.disconnectAll();
        runtimeStep.cancel();
        if (engine) {
            engine->destroy();
            engine.reset();
        }
        pf::core::Random::setInstance(nullptr);
        UpdateBalanceRequest::resetForTests();
        EngineTest::TearDown();
    }

    // False when the definition was refused or the game never reported itself loaded.
    bool startSample(const std::string& id, const std::string& version, bool fiveReels) {
        definition = DynamicConfig::create(DynamicConfig::Setup{
            .loader = std::make_shared<FolderLoadUtil>(contentRoot() / "games" / id / version),
            .configFileName = "config.json",
            .useEncryption = false,
            .configKey = {},
            .engines = {{fiveReels ? DynamicConfig::OLD_SCHOOL_FIVE_REEL_ENGINE
                                   : DynamicConfig::OLD_SCHOOL_ENGINE,
                         nullptr}},
            .reportErrors = false});
        definition->load(std::make_shared<GameData>(id, GameData::DOWNLOADABLE, version, version));
        if (!definition->isLoaded()) {
            return false;
        }
        OldSchoolEngineParts p = parts();
        p.topBanner = standardEngineParts().topBanner;
        if (fiveReels) {
            engine = std::make_shared<OldSchoolFiveReelEngine>(id, definition, p);
        } else {
            engine = std::make_shared<OldSchoolEngine>(id, definition, p);
        }
        engine->init(pf::display::Sprite::create(), nullptr);
        stage->addChild(engine);
        for (int i = 0; i < 60 && !loaded; ++i) {
            advance(kStep);
        }
        engine->show();
        hub = engine->signals().get();
        return loaded;
    }

    template <class T>
    std::shared_ptr<T> feature() const {
        for (const auto& f : *definition->features()) {
            if (auto typed = std::dynamic_pointer_cast<T>(f)) {
                return typed;
            }
        }
        return nullptr;
    }

    // Forces the stops, scripts the features' draws and presses SPIN; the spin runs `seconds`.
    // Returns the win factor reported.
    double spinWith(const std::vector<int32_t>& stops, std::vector<double> draws, double seconds) {
        log.entries.clear();
        const double before = reportedFactors;
        force(stops);
        pf::core::Random::setInstance(std::make_shared<ScriptedRandom>(std::move(draws)));
        press();
        advance(seconds);
        return reportedFactors - before;
    }

    // The session calls waiting in the held balance queue, by path.
    static std::vector<std::string> queuedPaths() {
        std::vector<std::string> out;
        for (const auto& entry : UpdateBalanceRequest::queue()) {
            out.push_back(entry.urlOrPath);
        }
        return out;
    }
    static double maskedValue(const pf::json::Value& text) {
        return text.is_string() ? ProtectedNumber(text.get<std::string>()).getValue() : -1;
    }

    std::shared_ptr<DynamicConfig> definition;
    pf::core::ConnectionSet connections;
    std::shared_ptr<pf::core::ManualClock> runtime;
    pf::anim::DelayedCall runtimeStep;
};

}  // namespace velloran::test
