#pragma once

#include <memory>
#include <string>

#include "common/HubSignal.h"

namespace velloran {

class PurchaseResponse;

// The attribution tracker's static signals, which the main controller dispatches whatever tracker
// exists: the tracker, made once the first game is on screen, turns them into attribution events.
class EventTracker {
public:
    template <class... Args>
    using Sig = HubSignal<EventTracker, Args...>;

    // price, currency, newPlayer: a store purchase was started.
    inline static Sig<double, const std::string&, bool> trackPurchaseSignal;
    // price, currency, newPlayer, the answer: a purchase was verified or restored.
    inline static Sig<double, const std::string&, bool, std::shared_ptr<PurchaseResponse>>
        trackPurchaseCompletedSignal;
    // reason: "PROVIDER_PURCHASE_CANCELED", "PROVIDER_PURCHASE_ERROR" or "VL_PAYMENT_FAILED".
    inline static Sig<const std::string&> trackFailedPurchaseSignal;
    // A player record arrived.
    inline static Sig<> updatePromoCodeSignal;
};

}  // namespace velloran
