#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/UIAssets.h"
#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "components/bottombar/BottomBar.h"
#include "games/common/GameState.h"
#include "level/LevelController.h"
#include "platform/core/Connection.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "store/Coin.h"
#include "tests/src/components/HubTestSupport.h"
#include "tests/src/ui/UiTestSupport.h"

namespace velloran::test {

// The main controller as the bar asks it: the bundle loaders and whether the session is a winning
// one, answered by the test.
class BottomBarMain : public NullMain {
public:
    BottomBarMain() { loaders = std::make_shared<AssetBundleLoaders>(); }
    bool isWinningSession() const override { return winning; }

    bool winning = false;
};

// The bottom bar as the screen hub builds it, on a stage of the screen's size (1024 x 768 unless a
// test picks another), with the bet amounts 100, 200, 500 and 1,000 on 500, a real player record,
// and a record of the app-wide signals that the bar sends.
class BottomBarTest : public UiTest {
public:
    // Lets time pass on both clocks (for steps written outside the fixture).
    void pass(int64_t ms) { run(ms); }

protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        uiLoader =
            startLoader({std::make_shared<AssetBundle>(UIAssets::ASSET_NAME, UIAssets::UIAsset, 1.0)}, 1.0)
                .loader;
        uiFactory = UIAssetsFactory::create(uiLoader, UIAssets::ASSET_NAME);
        BalanceContainerFactory::getInstance().init(uiFactory, SoundPlayer::getInstance(),
                                                    UIAssets::NUMBER_FIELD);
        BetLevelConfig::setBetLevels({100, 200, 500, 1000});
        BetLevelConfig::setBetLevel(2);
        GameState::resetForTests();
        player = std::make_shared<Player>();
        ClientConfig::player = player;
        promotion = std::make_shared<TestEventHandler>();
        IEventHandler::install(promotion);
        record();
        screen(1024, 768);
    }

    void TearDown() override {
        bar.reset();
        recorded.disconnectAll();
        GameState::resetForTests();
        BetLevelConfig::resetForTests();
        LevelController::resetInstance();
        UserPreferences::resetInstance();
        IEventHandler::install(nullptr);
        ClientConfig::player.reset();
        player.reset();
        uiLoader.reset();
        UiTest::TearDown();
    }

    // Measures a screen of that size and puts a stage of its size in place of the fixture's.
    void screen(int32_t width, int32_t height) {
        bar.reset();
        SizeConfig::measureScreen(width, height, 132);
        // The theme at the screen's UI scale, as the app sets it up.
        InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), errors, nullptr, nullptr);
        VelloranTheme::resetForTests();
        initTheme(SizeConfig::UI_SCALE_FACTOR);
        InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), errors,
                              VelloranTheme::instancePtr(), nullptr);
        pf::ui::PopUpManager::resetForTests();
        stage->dispose();
        stage =
            std::make_shared<pf::display::Stage>(SizeConfig::STAGE_WIDTH, SizeConfig::STAGE_HEIGHT, 0x000000);
        stage->setDrawableSize(OffscreenGl::kWidth, OffscreenGl::kHeight);
        popUps = SignalingKitPopUpManager::install(stage.get());
    }

    // A special-offer package; without a price the store has not priced it.
    static std::shared_ptr<Coin> offer(double value, std::optional<std::string> price) {
        auto coin = std::make_shared<Coin>();
        coin->value = value;
        coin->specialOffer = true;
        coin->available = price.has_value();
        coin->formattedPrice = price.value_or("");
        return coin;
    }

    BottomBar& makeBar() {
        bar = std::make_shared<BottomBar>(main, uiLoader, SizeConfig::UI_SCALE_FACTOR, uiFactory);
        stage->addChild(bar);
        return *bar;
    }

    // The names of the signals sent since the last call, in order.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        out.swap(sent);
        return out;
    }

    // A press held for `ms` on the runtime and frame clocks, then released, at an object's middle.
    void hold(const pf::display::DisplayObject& object, int64_t ms) {
        frame();
        const pf::display::Rectangle box = object.getBounds(stage.get());
        const double x = box.x + box.width / 2;
        const double y = box.y + box.height / 2;
        stage->dispatchTouch(pf::display::TouchPhase::Began, x, y);
        run(ms);
        stage->dispatchTouch(pf::display::TouchPhase::Ended, x, y);
    }

    BottomBarMain main;
    std::shared_ptr<AssetBundleLoader> uiLoader;
    std::shared_ptr<Player> player;
    std::shared_ptr<TestEventHandler> promotion;
    std::shared_ptr<BottomBar> bar;
    std::vector<std::string> sent;
    std::vector<std::string> askedForRating;

private:
    void record() {
        const auto note = [this](const char* name) { return [this, name] { sent.emplace_back(name); }; };
        recorded += SlotSignals::spinButtonPressed.add(note("spinButtonPressed"));
        recorded += SlotSignals::spinButtonHeld.add(note("spinButtonHeld"));
        recorded += SlotSignals::stopAutoSpin.add(note("stopAutoSpin"));
        recorded += SlotSignals::showBonusDialog.add(note("showBonusDialog"));
        recorded += SlotSignals::showBuyCoinsDialog.add(note("showBuyCoinsDialog"));
        recorded += SlotSignals::updateBetLevel.add(note("updateBetLevel"));
        recorded += SlotSignals::togglePayTable.add(
            [this](const std::string& game) { sent.push_back("togglePayTable " + game); });
        recorded += SlotSignals::askForRating.add(
            [this](const std::string& where) { sent.push_back("askForRating " + where); });
        recorded += SlotSignals::buyCoins.add(
            [this](const std::shared_ptr<Coin>&) { sent.emplace_back("buyCoins"); });
    }

    pf::core::ConnectionSet recorded;
};

}  // namespace velloran::test
