// The screen hub on a real stage: what it announces and builds in which order, which dialogs the
// hub signals open, and the special offer's once-per-run daily dialog across store reports,
// background waits and reloads.
#include "components/ui/UI.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/GameData.h"
#include "common/SizeConfig.h"
#include "common/UpstartSignal.h"
#include "components/NextLevel.h"
#include "components/TopBar.h"
#include "components/bottombar/BottomBar.h"
#include "components/bottombar/BottomBarFactory.h"
#include "components/bottombar/NumberContainer.h"
#include "games/common/MessageBar.h"
#include "platform/runtime/Runtime.h"
#include "store/Coin.h"
#include "tests/src/components/HubTestSupport.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

std::shared_ptr<Coin> coin(double value, bool special, bool available) {
    auto made = std::make_shared<Coin>();
    made->value = value;
    made->specialOffer = special;
    made->available = available;
    return made;
}

class UITest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        if (IsSkipped()) return;
        SizeConfig::WIDESCREEN = false;
        UIDialogOpeners& openers = UIDialogOpeners::table();
        openers.user = [this](const std::shared_ptr<EnvironmentConfig>&) { events.push_back("UserDialog"); };
        openers.tournament = [this] { events.push_back("TournamentDialog"); };
        openers.settings = [this] { events.push_back("SettingsDialog"); };
        openers.loadGame = [this](const std::shared_ptr<AssetBundleLoaders>& loaders,
                                  const std::shared_ptr<GameData>& game) {
            EXPECT_EQ(loaders, main.loaders);
            events.push_back("LoadGameDialog " + game->name());
        };
        openers.facebookReward = [this] { events.push_back("FacebookRewardDialog"); };
        openers.bonus = [this](AssetFactory&) { events.push_back("BonusDialog"); };
        openers.pickingGame = [this](AssetFactory&, const UIDialogOpeners::PickingGameArgs& args) {
            events.push_back("PickingGame " + std::to_string(static_cast<int>(args.bagsToPick)) + " " +
                             std::to_string(args.startValues.size()) + " " + args.winningBags.dump() + " " +
                             std::to_string(static_cast<int>(args.bigDiamondValue)));
        };
        openers.dailyOffer = [this](AssetFactory&, const std::shared_ptr<Coin>& offer) {
            events.push_back("DailyOfferDialog " + std::to_string(static_cast<int>(offer->value)));
        };
        openers.welcome = [this](AssetFactory& assets) {
            EXPECT_EQ(&assets, UIAssetsFactory::getInstance().get());
            events.push_back("WelcomeDialog");
        };
        SlotSignals::componentLoaded.add(
            [this](const std::string& name) { events.push_back("componentLoaded " + name); });
        SlotSignals::keepAlive.add([this](std::nullptr_t, bool force) {
            events.push_back(std::string("keepAlive ") + (force ? "forced" : "polled"));
        });
    }

    void TearDown() override {
        if (hub) stage->removeChild(hub.get());
        hub.reset();
        HubTest::TearDown();
    }

    void makeHub() {
        hub = std::make_shared<UI>(main, nullptr);
        stage->addChild(hub);
    }

    // The store returned its products.
    static void storeReports(std::vector<std::shared_ptr<Coin>> coins) {
        CoinController::getInstance().setCoins(std::move(coins));
        UpstartSignals::storeInitialized.dispatch();
    }

    static std::shared_ptr<DimmingConfig> dimsOnSpin() {
        return std::make_shared<DimmingConfig>(
            pf::json::Value{{"standardscreen", true}, {"leftObjects", true}, {"alpha", 0.5}});
    }

    std::shared_ptr<UI> hub;
    std::vector<std::string> events;
};

TEST_F(UITest, ConstructingAnnouncesUIBeforeAnyBarExists) {
    makeHub();
    EXPECT_EQ(events, std::vector<std::string>{"componentLoaded UI"});
    EXPECT_FALSE(hub->isInitComplete());
    EXPECT_EQ(hub->topBar(), nullptr);
    EXPECT_EQ(hub->numChildren(), 0u);
    EXPECT_EQ(hub->getBundleLoader(), main.loaders->getUi());
    EXPECT_EQ(UIAssetsFactory::getInstance(), uiFactory) << "the factories come with the first init";

    // A game loaded before the first init: nothing to hand it to yet; init brings it.
    hub->setSlotMachineConfig(dimsOnSpin());
    EXPECT_EQ(hub->topBar(), nullptr);
    hub->init(dimsOnSpin());
    SlotSignals::preSpin.dispatch();
    EXPECT_DOUBLE_EQ(hub->topBar()->nextLevel()->alpha(), TopBar::DIMMED_LEVEL_BAR_ALPHA);
    SlotSignals::postSpin.dispatch();
}

TEST_F(UITest, FirstInitBuildsTheBarsOnceLaterInitsOnlyPopulate) {
    ClientConfig::guest = true;
    makeHub();
    hub->init(nullptr);
    EXPECT_TRUE(log->has("DEBUG", "!initComplete"));
    const std::shared_ptr<TopBar> topBar = hub->topBar();
    const std::shared_ptr<MessageBar> messageBar = hub->messageBar();
    const std::shared_ptr<UIAssetsFactory> assets = UIAssetsFactory::getInstance();
    ASSERT_NE(topBar, nullptr);
    EXPECT_NE(assets, uiFactory);
    EXPECT_NE(DialogsAssetFactory::getInstance(), nullptr);
    EXPECT_TRUE(BalanceContainerFactory::getInstance().isInitialized());
    // Bottom to top: the bottom bar, the top bar, the message bar over both.
    const std::shared_ptr<BottomBar> bottomBar = hub->bottomBar();
    ASSERT_NE(bottomBar, nullptr);
    ASSERT_EQ(hub->numChildren(), 3u);
    EXPECT_EQ(hub->getChildAt(0), bottomBar);
    EXPECT_EQ(hub->getChildAt(1), topBar);
    EXPECT_EQ(hub->getChildAt(2), messageBar);
    EXPECT_DOUBLE_EQ(bottomBar->y(), SizeConfig::STAGE_HEIGHT - bottomBar->barHeight());
    EXPECT_DOUBLE_EQ(messageBar->fixedScale(), SizeConfig::getLongSide() / MessageBar::REF_WIDTH);
    EXPECT_NE(topBar->connectButton(), nullptr);

    // A reload: the guest connected to the social network, and the game dims on spins.
    hub->reset();
    ClientConfig::guest = false;
    hub->init(dimsOnSpin());
    EXPECT_TRUE(log->has("DEBUG", "initComplete"));
    EXPECT_EQ(hub->topBar(), topBar);
    EXPECT_EQ(hub->bottomBar(), bottomBar);
    EXPECT_EQ(hub->messageBar(), messageBar);
    EXPECT_EQ(UIAssetsFactory::getInstance(), assets);
    EXPECT_EQ(hub->numChildren(), 3u);
    EXPECT_EQ(topBar->connectButton(), nullptr) << "populated again for the new login";
    SlotSignals::preSpin.dispatch();
    EXPECT_DOUBLE_EQ(topBar->nextLevel()->alpha(), TopBar::DIMMED_LEVEL_BAR_ALPHA);
    SlotSignals::postSpin.dispatch();
}

TEST_F(UITest, ResetMakesTheBarsForgetTheirLoginState) {
    makeHub();
    hub->init(nullptr);
    SlotSignals::updateNextLevelBonus.dispatch(12, 100, 0.5, 0, 0, 0);
    SlotSignals::showWinnings.dispatch(300, 0);
    run(100);
    ASSERT_EQ(hub->bottomBar()->winContainer()->valueLabel()->text(), "300");
    hub->reset();
    EXPECT_EQ(hub->topBar()->nextLevel()->level(), -1);
    EXPECT_EQ(hub->bottomBar()->winContainer()->valueLabel()->text(), "") << "the WIN field blank";
}

TEST_F(UITest, TheStoresOfferReachesTheBottomBarOnceActive) {
    makeHub();
    hub->init(nullptr);
    auto offer = coin(2500, true, true);
    offer->formattedPrice = "$1.99";
    pf::runtime::Runtime::instance().notifyDeactivate();
    storeReports({offer});
    EXPECT_FALSE(hub->bottomBar()->specialOfferButton()->visible());
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_TRUE(hub->bottomBar()->specialOfferButton()->visible());
    EXPECT_EQ(hub->bottomBar()->factory().offerPriceLabel()->text(), "ONLY: $1.99");
}

TEST_F(UITest, HubSignalsOpenTheirDialogs) {
    makeHub();
    hub->init(nullptr);
    events.clear();
    SlotSignals::showUserDialog.dispatch();
    SlotSignals::showTournamentDialog.dispatch();
    SlotSignals::showSettingsDialog.dispatch();
    SlotSignals::showGameLoadDialog.dispatch(nullptr);
    SlotSignals::showGameLoadDialog.dispatch(std::make_shared<GameData>("frogs", "dynamic", "1.0"));
    SlotSignals::showFacebookReward.dispatch();
    SlotSignals::showBonusDialog.dispatch();
    SlotSignals::showPickingGame.dispatch(3, std::vector<double>{10, 20}, pf::json::Value::array({1, 2}),
                                          900);
    hub->showWelcomeDialog();
    const std::vector<std::string> expected = {
        "UserDialog",     "keepAlive forced",          "TournamentDialog",
        "SettingsDialog", "LoadGameDialog frogs",      "FacebookRewardDialog",
        "BonusDialog",    "PickingGame 3 2 [1,2] 900", "WelcomeDialog",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(UITest, DialogsNotInTheBuildAreIgnored) {
    UIDialogOpeners::resetForTests();
    makeHub();
    hub->init(nullptr);
    events.clear();
    SlotSignals::showUserDialog.dispatch();
    SlotSignals::showTournamentDialog.dispatch();
    SlotSignals::showBonusDialog.dispatch();
    EXPECT_EQ(events, std::vector<std::string>{"keepAlive forced"})
        << "the forced keep-alive goes out regardless";
}

TEST_F(UITest, DailyOfferOpensOncePerRun) {
    struct Case {
        const char* name;
        bool storeBeforeInit;
        bool askBeforeStore;
        bool askInBackground;
    };
    const Case cases[] = {
        {"store reports before init, then asked", true, false, false},
        {"asked after init, store reports later", false, true, false},
        {"store reports after init, then asked", false, false, false},
        {"asked while in the background", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        UpstartSignals::storeInitialized.setIsDispatched(false);
        makeHub();
        // Catalogue order is by value; the first available special offer wins.
        const std::vector<std::shared_ptr<Coin>> coins = {coin(1000, true, false), coin(500, true, true),
                                                          coin(9000, false, true), coin(200, true, true)};
        if (c.storeBeforeInit) storeReports(coins);
        hub->init(nullptr);
        if (c.askInBackground) pf::runtime::Runtime::instance().notifyDeactivate();
        if (c.askBeforeStore) {
            hub->showDailyOffer();
            EXPECT_EQ(events.size(), 1u) << "no offer known yet";
        }
        if (!c.storeBeforeInit) storeReports(coins);
        if (!c.askBeforeStore) hub->showDailyOffer();
        if (c.askInBackground) {
            EXPECT_FALSE(hub->isSpecialOfferShown());
            pf::runtime::Runtime::instance().notifyActivate();
        }
        EXPECT_EQ(events, (std::vector<std::string>{"componentLoaded UI", "DailyOfferDialog 500"}));
        EXPECT_EQ(hub->specialCoinOffer()->value, 500);

        // Asked again, after a reload and with the store reporting again: still one dialog.
        hub->showDailyOffer();
        hub->reset();
        hub->init(nullptr);
        storeReports(coins);
        hub->showDailyOffer();
        EXPECT_EQ(events.size(), 2u);
        EXPECT_TRUE(hub->isSpecialOfferShown());
        EXPECT_TRUE(hub->isDoShowDailyOffer());
        stage->removeChild(hub.get());
        hub.reset();
    }
}

TEST_F(UITest, StoreReportWithoutAnOfferKeepsTheEarlierOne) {
    makeHub();
    hub->init(nullptr);
    storeReports({coin(800, false, true), coin(300, true, false)});
    EXPECT_EQ(hub->specialCoinOffer(), nullptr);
    hub->showDailyOffer();
    EXPECT_EQ(events.size(), 1u) << "no dialog without an offer";

    hub->reset();
    const auto kept = coin(300, true, true);
    CoinController::getInstance().setCoins({kept});
    UpstartSignals::storeInitialized.dispatch();
    EXPECT_EQ(hub->specialCoinOffer(), kept);
    ASSERT_EQ(events.size(), 2u) << "the report after the request opens the dialog";
    storeReports({coin(300, true, false)});
    EXPECT_EQ(hub->specialCoinOffer(), kept);
}

}  // namespace
}  // namespace velloran::test
