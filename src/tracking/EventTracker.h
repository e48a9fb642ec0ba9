#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/HubSignal.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/ext/Attribution.h"

namespace velloran {

class EnvironmentConfig;
class GameConfig;
class PurchaseResponse;

// The attribution and deep-link tracker. The static signals are dispatched by the main controller
// whatever tracker exists; the tracker, made once per run after the first game is on screen,
// turns them into attribution events when the server configuration switches attribution on
// ("adjust" in "features"), and starts the deep-link service's session when it switches deep
// links on ("branch"): the session's referring parameters become a gift, a game and a promotion
// code for the start-parameter rule, and the service's identity becomes the player's id.
//
// The session number never leaves the app: the session event and its remote log event carry the
// player id, the guest flag and the new-player flag only. The referring parameters are untrusted
// text, refused past MAX_PARAMS_LENGTH and read for their three text members only.
class EventTracker {
public:
    static constexpr std::size_t MAX_PARAMS_LENGTH = 16384;
    static constexpr std::size_t MAX_VALUE_LENGTH = 256;

    EventTracker(const EnvironmentConfig& environment, const GameConfig& gameConfig);
    ~EventTracker();
    EventTracker(const EventTracker&) = delete;
    EventTracker& operator=(const EventTracker&) = delete;

    // The event token of one of the tracked events ("PURCHASE_STARTED", ...), from the deployment
    // settings.
    static std::string eventToken(const std::string& event);
    // The attribution event of a failed purchase's reason; empty for a reason that sends nothing.
    static std::string failedPurchaseEvent(const std::string& reason);

    // The first launch argument of this run, when there was one.
    inline static std::optional<std::string> branchUrl;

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

    bool attributionStarted() const { return attributionStarted_; }

private:
    void startAttribution(const EnvironmentConfig& environment);
    void startDeepLinks(const EnvironmentConfig& environment);
    void onSessionStarted(const std::string& params);
    void setIdentity();
    void track(const std::string& event, const std::function<void(pf::ext::AttributionEvent&)>& fill = {});

    bool attributionStarted_ = false;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
