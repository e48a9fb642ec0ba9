#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"

namespace pf::ext {

// The platform store's in-app purchase extension as the app uses it: initialise with the billing
// public key, ask for the details of products, purchase one, restore unfinished purchases, and
// finish (consume) a purchase once the game server has credited it. Every answer comes later, as
// one of the six reports below, on the app's one thread.
//
// Report data is JSON text:
// - purchaseSucceeded: one purchase record {"productId", "receiptType", "receipt"}; a record whose
//   receiptType is not "AppStore" carries a receipt object {"signedData": JSON text with
//   "orderId" and "purchaseToken", "signature": text};
// - purchaseFailed: a text, "RESULT_USER_CANCELED" when the user cancelled;
// - purchasesRestored: {"purchases": [purchase records]};
// - productsReceived: {"details": [{"productId", "price_amount_micros" or "value",
//   "price_currency_code", "price"}]}.
//
// One process-wide instance, none unless installed: a build without a store has no extension.
class InAppPurchase {
public:
    static constexpr const char* USER_CANCELED = "RESULT_USER_CANCELED";

    virtual ~InAppPurchase() = default;

    virtual void init(const std::string& publicKey) = 0;
    virtual void getProducts(const std::vector<std::string>& productIds,
                             const std::vector<std::string>& subscriptionIds) = 0;
    virtual void purchase(const std::string& productId) = 0;
    virtual void restoreTransactions() = 0;
    // Closes the store transaction of that product; the receipt names it where the store needs it.
    virtual void finishPurchase(const std::string& productId, const std::optional<std::string>& receipt) = 0;

    pf::core::Signal<> initialized;
    pf::core::Signal<const std::string&> initFailed;
    pf::core::Signal<const std::string&> purchaseSucceeded;
    pf::core::Signal<const std::string&> purchaseFailed;
    pf::core::Signal<const std::string&> purchasesRestored;
    pf::core::Signal<const std::string&> productsReceived;

    // Null when no store is installed.
    static std::shared_ptr<InAppPurchase> instance();
    // Null uninstalls.
    static void setInstance(std::shared_ptr<InAppPurchase> store);
};

// The desktop build's store: it approves a purchase of any product of its price list at once and
// signs the purchase data with HMAC-SHA256 under a development key, which the stand-in server
// checks. Purchases stay unfinished (and are reported again by a restore) until finishPurchase
// names their order id. Reports arrive on the next pass of the runtime clock, never within the
// call that caused them. Unfinished purchases are kept for the run only.
class DesktopInAppPurchase : public InAppPurchase {
public:
    struct Price {
        double value = 0;
        std::string currency;
        std::string text;
    };
    static constexpr const char* RECEIPT_TYPE = "Desktop";
    static constexpr const char* ITEM_UNAVAILABLE = "ITEM_UNAVAILABLE";

    DesktopInAppPurchase(std::string signingKey, std::map<std::string, Price> priceList);
    ~DesktopInAppPurchase() override;

    void init(const std::string& publicKey) override;
    void getProducts(const std::vector<std::string>& productIds,
                     const std::vector<std::string>& subscriptionIds) override;
    void purchase(const std::string& productId) override;
    void restoreTransactions() override;
    void finishPurchase(const std::string& productId, const std::optional<std::string>& receipt) override;

    // The purchase record of a signed purchase (JSON text); public for the tests of the signature.
    static std::string purchaseRecord(const std::string& signingKey, const std::string& productId,
                                      const std::string& orderId, int64_t purchaseTimeMs);
    std::size_t unfinishedCount() const { return unfinished_.size(); }

private:
    template <class F>
    void later(F fn);

    std::string signingKey_;
    std::map<std::string, Price> priceList_;
    std::vector<std::pair<std::string, std::string>> unfinished_;  // order id, purchase record
    uint64_t orderCounter_ = 0;
    std::string orderPrefix_;
    std::vector<pf::core::TimerHandle> pending_;
    pf::core::LivenessGuard guard_;
};

// Scriptable stand-in for tests: every operation is written to `calls` and answers nothing; the
// test sends the reports it wants with the report functions, in any order.
class FakeInAppPurchase : public InAppPurchase {
public:
    void init(const std::string& publicKey) override;
    void getProducts(const std::vector<std::string>& productIds,
                     const std::vector<std::string>& subscriptionIds) override;
    void purchase(const std::string& productId) override;
    void restoreTransactions() override;
    void finishPurchase(const std::string& productId, const std::optional<std::string>& receipt) override;

    void reportInitialized() { initialized.dispatch(); }
    void reportInitFailed(const std::string& why = "unavailable") { initFailed.dispatch(why); }
    void reportPurchase(const std::string& record) { purchaseSucceeded.dispatch(record); }
    void reportPurchaseFailed(const std::string& text) { purchaseFailed.dispatch(text); }
    void reportRestored(const std::string& purchases) { purchasesRestored.dispatch(purchases); }
    void reportProducts(const std::string& details) { productsReceived.dispatch(details); }

    // "init <key>", "getProducts <n ids>", "purchase <id>", "restore", "finish <id>".
    std::vector<std::string> calls;
    std::vector<std::string> requestedProducts;
    std::vector<std::pair<std::string, std::optional<std::string>>> finished;
    std::string publicKey;
};

}  // namespace pf::ext
