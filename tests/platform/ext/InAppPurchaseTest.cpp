/*
 * Runs the desktop store through purchases, product reports, restores and teardown on a manual
 * clock. The store's four signals append to vectors in the fixture, and the tests read these after
 * pass() has let the waiting reports out. A purchase stays unfinished until finishPurchase is
 * handed the signed data of its order, and restoreTransactions reports what is left. The last test
 * stands apart from the store and checks HMAC-SHA256 against a known vector, since the receipt
 * check computes its expected signature with that same function.
 */
#include "platform/ext/InAppPurchase.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codec/Base64.h"
#include "platform/codec/Hmac.h"
#include "platform/core/Clock.h"
#include "platform/json/Json.h"

namespace pf::ext {
namespace {

class DesktopStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<core::ManualClock>();
        // Set before the store is made, so that what the store schedules lands on the clock that
        // pass() drives.
        core::Clock::setRuntime(clock);
        store = std::make_unique<DesktopInAppPurchase>(
            "dev-key", std::map<std::string, DesktopInAppPurchase::Price>{
                           {"p1", {.value = 1.99, .currency = "USD", .text = "$1.99"}}});
        store->purchaseSucceeded.add([this](const std::string& record) { succeeded.push_back(record); });
        store->purchaseFailed.add([this](const std::string& text) { failed.push_back(text); });
        store->purchasesRestored.add([this](const std::string& report) { restored.push_back(report); });
        store->productsReceived.add([this](const std::string& report) { products.push_back(report); });
    }
    void TearDown() override {
        // The store goes while the manual clock is still the runtime clock; clearing the runtime
        // afterwards keeps this clock out of later tests.
        store.reset();
        core::Clock::setRuntime(nullptr);
    }
    // Advancing by 0 moves no time, but it runs what is already due, and a store report is due at
    // once.
    void pass() { clock->advance(0); }

    std::shared_ptr<core::ManualClock> clock;
    std::unique_ptr<DesktopInAppPurchase> store;
    std::vector<std::string> succeeded, failed, restored, products;
};

TEST_F(DesktopStoreTest, ApprovesAtOnceButReportsOnTheNextPass) {
    store->purchase("p1");
    EXPECT_TRUE(succeeded.empty()) << "never within the call";
    pass();
    ASSERT_EQ(succeeded.size(), 1u);
    const json::Value record = json::parseOrDiscarded(succeeded[0]);
    EXPECT_EQ(record["productId"], "p1");
    EXPECT_EQ(record["receiptType"], DesktopInAppPurchase::RECEIPT_TYPE);
    // Kept as the exact text, because the signature covers these characters and not the parsed
    // JSON.
    const std::string data = record["receipt"]["signedData"].get<std::string>();
    EXPECT_EQ(codec::Base64::decode(record["receipt"]["signature"].get<std::string>()).value(),
              codec::Hmac::sha256("dev-key", data))
        << "signed with the development key";
    EXPECT_NE(json::parseOrDiscarded(data)["orderId"].get<std::string>(), "");
}

TEST_F(DesktopStoreTest, KeepsAPurchaseUnfinishedUntilItsOrderIsFinished) {
    store->purchase("p1");
    store->purchase("p1");
    pass();
    ASSERT_EQ(succeeded.size(), 2u);
    EXPECT_NE(succeeded[0], succeeded[1]) << "every purchase has an order id of its own";
    const json::Value first = json::parseOrDiscarded(succeeded[0]);
    // Only signedData is handed over, without the signature. It names the first order, so of two
    // purchases of the same product one is left.
    store->finishPurchase("p1", json::stringify(json::Value{{"signedData", first["receipt"]["signedData"]}}));
    EXPECT_EQ(store->unfinishedCount(), 1u);
    store->restoreTransactions();
    pass();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(json::parseOrDiscarded(restored[0])["purchases"].size(), 1u);
    store->finishPurchase("p1", std::nullopt);
    EXPECT_EQ(store->unfinishedCount(), 1u) << "no receipt names no order";
}

TEST_F(DesktopStoreTest, AnUnknownProductFailsAndTheProductReportHoldsTheKnownOnes) {
    store->purchase("nope");
    store->getProducts({"p1", "nope"}, {});
    pass();
    // A single failure, from purchase(): getProducts leaves the unknown id out of its report and
    // does not fail over it.
    EXPECT_EQ(failed, std::vector<std::string>{DesktopInAppPurchase::ITEM_UNAVAILABLE});
    ASSERT_EQ(products.size(), 1u);
    const json::Value details = json::parseOrDiscarded(products[0])["details"];
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0]["price"], "$1.99");
    EXPECT_EQ(details[0]["value"], 1.99);
}

TEST_F(DesktopStoreTest, NothingReportsAfterTheStoreIsGone) {
    store->purchase("p1");
    // The report of the purchase is still waiting on the clock here, so the pass must not reach
    // the destroyed store.
    store.reset();
    pass();
    EXPECT_TRUE(succeeded.empty());
}

TEST(Hmac, MatchesTheKnownSha256Vector) {
    // RFC 4231, test case 2.
    EXPECT_EQ(codec::Base64::encode(codec::Hmac::sha256("Jefe", "what do ya want for nothing?")),
              "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
    EXPECT_TRUE(codec::Hmac::equalInConstantTime("abc", "abc"));
    EXPECT_FALSE(codec::Hmac::equalInConstantTime("abc", "abd"));
    // A matching prefix of another length must not count as equal.
    EXPECT_FALSE(codec::Hmac::equalInConstantTime("abc", "ab"));
}

}  // namespace
}  // namespace pf::ext
