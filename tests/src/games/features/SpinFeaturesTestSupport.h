#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/SlotSignals.h"
#include "games/common/SlotMachineSignals.h"
#include "tests/src/games/features/ReelEffectsTestSupport.h"

namespace velloran::test {

// An engine game with spin features under test, a logging top banner, and a script of forced stops
// applied as each spin starts, so that a chain of spins the features start by themselves lands
// where the test wants. Everything the features send (reports, messages, buttons, spins, the hub's
// animations, locks and moves, the banner's labels, sounds) goes to the one log with its time.
class SpinFeaturesTest : public ReelEffectsTest {
protected:
    void SetUp() override {
        ReelEffectsTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        SlotSignals::preSpin.add([this] {
            log.add("preSpin");
            if (next < script.size()) {
                force(script[next++]);
            }
        });
        SlotSignals::gameResult.add([this](const std::string&, double factor, double) {
            log.add("paid " + std::to_string(static_cast<int>(factor)));
        });
        SlotSignals::freeSpin.add([this](const std::string&, double factor, double, int32_t count,
                                         int32_t total, const std::optional<std::string>& gift) {
            ++freeSpins;
            log.add("free " + std::to_string(static_cast<int>(factor)) + " " + std::to_string(count) + " " +
                    std::to_string(total) + (gift ? " gift" : ""));
        });
        SlotSignals::showMessage.add(
            [this](const std::string& text, bool, double) { log.add("message " + text); });
        SlotSignals::disableGameButtons.add([this] { log.add("buttons off"); });
        SlotSignals::enableGameButtons.add([this] { log.add("buttons on"); });
        SlotSignals::spin.add([this] { log.add("spin"); });
    }

    // Builds and shows the game over the sample definition with `features` (three reels unless
    // `fiveReels`), listening to the hub as the reels view does.
    bool startWith(std::shared_ptr<SampleEngineConfig> definition,
                   std::vector<std::shared_ptr<IFeature>> features, bool fiveReels = false) {
        definition->parts().features = std::make_shared<ISlotMachineConfig::Features>(std::move(features));
        config = definition;
        OldSchoolEngineParts p = parts();
        p.topBanner = [this](std::shared_ptr<ISlotMachineConfig>,
                             std::shared_ptr<pf::display::DisplayObjectContainer>,
                             std::shared_ptr<SlotMachineSignals> signals, double) {
            auto banner = std::make_shared<FakeTopBanner>(log);
            signals->topBannerLoaded.dispatch(banner);
            return banner;
        };
        if (fiveReels) {
            engine = std::make_shared<OldSchoolFiveReelEngine>("sample", definition, std::move(p));
        } else {
            engine = std::make_shared<OldSchoolEngine>("sample", definition, std::move(p));
        }
        engine->init(pf::display::Sprite::create(), nullptr);
        stage->addChild(engine);
        for (int i = 0; i < 30 && !loaded; ++i) {
            advance(kStep);
        }
        engine->show();
        hub = engine->signals().get();
        hub->animateSymbol.add([this](const std::string& action, int32_t reel, int32_t row) {
            log.add("animate " + action + " " + std::to_string(reel) +
                    (row == -1 ? "" : " row " + std::to_string(row)));
        });
        hub->startTickTock.add(
            [this](int32_t reel, int32_t) { log.add("ticktock " + std::to_string(reel)); });
        hub->shakeReels.add([this](int32_t steps) { log.add("shake " + std::to_string(steps)); });
        hub->animateTopbannerSymbol.add(
            [this](const std::string& label) { log.add("banner symbol " + label); });
        hub->lockReel.add([this](int32_t reel) { log.add("lock " + std::to_string(reel)); });
        hub->unlockReel.add([this](int32_t reel) { log.add("unlock " + std::to_string(reel)); });
        hub->moveReel.add([this](int32_t reel, int32_t stop, double) {
            log.add("move " + std::to_string(reel) + " to " + std::to_string(stop));
        });
        hub->showWinnings.add(
            [this](double, double, SlotMachineSignals::Positions, SlotMachineSignals::Points, ReelLine) {
                log.add("win display");
                stopsAtWin.push_back(*engine->outcomeCalculator()->reelStops());
            });
        return loaded;
    }

    // Forced stops for the spins from the next one on, one entry per spin; the last stays forced.
    std::vector<std::vector<int32_t>> script;
    std::size_t next = 0;
    int freeSpins = 0;
    std::vector<std::vector<int32_t>> stopsAtWin;
};

}  // namespace velloran::test
