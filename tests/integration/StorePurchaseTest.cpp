// Buying coins the desktop build's way: the desktop store signs the purchase, the real main
// controller's coin store has the stand-in server credit it, and the balance shown is the ledger's.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BalanceUpdateCause.h"
#include "common/GameConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "events/IEventHandler.h"
#include "main/Main.h"
#include "platform/anim/FrameClock.h"
#include "platform/ext/InAppPurchase.h"
#include "platform/json/Json.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "store/Coin.h"
#include "store/CoinController.h"
#include "store/CoinMap.h"
#include "store/ProductList.h"
#include "store/purchase/DesktopStore.h"
#include "store/purchase/IPurchaseFacade.h"
#include "store/purchase/PurchaseResponse.h"
#include "tests/integration/RealMainTest.h"
#include "tests/support/TestTitle.h"

namespace velloran::test {
namespace {

using PL = ProductList;

// Runs the real main controller up to a loaded game, with a desktop store that signs its own
// receipts. A purchase goes from the store to the server, and the answer comes back through
// paymentDone; the vectors keep what each test compares with the server's ledger. The order in
// SetUp() matters: store, views and handlers have to be in place before Main is created.
class StorePurchaseTest : public RealMainTest {
protected:
    void SetUp() override {
        RealMainTest::SetUp();
        // Registered before Main exists, so that the game is built as a light test title.
        GameConfig::registerGameClass(
            "noble_hues", [] { return std::make_shared<TestTitle>("noble_hues", nullptr, false); });
        // The stand-in checks receipts with its default (empty) key, as the desktop store signs them.
        store = std::make_shared<pf::ext::DesktopInAppPurchase>("", DesktopStore::priceList());
        pf::ext::InAppPurchase::setInstance(store);
        // The success view only notes its coins and never closes by itself, so a test that expects
        // another answer must dispatch hidePurchaseSuccessView.
        CoinController::setViewsForTests({
            .openStore = [](const std::vector<std::string>&, const std::shared_ptr<CoinMap>&) {},
            .openSuccessView = [this](double coins) { successViews.push_back(coins); },
            .showProgress = [](const std::string&) {},
        });
        connections += SlotSignals::paymentDone.add(
            [this](const std::shared_ptr<PurchaseResponse>& response) { done.push_back(response); });
        connections += SlotSignals::updateBalance.add([this](double value, const std::string& cause) {
            // Other causes change the balance too; leaving them out makes one entry here mean one
            // purchase.
            if (cause == BalanceUpdateCause::PURCHASE) purchaseBalances.push_back(value);
        });
        // The last point at which a derived test can change what the server tells the controller
        // at its start.
        beforeStart();
        main = std::make_shared<Main>();
        // The start has two stages: the game is reported as loaded only after the player is there,
        // and the wait below then covers the rest of the start and the store.
        ASSERT_TRUE(run([] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
        SlotSignals::gameLoaded.dispatch("noble_hues");
        ASSERT_TRUE(run([] {
            return UpstartSignals::done.isDispatched() && UpstartSignals::storeInitialized.isDispatched();
        })) << log->all();
        // The id exists only once the player is loaded, and the ledger queries below depend on it.
        playerId = Player::myPlayerId.value_or("");
    }
    void TearDown() override {
        // The handlers write into this object, so they are cut off before the rest is taken down.
        connections.disconnectAll();
        RealMainTest::TearDown();
        store.reset();
    }

    // What the server is told before the controller starts.
    virtual void beforeStart() {}

    bool run(const std::function<bool()>& done, int realMs = 20000) {
        return pumpUntil(
            [&] {
                // Each round moves the frame clock by a sixtieth of a second before it tests the
                // condition, since animations and delayed steps would otherwise stand still. The
                // limit counts real time, not frames.
                pf::anim::FrameClock::main().advanceTime(1.0 / 60);
                return done();
            },
            realMs);
    }

    double ledger() { return server->control("player?playerId=" + playerId).at("balance").get<double>(); }
    std::size_t credited() { return server->control("payments?playerId=" + playerId).at("payments").size(); }
    static double shown() { return Balance::currentBalance()->getValue(); }
    // Reads the row as it is now: during a sale this includes the multiplier. The id must be in
    // the catalogue, because the result is used without a check.
    static double coinsOf(const std::string& id) {
        return CoinController::getInstance().getCoins().getCoin(id)->value;
    }
    // Every package of the catalogue by id, with the coins its row shows.
    static std::map<std::string, double> catalogue() {
        std::map<std::string, double> rows;
        for (const std::shared_ptr<Coin>& coin : CoinController::getInstance().getCoins())
            rows[coin->id] = coin->value;
        // Returns a copy, so the amounts of a sale can still be compared after the rows have
        // changed.
        return rows;
    }

    std::shared_ptr<pf::ext::DesktopInAppPurchase> store;
    std::string playerId;
    std::vector<double> successViews;
    std::vector<std::shared_ptr<PurchaseResponse>> done;
    std::vector<double> purchaseBalances;
    pf::core::ConnectionSet connections;
};

TEST_F(StorePurchaseTest, APurchaseCreditsTheLedgerOnceAndTheBalanceShownIsTheLedgers) {
    const double before = ledger();
    ASSERT_TRUE(CoinController::getInstance().getCoins().getCoin(PL::ITEM_8)->isAvailable());
    // Goes the whole way from the store's front, while the tests below feed ready-made records
    // into its signals.
    CoinController::getInstance().store()->makePurchase(PL::ITEM_8);
    ASSERT_TRUE(run([&] { return done.size() == 1; })) << log->all();
    EXPECT_TRUE(done[0]->success);
    EXPECT_EQ(ledger(), before + coinsOf(PL::ITEM_8)) << "the server credits what the row showed";
    EXPECT_EQ(shown(), ledger());
    EXPECT_EQ(credited(), 1u);
    EXPECT_EQ(successViews, std::vector<double>{coinsOf(PL::ITEM_8)});
    EXPECT_EQ(store->unfinishedCount(), 0u) << "the store purchase is finished once credited";
}

// The second answer is a success of its own kind: it arrives and is marked as paid out before, but
// it moves no coins.
TEST_F(StorePurchaseTest, TheSameReceiptPostedTwiceCreditsOnce) {
    const double before = ledger();
    const std::string record = pf::ext::DesktopInAppPurchase::purchaseRecord("", PL::ITEM_1, "twice-1", 0);
    store->purchaseSucceeded.dispatch(record);
    ASSERT_TRUE(run([&] { return done.size() == 1; }));
    // Closes the first pop-up, since an answer that arrives while one is open is held back.
    SlotSignals::hidePurchaseSuccessView.dispatch();
    store->purchaseSucceeded.dispatch(record);
    ASSERT_TRUE(run([&] { return done.size() == 2; }));
    EXPECT_FALSE(done[0]->alreadyPaidOut);
    EXPECT_TRUE(done[1]->alreadyPaidOut);
    EXPECT_EQ(ledger(), before + coinsOf(PL::ITEM_1));
    EXPECT_EQ(credited(), 1u);
    EXPECT_EQ(shown(), ledger());
    EXPECT_EQ(successViews.size(), 1u) << "no pop-up for a purchase paid out before";
}

TEST_F(StorePurchaseTest, AForgedReceiptIsRefusedAndThePlayerIsTold) {
    const double before = ledger();
    store->purchaseSucceeded.dispatch(
        pf::ext::DesktopInAppPurchase::purchaseRecord("not the key", PL::ITEM_8, "forged", 0));
    ASSERT_TRUE(run([&] { return done.size() == 1; }));
    EXPECT_FALSE(done[0]->success);
    EXPECT_EQ(ledger(), before);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(credited(), 0u);
    EXPECT_TRUE(successViews.empty());
    // The player gets exactly one message, and the refusal still ends in paymentDone, so nothing
    // is left waiting for an answer.
    ASSERT_EQ(alerts->shown.size(), 1u) << log->all();
    EXPECT_EQ(alerts->shown[0]->spec.text, "The payment didn't go through. Please try again.");
}

// Two purchases of the same package differ only in their order number, which is enough for each to
// be credited.
TEST_F(StorePurchaseTest, ARestoreOfTwoCreditsEachOnceAndTheBalanceNeverGoesDown) {
    const double before = ledger();
    pf::json::Value purchases = pf::json::Value::array();
    for (const char* order : {"restore-1", "restore-2"}) {
        purchases.push_back(pf::json::parseOrDiscarded(
            pf::ext::DesktopInAppPurchase::purchaseRecord("", PL::ITEM_2, order, 0)));
    }
    // A restore arrives as one text with all records in a list, so each record is parsed first and
    // goes in as an object, not as a quoted string.
    store->purchasesRestored.dispatch(pf::json::stringify(pf::json::Value{{"purchases", purchases}}));
    // Both are answered by the server, but only the first is shown; the second is held while the
    // first pop-up is open.
    ASSERT_TRUE(run([&] { return done.size() == 1 && CoinController::getInstance().heldAnswers() == 1; }));
    SlotSignals::hidePurchaseSuccessView.dispatch();
    // Checked without another wait: closing the pop-up releases the held answer at once.
    ASSERT_EQ(done.size(), 2u);
    SlotSignals::hidePurchaseSuccessView.dispatch();
    EXPECT_EQ(credited(), 2u);
    EXPECT_EQ(ledger(), before + 2 * coinsOf(PL::ITEM_2));
    EXPECT_EQ(shown(), ledger());
    ASSERT_EQ(purchaseBalances.size(), 2u);
    // Showing the answers out of order would make the balance drop for a moment, even though the
    // final total would be right.
    EXPECT_LE(purchaseBalances[0], purchaseBalances[1]) << "never down in between";
    EXPECT_EQ(successViews.size(), 2u);
}

// The stand-in server runs a sale from the start; its multiplier reaches the store through the
// promotion handler.
class StoreSaleTest : public StorePurchaseTest {
protected:
    static constexpr double kSale = 1.5;
    void beforeStart() override {
        // The event runs for an hour, far longer than the test, so the sale ends only when the
        // test removes it.
        server->control("event", {{"event",
                                   {{"id", "spring"},
                                    {"features", {"sale"}},
                                    {"sale_multiplier", kSale},
                                    {"endsInMs", 3600 * 1000}}}});
    }
};

TEST_F(StoreSaleTest, ASaleGrowsEveryPackageByItsMultiplierAndThePurchaseCreditsWhatTheRowShowed) {
    // The event reaches the store some time after the start; the catalogue must not be read before
    // that.
    ASSERT_TRUE(run([] { return IEventHandler::getInstance().isFeatureActive("sale"); })) << log->all();
    // Kept from before the purchase, because the rows fall back to their plain amounts later in
    // the test.
    const std::map<std::string, double> onSale = catalogue();
    ASSERT_FALSE(onSale.empty());
    const double before = ledger();
    CoinController::getInstance().store()->makePurchase(PL::ITEM_8);
    ASSERT_TRUE(run([&] { return done.size() == 1; })) << log->all();
    EXPECT_EQ(ledger(), before + onSale.at(PL::ITEM_8))
        << "the server credits the sale's amount the row showed";
    EXPECT_EQ(successViews, std::vector<double>{onSale.at(PL::ITEM_8)});
    EXPECT_EQ(shown(), ledger());
    SlotSignals::hidePurchaseSuccessView.dispatch();

    // The sale ends: the next answer carries no event and every package is back to its plain amount.
    server->control("event", {{"event", nullptr}});
    // This purchase is also what brings the news: its answer carries no event, and that ends the
    // sale in the app.
    CoinController::getInstance().store()->makePurchase(PL::ITEM_1);
    ASSERT_TRUE(run([&] { return done.size() == 2; })) << log->all();
    ASSERT_FALSE(IEventHandler::getInstance().isFeatureActive("sale"));
    const std::map<std::string, double> plain = catalogue();
    // With equal sizes, and every plain id looked up in the sale's rows below, both catalogues
    // hold the same packages.
    ASSERT_EQ(plain.size(), onSale.size());
    for (const auto& [id, coins] : plain) {
        SCOPED_TRACE(id);
        // Without this, a package worth 0 would pass the next check, as 0 times 1.5 is 0 as well.
        EXPECT_GT(coins, 0);
        EXPECT_DOUBLE_EQ(onSale.at(id), coins * kSale);
    }
    EXPECT_EQ(shown(), ledger());
}

}  // namespace
}  // namespace velloran::test
