#pragma once

#include <memory>
#include <string>
#include <vector>

#include "asset/AssetBundleLoaders.h"
#include "common/SlotSignals.h"
#include "components/ui/UIDialogOpeners.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "games/common/slotmachineconfig/DefinitionConfig.h"
#include "games/common/slotmachineconfig/TopBarAlphaSettings.h"
#include "platform/anim/FrameClock.h"
#include "store/CoinController.h"
#include "store/CoinMap.h"
#include "tests/src/ui/UiTestSupport.h"
#include "tests/support/NullMain.h"

namespace velloran::test {

// A game whose only setting is how the top bar dims.
class DimmingConfig : public DefinitionConfig {
public:
    explicit DimmingConfig(const pf::json::Value& settings)
        : DefinitionConfig({.topBarAlphaSettings = std::make_shared<TopBarAlphaSettings>(settings)}) {}
};

// The promotion event as the test sets it: a feature is on when the event lists it.
class TestEventHandler : public IEventHandler {
public:
    bool isFeatureActive(const std::string& feature) const override {
        return current && current->hasFeature(feature);
    }
    std::shared_ptr<PlayerEvent> event() const override { return current; }

    std::shared_ptr<PlayerEvent> current;
};

// The game screen's bars on a real stage: the UI and dialogs bundles loaded, the theme installed,
// a main controller that hands out those loaders, and the dialog openers recording each request.
class HubTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        main.loaders = std::make_shared<AssetBundleLoaders>();
        main.loaders->setUi(
            startLoader({std::make_shared<AssetBundle>(UIAssets::ASSET_NAME, UIAssets::UIAsset, 1.0)}, 1.0)
                .loader);
        main.loaders->setDialogs(startLoader({std::make_shared<AssetBundle>(DialogAssets::ASSET_NAME,
                                                                            DialogAssets::DialogAsset, 1.0)},
                                             1.0)
                                     .loader);
        promotion = std::make_shared<TestEventHandler>();
        IEventHandler::install(promotion);
    }

    void TearDown() override {
        UIDialogOpeners::resetForTests();
        IEventHandler::install(nullptr);
        CoinController::resetInstance();
        main.loaders.reset();
        UiTest::TearDown();
    }

    // Moves the frame clock on (tweens, delayed calls) in one step.
    static void advance(double seconds) { pf::anim::FrameClock::main().advanceTime(seconds); }

    // A promotion event with the level boost, ending `seconds` after now (server time).
    void startLevelBoost(double seconds) {
        auto event = std::make_shared<PlayerEvent>();
        event->features = {"level_boost"};
        event->endTime = static_cast<double>(clock->wallMs()) + seconds * 1000 - ClientConfig::serverTimeDiff;
        promotion->current = event;
        SlotSignals::updateLevelBoost.dispatch();
    }

    NullMain main;
    std::shared_ptr<TestEventHandler> promotion;
};

}  // namespace velloran::test
