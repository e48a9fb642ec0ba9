// The platform facade over the scriptable store extension, crediting against the stand-in server.
#include "store/purchase/PurchaseFacade.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "config/DeploymentSettings.h"
#include "platform/anim/FrameClock.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Hmac.h"
#include "platform/ext/InAppPurchase.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/json/Json.h"
#include "player/Player.h"
#include "store/ProductList.h"
#include "store/purchase/PurchaseSignals.h"
#include "store/purchase/ReceiptBase64.h"
#include "tests/integration/ServerCallTest.h"

namespace velloran::test {
namespace {

using PL = ProductList;

// A purchase record of the desktop store, signed with the stand-in's default (empty) key.
std::string record(const std::string& orderId, const std::string& productId = PL::ITEM_1,
                   const std::string& token = "") {
    // Without a token the store extension builds the record. With one it is built by hand below,
    // which lets a test pair an empty order id with a purchase token.
    if (token.empty()) return pf::ext::DesktopInAppPurchase::purchaseRecord("", productId, orderId, 0);
    // The signature covers this exact text, so it is serialised once and the same string goes into
    // both signedData and the HMAC. A difference of one character between the two would break the
    // signature.
    const std::string data = pf::json::stringify(
        pf::json::Value{{"orderId", orderId}, {"purchaseToken", token}, {"productId", productId}});
    return pf::json::stringify(
        pf::json::Value{{"productId", productId},
                        {"receiptType", "Desktop"},
                        {"receipt",
                         {{"signedData", data},
                          {"signature", pf::codec::Base64::encode(pf::codec::Hmac::sha256("", data))}}}});
}

// Packs several records into the single JSON text that a restore reports. The records are JSON
// texts themselves and are parsed first, so the array holds objects and not quoted strings.
std::string restored(const std::vector<std::string>& records) {
    pf::json::Value purchases = pf::json::Value::array();
    for (const std::string& r : records) purchases.push_back(pf::json::parseOrDiscarded(r));
    return pf::json::stringify(pf::json::Value{{"purchases", purchases}});
}

// Puts a facade on a scripted store with a logged-in player and records what it signals. Tests
// feed store reports in through store, let the server answer while pumping, then read the lists
// and counters below.
class PurchaseFacadeTest : public ServerCallTest {
protected:
    void SetUp() override {
        ServerCallTest::SetUp();
        login = loginPlayer("facade-player");
        Player::myPlayerId = login.playerId;
        store = std::make_shared<pf::ext::FakeInAppPurchase>();
        facade = std::make_unique<PurchaseFacade>(store);
        // The listeners are connected before the start-up signals further down, so nothing the
        // facade sends while it starts is missed.
        connections += PurchaseSignals::purchaseCompleted.add(
            [this](const pf::json::Value& answer) { completed.push_back(answer); });
        connections += PurchaseSignals::paymentFailed.add([this] { ++paymentFailures; });
        connections += PurchaseSignals::purchaseFailed.add([this] { ++storeErrors; });
        connections += PurchaseSignals::purchaseCanceled.add([this] { ++cancels; });
        connections += PurchaseSignals::purchasePerformed.add(
            [this](const std::string& productId) { performed.push_back(productId); });
        // The facade needs the loaded player and the store's own report before it accepts
        // requests. This start leaves one "init" in store->calls, which tests either expect or
        // clear before they compare.
        UpstartSignals::playerLoaded.dispatch();
        store->reportInitialized();
    }
    void TearDown() override {
        // The handlers capture this while the signals are static and outlive the fixture, so they
        // must be cut off before the fixture goes. The facade is then dropped before the base
        // class tears down the server side.
        connections.disconnectAll();
        facade.reset();
        store.reset();
        ServerCallTest::TearDown();
    }

    // The order ids (or purchase tokens) of the answers so far, in answer order.
    std::vector<std::string> creditedOrder() const {
        // Falls back to the purchase token when the order id is missing or empty: an answer with
        // orderId "" and purchaseToken "tok-1" is listed as "tok-1".
        std::vector<std::string> order;
        for (const pf::json::Value& answer : completed) {
            const pf::json::Value& data = answer.at("receipt");
            const std::string orderId = data.value("orderId", "");
            order.push_back(orderId.empty() ? data.value("purchaseToken", "") : orderId);
        }
        return order;
    }
    // Asks the server what it has booked for this player, so a test can compare the facade's
    // signals with the payments that were really credited.
    nlohmann::json payments() {
        return server->control("payments?playerId=" + login.playerId).at("payments");
    }

    Login login;
    // Shared with the facade: the test scripts reports through this pointer and reads back the
    // calls the facade made on the same object.
    std::shared_ptr<pf::ext::FakeInAppPurchase> store;
    std::unique_ptr<PurchaseFacade> facade;
    std::vector<pf::json::Value> completed;
    std::vector<std::string> performed;
    // Counts paymentFailed, which follows a payment that timed out or a receipt whose check
    // failed. Errors reported by the store itself are counted in storeErrors, and a user's cancel
    // in cancels.
    int paymentFailures = 0;
    int storeErrors = 0;
    int cancels = 0;
    pf::core::ConnectionSet connections;
};

// One run of store reports with the result expected from it. The credited list may be shorter than
// the number of reports, since a duplicate is dropped.
struct SequenceCase {
    const char* name;
    std::function<void(pf::ext::FakeInAppPurchase&)> reports;
    std::vector<std::string> credited;  // in answer order
    std::size_t payments;               // rows the server credited
};

class PurchaseFacadeSequenceTest : public PurchaseFacadeTest,
                                   public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(PurchaseFacadeSequenceTest, CreditsEachPurchaseOnceInTheQueueOrder) {
    const SequenceCase& c = GetParam();
    // The reports arrive in one go, before the event loop is pumped. The first payment is
    // therefore still under way when the others come in, which is what makes them queue.
    c.reports(*store);
    // Waiting for the answers alone is not enough, as the last payment must also have been wound
    // up before the queue and the finished list are compared.
    ASSERT_TRUE(
        pumpUntil([&] { return completed.size() >= c.credited.size() && !facade->isPaymentOngoing(); }));
    pumpFor(200);  // nothing more comes
    EXPECT_EQ(creditedOrder(), c.credited);
    EXPECT_EQ(payments().size(), c.payments);
    // A credited purchase has to be finished with the store once, or the store would offer it
    // again at the next restore. A dropped duplicate must not add a second finish.
    EXPECT_EQ(store->finished.size(), c.credited.size());
    EXPECT_EQ(facade->queuedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PurchaseFacadeSequenceTest,
    ::testing::Values(SequenceCase{.name = "queueTakenNewestFirst",
                                   .reports =
                                       [](pf::ext::FakeInAppPurchase& s) {
                                           // A finds nothing in progress and starts at once, while
                                           // B and C wait. The queue is taken from its newest end,
                                           // so C goes before B and the answers come as A, C, B.
                                           s.reportPurchase(record("A"));
                                           s.reportPurchase(record("B"));
                                           s.reportPurchase(record("C"));
                                       },
                                   .credited = {"A", "C", "B"},
                                   .payments = 3},
                      SequenceCase{
                          .name = "restoreOfThree",
                          .reports =
                              [](pf::ext::FakeInAppPurchase& s) {
                                  // One restore follows the same rule as single reports: P1
                                  // starts, P2 and P3 wait, and P3 is taken first.
                                  s.reportRestored(restored({record("P1"), record("P2"), record("P3")}));
                              },
                          .credited = {"P1", "P3", "P2"},
                          .payments = 3},
                      SequenceCase{.name = "duplicateDroppedByItsReceipt",
                                   .reports =
                                       [](pf::ext::FakeInAppPurchase& s) {
                                           // The restore brings the same record while the payment
                                           // for D is still in progress, so it must be recognised
                                           // against the running payment and not just against the
                                           // waiting ones.
                                           s.reportPurchase(record("D"));
                                           s.reportRestored(restored({record("D")}));
                                       },
                                   .credited = {"D"},
                                   .payments = 1},
                      SequenceCase{.name = "emptyOrderIdUsesThePurchaseToken",
                                   .reports =
                                       [](pf::ext::FakeInAppPurchase& s) {
                                           // The order id is present but empty, so it cannot
                                           // identify the purchase and the token has to.
                                           s.reportPurchase(record("", PL::ITEM_2, "tok-1"));
                                       },
                                   .credited = {"tok-1"},
                                   .payments = 1}),
    [](const ::testing::TestParamInfo<SequenceCase>& param) { return std::string(param.param.name); });

TEST_F(PurchaseFacadeTest, ProductReportTakesMicrosOrValueAndToleratesMissingFields) {
    const std::vector<ProductFacade> products = PurchaseFacade::readProducts(
        R"({"details": [{"productId": "a", "price_amount_micros": 1990000, "price_currency_code": "EUR", "price": "1,99 €"},
                        {"productId": "b", "value": 4.99, "price_currency_code": "USD", "price": "$4.99"},
                        {"productId": "c"}, 7]})");
    // Four entries give three products: the bare 7 is not an object and is skipped, while "c" is
    // kept although it has nothing but an id.
    ASSERT_EQ(products.size(), 3u);
    // The micros are millionths of a currency unit: 1990000 / 1000000 = 1.99.
    EXPECT_DOUBLE_EQ(products[0].price, 1.99);
    EXPECT_EQ(products[0].formattedPrice, "1,99 €");
    EXPECT_DOUBLE_EQ(products[1].price, 4.99);
    // NaN marks a price that was not reported and keeps it distinct from a price of zero.
    EXPECT_TRUE(std::isnan(products[2].price));
    EXPECT_EQ(products[2].formattedPrice, "");
}

TEST_F(PurchaseFacadeTest, AsksForTheTwelveProductsAndResendsAHeldList) {
    std::vector<std::vector<ProductFacade>> received;
    connections += PurchaseSignals::productsReceived.add(
        [&](const std::vector<ProductFacade>& products) { received.push_back(products); });
    facade->getProducts(nullptr);
    // One request covers the coin packages and the daily offers, with the packages first and the
    // offers at the end.
    ASSERT_EQ(store->requestedProducts.size(), 12u);
    EXPECT_EQ(store->requestedProducts.front(), PL::ITEM_1);
    EXPECT_EQ(store->requestedProducts.back(), DailyOfferList::OFFER_4);
    store->reportProducts(
        R"({"details": [{"productId": "com.velloran.velloranmobile.coinpackage1a", "value": 1.99,
                                           "price_currency_code": "USD", "price": "$1.99"}]})");
    // The list from the first report is still held, so this call signals productsReceived a second
    // time without asking the store again.
    facade->getProducts(nullptr);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(store->calls, (std::vector<std::string>{"init", "getProducts 12"}))
        << "the held list is sent again";
}

TEST_F(PurchaseFacadeTest, PriceAndCurrencyGoOnlyWithAReportedProduct) {
    // The report has to come before the purchases, because the facade takes price and currency
    // from it. It lists the first package and leaves out ITEM_2.
    store->reportProducts(
        R"({"details": [{"productId": "com.velloran.velloranmobile.coinpackage1a", "value": 1.99,
                                           "price_currency_code": "USD", "price": "$1.99"}]})");
    store->reportPurchase(record("priced", PL::ITEM_1));
    // Waiting for this answer before the next report fixes the order of completed, so index 0 is
    // the priced purchase and index 1 the unpriced one.
    ASSERT_TRUE(pumpUntil([&] { return completed.size() == 1; }));
    store->reportPurchase(record("unpriced", PL::ITEM_2));
    ASSERT_TRUE(pumpUntil([&] { return completed.size() == 2; }));
    // The price travels as text, so the answer echoes the string "1.99" and not a number.
    EXPECT_EQ(completed[0].at("price"), "1.99");
    EXPECT_EQ(completed[0].at("currency"), "USD");
    EXPECT_EQ(completed[1].at("price"), "") << "no price field was sent";
    EXPECT_EQ(completed[1].at("currency"), "");
    EXPECT_EQ(performed, (std::vector<std::string>{PL::ITEM_1, PL::ITEM_2}));
}

TEST_F(PurchaseFacadeTest, EachPaymentAnswerTellsTheSocialNetworkItsPriceProductCoinsAndCurrency) {
    auto network = std::make_shared<pf::ext::FakeSocialNetwork>();
    pf::ext::SocialNetwork::setInstance(network);
    // A shared_ptr built with a deleter runs it even for a null pointer. The instance is thus
    // reset when the test ends, also when a failed ASSERT returns early, and the fake does not
    // leak into later tests.
    const std::shared_ptr<void> restore(nullptr, [](void*) { pf::ext::SocialNetwork::setInstance(nullptr); });
    store->reportProducts(
        R"({"details": [{"productId": "com.velloran.velloranmobile.coinpackage1a", "value": 1.99,
                                           "price_currency_code": "USD", "price": "$1.99"}]})");
    store->reportPurchase(record("priced", PL::ITEM_1));
    ASSERT_TRUE(pumpUntil([&] { return completed.size() == 1; }));
    store->reportPurchase(record("unpriced", PL::ITEM_2));
    ASSERT_TRUE(pumpUntil([&] { return completed.size() == 2; }));
    ASSERT_EQ(network->purchases.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const pf::ext::SocialNetwork::Purchase& told = network->purchases[i];
        EXPECT_EQ(told.kind, "Coins");
        EXPECT_EQ(told.productId, completed[i].at("productId").get<std::string>());
        // The coins told to the network must equal the rise in balance in the server's answer,
        // here balance minus prevBalance.
        EXPECT_EQ(told.coins,
                  completed[i].at("balance").get<double>() - completed[i].at("prevBalance").get<double>());
        // Without this check the comparison above would also pass if both sides were zero.
        EXPECT_GT(told.coins, 0);
    }
    EXPECT_DOUBLE_EQ(network->purchases[0].price, 1.99) << "the price the answer echoes as text";
    EXPECT_EQ(network->purchases[0].currency, "USD");
    EXPECT_TRUE(std::isnan(network->purchases[1].price)) << "no price was sent";
    EXPECT_EQ(network->purchases[1].currency, "");
}

TEST_F(PurchaseFacadeTest, OngoingPurchaseHoldsBackUnforcedRestoresFor60Seconds) {
    // Starting a purchase marks it as ongoing, and the 60 seconds run from here on the frame
    // clock, which the test moves by hand.
    facade->makePurchase(PL::ITEM_1);
    facade->resolveUnfinishedPayments(false);
    // The last call is still the purchase, which shows that the unforced restore did not reach the
    // store.
    EXPECT_EQ(store->calls.back(), "purchase " + std::string(PL::ITEM_1));
    facade->resolveUnfinishedPayments(true);
    EXPECT_EQ(store->calls.back(), "restore") << "a forced restore always runs";
    store->calls.clear();
    pf::anim::FrameClock::main().advanceTime(59);
    facade->resolveUnfinishedPayments(false);
    EXPECT_TRUE(store->calls.empty());
    // 59 + 1.5 = 60.5 seconds, just past the limit, so the unforced restore now goes through
    // although the purchase was not completed.
    pf::anim::FrameClock::main().advanceTime(1.5);
    facade->resolveUnfinishedPayments(false);
    EXPECT_EQ(store->calls, std::vector<std::string>{"restore"});
}

TEST_F(PurchaseFacadeTest, TimedOutPaymentFailsAndTheNextRestoreOffersItAgain) {
    // Holds back the server's answer so that the payment is still open when the client's timeout
    // comes.
    server->delay("/payment", 3000, 1);
    facade->makePurchase(PL::ITEM_1);
    store->reportPurchase(record("slow"));
    ASSERT_TRUE(facade->isPaymentOngoing());
    // Moves the test clock past the timeout instead of waiting in real time. The failure is then
    // delivered by the pumping that follows.
    clock->advance(15000);
    ASSERT_TRUE(pumpUntil([&] { return paymentFailures == 1; }));
    EXPECT_FALSE(facade->isPurchaseOngoing());
    EXPECT_TRUE(store->finished.empty()) << "left unfinished for the next restore";
    store->calls.clear();
    // The failed payment has ended the purchase, so a restore that is not forced runs at once and
    // need not wait out the 60 seconds.
    facade->resolveUnfinishedPayments(false);
    EXPECT_EQ(store->calls, std::vector<std::string>{"restore"});
}

TEST_F(PurchaseFacadeTest, StoreErrorInitialisesAgainWithoutAdvancingTheQueue) {
    store->reportPurchase(record("first"));
    store->reportPurchase(record("second"));
    // The first purchase is being paid and does not count as queued, so two reports leave one in
    // the queue.
    ASSERT_EQ(facade->queuedCount(), 1u);
    store->calls.clear();
    // An error other than a cancel makes the facade initialise the store again and signal
    // purchaseFailed. The payment in progress belongs to the server call, so the waiting purchase
    // must stay where it is.
    store->reportPurchaseFailed("BILLING_UNAVAILABLE");
    EXPECT_EQ(store->calls, std::vector<std::string>{"init"});
    EXPECT_EQ(storeErrors, 1);
    EXPECT_EQ(facade->queuedCount(), 1u);
    // The store reports a cancel through the same failure path, and the code alone decides that it
    // is signalled as purchaseCanceled.
    store->reportPurchaseFailed(pf::ext::InAppPurchase::USER_CANCELED);
    EXPECT_EQ(cancels, 1);
    // Both purchases are still credited, so neither the error nor the cancel stopped the running
    // payment or lost the waiting one.
    ASSERT_TRUE(pumpUntil([&] { return completed.size() == 2; }));
}

TEST_F(PurchaseFacadeTest, NotInitialisedRefusesEverything) {
    auto fresh = std::make_shared<pf::ext::FakeInAppPurchase>();
    // This facade is made after the start-up signals of the fixture, and its store has not
    // reported itself initialised. Even the forced restore below is refused, and building the
    // facade makes no store call either.
    PurchaseFacade uninitialised(fresh);
    uninitialised.makePurchase(PL::ITEM_1);
    uninitialised.getProducts(nullptr);
    uninitialised.resolveUnfinishedPayments(true);
    EXPECT_TRUE(fresh->calls.empty());
}

TEST_F(PurchaseFacadeTest, AppStoreReceiptsAreVerifiedAtTheirEndpointAndAFailedCheckFailsThePurchase) {
    // The sandbox endpoint of this run answers nothing useful (404): a sandbox receipt's check fails.
    nlohmann::json raw = DeploymentSettings::current().raw();
    raw["store"]["receiptVerificationUrl"] = server->baseUrl();
    raw["store"]["receiptVerificationSandboxUrl"] = server->baseUrl() + "/nowhere";
    auto settings = DeploymentSettings::fromJson(raw.dump(), "test");
    ASSERT_TRUE(settings.ok()) << settings.error();
    DeploymentSettings::setCurrent(std::move(settings.value()));
    const auto appStore = [](const std::string& receipt) {
        return pf::json::stringify(
            pf::json::Value{{"productId", PL::ITEM_1}, {"receiptType", "AppStore"}, {"receipt", receipt}});
    };
    facade->makePurchase(PL::ITEM_1);
    // This receipt goes to the sandbox endpoint and the later one to the production endpoint. The
    // check comes before the payment, so when it fails there is a paymentFailed signal and no
    // answer in completed.
    store->reportPurchase(appStore("a Sandbox receipt"));
    ASSERT_TRUE(pumpUntil([&] { return paymentFailures == 1; }));
    EXPECT_FALSE(facade->isPurchaseOngoing()) << "a restore that is not forced may run again";
    EXPECT_TRUE(completed.empty());
    store->reportPurchase(appStore("a production receipt"));
    ASSERT_TRUE(pumpUntil([&] { return completed.size() == 1; })) << log->all();
    // The default of true makes the test fail when the answer has no success field, so a missing
    // field cannot pass for a refusal.
    EXPECT_FALSE(completed[0].value("success", true))
        << "the stand-in credits only the desktop store's receipts";
    EXPECT_TRUE(performed.empty()) << "no purchasePerformed for App Store purchases";
}

// Finishing a purchase takes the product id and an optional receipt text. Off iOS the parsed
// receipt is turned back into text and wrapped as signedData; on iOS the original receipt is
// passed on whole.
TEST(PurchaseFacadeFinish, FinishArgumentsFollowThePlatform) {
    const pf::json::Value answer = {{"productId", "p"},
                                    {"receipt", {{"orderId", "o"}}},
                                    {"originalReceipt", {{"signedData", "x"}, {"signature", "s"}}}};
    const auto android = PurchaseFacade::finishArguments(answer, false);
    EXPECT_EQ(android.first, "p");
    EXPECT_EQ(android.second, pf::json::stringify(pf::json::Value{{"signedData", R"({"orderId":"o"})"}}));
    const auto ios = PurchaseFacade::finishArguments(answer, true);
    EXPECT_EQ(ios.second, pf::json::stringify(answer.at("originalReceipt")));
    // Without a receipt in the answer the second argument is absent, not an empty string, so the
    // caller has to test it before use.
    const auto bare = PurchaseFacade::finishArguments(pf::json::Value{{"productId", "p"}}, false);
    EXPECT_FALSE(bare.second.has_value());
}

TEST(ReceiptBase64, BreaksLinesAfterEvery76Characters) {
    // 57 bytes encode to 57 / 3 * 4 = 76 characters, exactly one full line. The break follows even
    // though nothing comes after it, which gives 77.
    const std::string of57 = ReceiptBase64::Encode(std::string(57, 'a'));
    EXPECT_EQ(of57.size(), 77u);
    EXPECT_EQ(of57.back(), '\n');
    const std::string of58 = ReceiptBase64::Encode(std::string(58, 'a'));
    // The 58th byte starts a second line: 76 characters, one line break and 4 more make 81. The
    // short last line gets no break, and "YQ==" is the single leftover "a" with its padding.
    ASSERT_EQ(of58.size(), 81u);
    EXPECT_EQ(of58[76], '\n');
    EXPECT_EQ(of58.substr(77), "YQ==");
}

}  // namespace
}  // namespace velloran::test
