#pragma once

#include <string>
#include <vector>

#include "common/HubSignal.h"
#include "platform/json/Json.h"
#include "store/purchase/ProductFacade.h"

namespace velloran {

// The purchase facade's static hub. Listeners run in the order they were added: the coin store
// controller subscribes before it makes the facade, so its handler runs before the facade's own
// (which takes the next queued payment).
class PurchaseSignals {
public:
    template <class... Args>
    using Sig = HubSignal<PurchaseSignals, Args...>;

    // The store's products (the platform facade on a product report, and again on getProducts once
    // it holds a list; the local facade on getProducts).
    inline static Sig<const std::vector<ProductFacade>&> productsReceived;
    // A store purchase is about to be credited (product id).
    inline static Sig<const std::string&> purchasePerformed;
    // The game server answered a payment (the whole answer object).
    inline static Sig<const pf::json::Value&> purchaseCompleted;
    // Ask the store to report unfinished purchases again; force skips the ongoing-purchase check.
    inline static Sig<bool> resolvePayments;
    // The payment call failed; the store purchase stays unfinished.
    inline static Sig<> paymentFailed;
    inline static Sig<> purchaseCanceled;
    inline static Sig<> purchaseFailed;
    // The store could not be initialised: no prices will come.
    inline static Sig<> storeUnavailable;

    static void resetForTests() { HubRegistry<PurchaseSignals>::removeAllListeners(); }
};

// The reasons of SlotSignals::paymentFailed.
struct PaymentErrorReasons {
    static constexpr const char* VL_PAYMENT_FAILED = "VL_PAYMENT_FAILED";
    static constexpr const char* PROVIDER_PURCHASE_CANCELED = "PROVIDER_PURCHASE_CANCELED";
    static constexpr const char* PROVIDER_PURCHASE_ERROR = "PROVIDER_PURCHASE_ERROR";
};

}  // namespace velloran
