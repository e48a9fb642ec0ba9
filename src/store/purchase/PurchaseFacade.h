#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/json/Json.h"
#include "platform/net/RequestHandle.h"
#include "store/purchase/IPurchaseFacade.h"
#include "store/purchase/ProductFacade.h"

namespace pf::ext {
class InAppPurchase;
}

namespace velloran {

class NetworkRequest;

// The platform facade: drives the store extension and has the game server credit each completed
// store purchase with one /payment call at a time. Purchases reported while a payment is in
// flight wait in a queue that is taken newest first once the slot is free; the store purchase is
// finished only after the server has answered, so a failed credit call is offered again by the
// next restore. An App Store receipt is first verified (its transaction id read back); every other
// receipt type is handled as Google Play's signed purchase data (the desktop store's among them).
//
// One object for the whole run (PurchaseFacadeFactory); it holds the extension it was made with.
class PurchaseFacade : public IPurchaseFacade {
public:
    // The billing public key handed to the store at every initialisation.
    static const char* const BILLING_PUBLIC_KEY;
    static constexpr double RESET_PURCHASE_DELAY_S = 60;
    // The largest verification answer read.
    static constexpr uint64_t MAX_VERIFICATION_BYTES = 1u << 20;

    explicit PurchaseFacade(std::shared_ptr<pf::ext::InAppPurchase> store);
    ~PurchaseFacade() override;

    void makePurchase(const std::string& productId) override;
    void getProducts(const std::shared_ptr<CoinMap>& coins) override;
    void resolveUnfinishedPayments(bool force) override;

    bool isInitialized() const { return initialized_; }
    bool isPurchaseOngoing() const { return purchaseIsOngoing_; }
    bool isPaymentOngoing() const { return paymentIsOngoing_; }
    std::size_t queuedCount() const { return queuedPurchases_.size(); }
    const std::vector<ProductFacade>& products() const { return products_; }
    const std::string& paymentServiceEndpoint() const { return paymentServiceEndpoint_; }

    // What finishes the store purchase of a payment answer: the product id and, on iOS, the JSON
    // text of the original receipt; elsewhere {"signedData": the JSON text of the answer's receipt}
    // (no receipt text when the answer has none).
    static std::pair<std::string, std::optional<std::string>> finishArguments(const pf::json::Value& answer,
                                                                              bool ios);
    // The products of a product report (JSON text), in report order.
    static std::vector<ProductFacade> readProducts(const std::string& report);

private:
    void initStore();
    void onInitialized();
    void onProducts(const std::string& report);
    void onPurchaseSucceeded(const std::string& recordText);
    void onPurchaseFailed(const std::string& text);
    void onRestored(const std::string& report);
    // The steps of a store purchase reported as succeeded (new, restored or taken from the queue).
    void handlePurchase(const pf::json::Value& record, bool announce);
    void verifyReceipt(const pf::json::Value& record);
    void onVerificationFailed(const std::string& why);
    void makePaymentRequest(const std::string& transactionId, const pf::json::Value& record);
    void onPaymentAnswer(const pf::json::Value& answer);
    void onPaymentFailure();
    void finishStorePurchase(const pf::json::Value& answer);
    void dropDuplicates(const pf::json::Value& answer);
    void takeNextQueued();
    void cancelResetTimer();

    std::shared_ptr<pf::ext::InAppPurchase> storeHeld_;
    pf::ext::InAppPurchase& store_;
    bool initialized_ = false;
    bool purchaseIsOngoing_ = false;
    bool paymentIsOngoing_ = false;
    std::vector<ProductFacade> products_;
    std::vector<pf::json::Value> queuedPurchases_;
    pf::anim::DelayedCall resetMakePurchaseDelayCall_;
    std::string paymentServiceEndpoint_;
    std::shared_ptr<NetworkRequest> payment_;
    std::vector<pf::net::RequestHandle> verifications_;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
