/*
 * Drives the coin controller through the signals of a store's life and checks the catalogue,
 * purchases and messages that result. The signal purchaseFacadeInitSuccessful builds the packages,
 * productsReceived brings their prices and announces the store, buyCoins goes on to the facade,
 * and the answers return through PurchaseSignals. Facade, sale, alerts and views are recording
 * doubles that the fixture installs before a test first asks for the controller, so nothing is
 * bought or drawn.
 */
#include "store/CoinController.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/Signals.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "error/AlertPresenter.h"
#include "events/IEventHandler.h"
#include "events/PlayerEvent.h"
#include "player/Player.h"
#include "store/Coin.h"
#include "store/CoinMap.h"
#include "store/ProductList.h"
#include "store/purchase/IPurchaseFacade.h"
#include "store/purchase/PurchaseResponse.h"
#include "store/purchase/PurchaseSignals.h"
#include "tests/support/ProcessState.h"

namespace velloran::test {
namespace {

using PL = ProductList;

// Writes down the calls and answers none of them; a test plays the store's side itself by
// dispatching on PurchaseSignals.
class RecordingFacade : public IPurchaseFacade {
public:
    void makePurchase(const std::string& productId) override { purchases.push_back(productId); }
    void getProducts(const std::shared_ptr<CoinMap>&) override { ++productRequests; }
    void resolveUnfinishedPayments(bool force) override { restores.push_back(force); }
    std::vector<std::string> purchases;
    int productRequests = 0;
    std::vector<bool> restores;
};

class SaleEvent : public IEventHandler {
public:
    // A multiplier of 1 means no sale; the feature is active only above it.
    bool isFeatureActive(const std::string& feature) const override { return sale > 1 && feature == "sale"; }
    std::shared_ptr<PlayerEvent> event() const override { return nullptr; }
    double getSaleMultiplier() const override { return sale; }
    double sale = 1;
};

class RecordingAlerts : public IAlertPresenter {
public:
    class Alert : public IAlert {
    public:
        void close() override { open = false; }
        bool isOpen() const override { return open; }
        // Follows close(), because the controller raises no second alert while an earlier one is
        // still open.
        bool open = true;
    };
    std::shared_ptr<IAlert> show(const AlertSpec& spec) override {
        shown.push_back(spec);
        auto alert = std::make_shared<Alert>();
        alerts.push_back(alert);
        return alert;
    }
    std::vector<AlertSpec> shown;
    std::vector<std::shared_ptr<Alert>> alerts;
};

class CoinControllerTest : public ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        facade = std::make_shared<RecordingFacade>();
        PurchaseFacadeFactory::setForTests(facade);
        events = std::make_shared<SaleEvent>();
        IEventHandler::install(events);
        alerts = std::make_shared<RecordingAlerts>();
        AlertPresenter::install(alerts);
        player = std::make_shared<Player>();
        ClientConfig::player = player;
        // These take the place of the dialogs and record what the controller asks for. A success
        // view therefore counts as open until a test sends hidePurchaseSuccessView.
        CoinController::setViewsForTests({
            .openStore = [this](const std::vector<std::string>&,
                                const std::shared_ptr<CoinMap>&) { ++storesOpened; },
            .openSuccessView = [this](double coins) { successViews.push_back(coins); },
            .showProgress = [this](const std::string& text) { progress.push_back(text); },
        });
        connections += SlotSignals::paymentDone.add(
            [this](const std::shared_ptr<PurchaseResponse>& response) { done.push_back(response); });
        connections +=
            SlotSignals::paymentFailed.add([this](const std::string& reason) { failed.push_back(reason); });
        connections += UpstartSignals::storeInitialized.add([this] { ++storeReady; });
        connections += Signals::closeMessagePopup.add([this] { ++popupsClosed; });
        // Values come as numbers and as texts. The text 250.9 is readable and is cut to 250; the
        // text for ITEM_3 holds no number, and that package does not become available.
        GameConfig::getInstance().products = pf::json::Value::array();
        for (const auto& [id, value] :
             std::vector<std::pair<std::string, pf::json::Value>>{{PL::ITEM_1, 1000},
                                                                  {PL::ITEM_2, "250.9"},
                                                                  {PL::ITEM_4, 4000},
                                                                  {PL::ITEM_8, 90000},
                                                                  {DailyOfferList::OFFER_1, 3000},
                                                                  {PL::ITEM_3, "no number"}}) {
            GameConfig::getInstance().products.push_back({{"productId", id}, {"value", value}});
        }
    }
    // The controller is one shared instance, so it is reset here, or its catalogue and held
    // answers would carry over into the next test.
    void TearDown() override {
        connections.disconnectAll();
        CoinController::resetInstance();
        AlertPresenter::install(nullptr);
        ClientConfig::player.reset();
        ProcessStateTest::TearDown();
    }

    static CoinController& controller() { return CoinController::getInstance(); }

    // The normal start of the store. The controller has to exist before the first signal, or it
    // would not hear it; the packages are built next, and the prices follow, matched by product
    // id. All six ids get a price, so a package that ends up unavailable has another cause.
    void storeReadyWithPrices() {
        controller();
        SlotSignals::purchaseFacadeInitSuccessful.dispatch();
        std::vector<ProductFacade> products;
        for (const char* id :
             {PL::ITEM_1, PL::ITEM_2, PL::ITEM_3, PL::ITEM_4, PL::ITEM_8, DailyOfferList::OFFER_1}) {
            products.push_back(
                {.productId = id, .price = 1.99, .currency = "USD", .formattedPrice = "$1.99"});
        }
        PurchaseSignals::productsReceived.dispatch(products);
    }

    // The coins a purchase brought are the difference of the two balances: prev 1000 and balance
    // 1250 make 250.
    static pf::json::Value answer(const std::string& productId, double prev, double balance,
                                  bool success = true, bool paidOut = false) {
        return {{"success", success},  {"alreadyPaidOut", paidOut}, {"productId", productId},
                {"prevBalance", prev}, {"balance", balance},        {"paymentId", "p"}};
    }

    std::shared_ptr<RecordingFacade> facade;
    std::shared_ptr<SaleEvent> events;
    std::shared_ptr<RecordingAlerts> alerts;
    std::shared_ptr<Player> player;
    int storesOpened = 0;
    int storeReady = 0;
    int popupsClosed = 0;
    std::vector<double> successViews;
    std::vector<std::string> progress;
    // Answers the controller has passed on, refused and already paid ones included; an answer held
    // behind an open view is not here yet.
    std::vector<std::shared_ptr<PurchaseResponse>> done;
    std::vector<std::string> failed;
    pf::core::ConnectionSet connections;
};

TEST_F(CoinControllerTest, CatalogueCutsTheValueAndAppliesTheCoinAndSaleMultipliers) {
    player->setCoinMultiplier(1.5);
    events->sale = 2;
    storeReadyWithPrices();
    controller().init(nullptr);
    const std::shared_ptr<Coin> coin = controller().getCoins().getCoin(PL::ITEM_2);
    ASSERT_NE(coin, nullptr);
    // The fraction is cut before the multipliers apply: 250.9 becomes 250, and 250 times 1.5 times
    // 2 gives 750. Cutting at the end would give 752.
    EXPECT_EQ(coin->originalValue, 250);
    EXPECT_EQ(coin->value, 750);
    EXPECT_EQ(controller().getCoins().getIds().front(), PL::ITEM_8) << "highest value first";
    EXPECT_TRUE(coin->isAvailable());
    EXPECT_EQ(coin->getFormattedPrice(), "$1.99");
    EXPECT_FALSE(controller().getCoins().getCoin(PL::ITEM_4)->isAvailable()) << "another segment's package";
    EXPECT_FALSE(controller().getCoins().getCoin(PL::ITEM_3)->isAvailable()) << "a value without a number";
    EXPECT_TRUE(controller().getCoins().getCoin(DailyOfferList::OFFER_1)->isSpecialOffer());
    EXPECT_EQ(storeReady, 1);
    EXPECT_EQ(facade->restores, std::vector<bool>{true}) << "a forced restore once the prices are in";
}

struct InitOrderCase {
    const char* name;
    bool initFirst;
};

class CoinControllerInitOrderTest : public CoinControllerTest,
                                    public ::testing::WithParamInterface<InitOrderCase> {};

// ITEM_1 is worth 1000. With init first, the prices arrive at multiplier 2 and fix 2000, and the
// later init at 3 is ignored. With prices first, the first init comes after the change to 3 and
// recomputes 3000.
TEST_P(CoinControllerInitOrderTest, WhicheverComesSecondRecomputesTheValues) {
    player->setCoinMultiplier(2);
    if (GetParam().initFirst) controller().init(nullptr);
    storeReadyWithPrices();
    player->setCoinMultiplier(3);  // a second init must not pick this up
    if (!GetParam().initFirst) controller().init(nullptr);
    controller().init(nullptr);
    EXPECT_EQ(controller().getCoins().getCoin(PL::ITEM_1)->value, GetParam().initFirst ? 2000 : 3000);
}

INSTANTIATE_TEST_SUITE_P(Orders, CoinControllerInitOrderTest,
                         ::testing::Values(InitOrderCase{"initFirst", true},
                                           InitOrderCase{"pricesFirst", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CoinControllerTest, StoreWithoutProductsStillAnnouncesItselfReady) {
    GameConfig::getInstance().products = nullptr;
    controller();
    SlotSignals::purchaseFacadeInitSuccessful.dispatch();
    // No packages and no prices still complete the start: the catalogue is empty, yet
    // storeInitialized is sent once.
    PurchaseSignals::productsReceived.dispatch({});
    EXPECT_EQ(controller().getCoins().size(), 0u);
    EXPECT_EQ(storeReady, 1);
}

TEST_F(CoinControllerTest, StoreThatCannotStartIsStillAnnouncedOnce) {
    controller();
    PurchaseSignals::storeUnavailable.dispatch();
    PurchaseSignals::storeUnavailable.dispatch();
    EXPECT_EQ(storeReady, 1);
    EXPECT_EQ(controller().getCoins().size(), 0u);
}

TEST_F(CoinControllerTest, APackageOfAnEarlierCatalogueIsNotBought) {
    storeReadyWithPrices();
    // This pointer keeps the package object alive past clean(). The catalogue no longer knows it,
    // so the purchase stops before the progress view and the facade.
    const std::shared_ptr<Coin> old = controller().getCoins().getCoin(DailyOfferList::OFFER_1);
    controller().clean();
    SlotSignals::buyCoins.dispatch(old);
    SlotSignals::buyCoins.dispatch(std::make_shared<Coin>("not.in.catalogue", 5, true));
    EXPECT_TRUE(facade->purchases.empty());
    EXPECT_TRUE(progress.empty());
}

TEST_F(CoinControllerTest, OneStoreDialogAtATime) {
    controller();
    SlotSignals::showBuyCoinsDialog.dispatch();
    // The store still counts as open, so this request is dropped. The hide signal below clears
    // that, and the next request opens it again.
    SlotSignals::showBuyCoinsDialog.dispatch();
    EXPECT_EQ(storesOpened, 1);
    SlotSignals::hideBuyCoinsDialog.dispatch();
    SlotSignals::showBuyCoinsDialog.dispatch();
    EXPECT_EQ(storesOpened, 2);
}

TEST_F(CoinControllerTest, OfferButtonShowsProgressAndBuysThePackage) {
    storeReadyWithPrices();
    SlotSignals::buyCoins.dispatch(controller().getCoins().getCoin(DailyOfferList::OFFER_1));
    EXPECT_EQ(progress, std::vector<std::string>{"Processing purchase..."});
    EXPECT_EQ(facade->purchases, std::vector<std::string>{DailyOfferList::OFFER_1});
}

struct HeldCase {
    const char* name;
    int held;
};

class CoinControllerHeldTest : public CoinControllerTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(CoinControllerHeldTest, HeldAnswersComeOutNewestFirstAndOlderOnesAreMarked) {
    storeReadyWithPrices();
    // This answer opens the success view, which makes the following ones wait.
    PurchaseSignals::purchaseCompleted.dispatch(answer(PL::ITEM_1, 0, 1000));
    ASSERT_EQ(successViews.size(), 1u);
    const std::vector<std::string> ids = {PL::ITEM_2, PL::ITEM_8, DailyOfferList::OFFER_1};
    double balance = 1000;
    for (int i = 0; i < GetParam().held; ++i) {
        PurchaseSignals::purchaseCompleted.dispatch(answer(ids[i], balance, balance + 100));
        balance += 100;
    }
    EXPECT_EQ(done.size(), 1u) << "held while the view is open";
    EXPECT_EQ(controller().heldAnswers(), static_cast<std::size_t>(GetParam().held));
    // Each close of the view lets out one held answer. With three held, the first close gives
    // ids[2], and done then counts 2 with the opening answer; ids[1] and ids[0] follow. The
    // balances thus arrive as 1300, 1200, 1100, and the mark on the older two tells a listener
    // that a newer balance has already come.
    for (int shown = 0; shown < GetParam().held; ++shown) {
        SlotSignals::hidePurchaseSuccessView.dispatch();
        ASSERT_EQ(done.size(), static_cast<std::size_t>(shown + 2));
        EXPECT_EQ(done.back()->productId, ids[GetParam().held - 1 - shown]) << "newest first";
        EXPECT_EQ(done.back()->heldBehindNewer, shown > 0);
    }
    // This close finds nothing held, so no further view opens and the total stays at the first
    // answer plus the held ones.
    SlotSignals::hidePurchaseSuccessView.dispatch();
    EXPECT_EQ(successViews.size(), static_cast<std::size_t>(GetParam().held + 1));
    EXPECT_EQ(controller().heldAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Held, CoinControllerHeldTest,
                         ::testing::Values(HeldCase{"two", 2}, HeldCase{"three", 3}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CoinControllerTest, AlreadyPaidOutOpensNoViewAndTheNextAnswerOpensOne) {
    storeReadyWithPrices();
    // The two balances are equal, as this purchase was credited before. The answer is still passed
    // on, with the price and currency received from the store, but no view opens, so the next
    // answer is not held.
    PurchaseSignals::purchaseCompleted.dispatch(answer(PL::ITEM_1, 1000, 1000, true, true));
    EXPECT_TRUE(successViews.empty());
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0]->alreadyPaidOut);
    EXPECT_EQ(done[0]->price, 1.99);
    EXPECT_EQ(done[0]->currency, "USD");
    PurchaseSignals::purchaseCompleted.dispatch(answer(PL::ITEM_2, 1000, 1250));
    EXPECT_EQ(successViews, std::vector<double>{250});
}

TEST_F(CoinControllerTest, RefusedPurchaseCreditsNothingButShowsTheStoreError) {
    storeReadyWithPrices();
    // A refusal is passed on too, with success false; the player gets the alert and no success
    // view.
    PurchaseSignals::purchaseCompleted.dispatch(answer(PL::ITEM_1, 1000, 1000, false));
    EXPECT_TRUE(successViews.empty());
    ASSERT_EQ(alerts->shown.size(), 1u);
    EXPECT_EQ(alerts->shown[0].text, "The payment didn't go through. Please try again.");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0]->success);
}

TEST_F(CoinControllerTest, UnknownProductAnswerIsCountedFromTheServerBalance) {
    storeReadyWithPrices();
    // The catalogue has no package to take a value from, so the view shows the difference of the
    // balances, 4000 less 1000.
    PurchaseSignals::purchaseCompleted.dispatch(answer("gone.product", 1000, 4000));
    EXPECT_EQ(successViews, std::vector<double>{3000});
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]->balance, 4000);
}

TEST_F(CoinControllerTest, CreditFailureWhileTheStoreErrorIsOpenShowsNoSecondAlert) {
    controller();
    PurchaseSignals::purchaseFailed.dispatch();
    // The store error from the line before is still open, so this failure raises no alert of its
    // own, but its reason is sent on all the same.
    PurchaseSignals::paymentFailed.dispatch();
    EXPECT_EQ(alerts->shown.size(), 1u);
    EXPECT_EQ(failed, (std::vector<std::string>{"PROVIDER_PURCHASE_ERROR", "VL_PAYMENT_FAILED"}));
    alerts->alerts[0]->close();
    PurchaseSignals::paymentFailed.dispatch();
    ASSERT_EQ(alerts->shown.size(), 2u);
    EXPECT_EQ(alerts->shown[1].buttons.at(0).label, "RESTORE");
    // RESTORE asks the facade for a forced restore. No prices came in during this test, so the one
    // recorded restore is the button's.
    alerts->shown[1].buttons.at(0).action();
    EXPECT_EQ(facade->restores, std::vector<bool>{true});
    EXPECT_EQ(popupsClosed, 3);
}

TEST_F(CoinControllerTest, CancelTellsTheShellWithoutAnAlert) {
    controller();
    PurchaseSignals::purchaseCanceled.dispatch();
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_EQ(failed, std::vector<std::string>{"PROVIDER_PURCHASE_CANCELED"});
}

TEST_F(CoinControllerTest, ReloadRebuildsTheCatalogueAndRestoresAgain) {
    storeReadyWithPrices();
    controller().init(nullptr);
    const std::shared_ptr<Coin> before = controller().getCoins().getCoin(PL::ITEM_1);
    // After clean() a new start announces the store and restores again. The test's pointer still
    // holds the old package, whose id has been emptied.
    controller().clean();
    EXPECT_EQ(controller().getCoins().size(), 0u);
    EXPECT_TRUE(before->id.empty()) << "the old packages are destroyed";
    storeReadyWithPrices();
    EXPECT_TRUE(controller().getCoins().getCoin(PL::ITEM_1)->isAvailable());
    EXPECT_EQ(storeReady, 2);
    EXPECT_EQ(facade->restores, (std::vector<bool>{true, true}));
}

TEST_F(CoinControllerTest, StoreReadyAgainKeepsOnePackagePerIdWithItsPrice) {
    storeReadyWithPrices();
    // The store reports ready a second time with no clean() between. Packages are kept by id, so
    // six remain and not twelve, and the price already received survives without another
    // productsReceived.
    SlotSignals::purchaseFacadeInitSuccessful.dispatch();
    EXPECT_EQ(controller().getCoins().size(), 6u);
    EXPECT_TRUE(controller().getCoins().getCoin(PL::ITEM_1)->isAvailable());
}

}  // namespace
}  // namespace velloran::test
