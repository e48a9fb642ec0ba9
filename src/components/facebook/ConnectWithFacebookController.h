#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/ext/SocialNetwork.h"

namespace pf::core {
class Timer;
}

namespace velloran {

class IAlert;

// The start-up side of moving a guest's balance to a social-network account. A connect from the
// dialog that the operating system cut short (the app ended while the social network's login
// screen was up) left the persisted pending-merge flag: the next start runs the login again, and
// the merge step then asks the server to merge before anyone logs in. The server moves the coins
// once; a refusal or a failure offers the two-button alert ("Guest" or "Facebook").
//
// The resumed login has ten seconds from the app's activation to answer; when the app is active
// already (the desktop: no activation may follow) the cancel timer starts at once, so start-up
// never waits for an event that does not come. The timer is started at most once per run.
//
// Created and owned by the boot graph for the whole run.
class ConnectWithFacebookController {
public:
    static constexpr int64_t CANCEL_DELAY_MS = 10000;
    static constexpr const char* FAILURE_TITLE = "Failed transfer your balance";
    static constexpr const char* FAILURE_TEXT =
        "We could not transfer the balance from your guest account to your facebook account.\n"
        "Click Facebook to continue with your facebook account or Guest to continue playing with your guest "
        "account";

    // The failure alert of both merge flows: "Guest" and "Facebook", in that order.
    static std::shared_ptr<IAlert> showMergeFailureAlert(std::function<void()> guest,
                                                         std::function<void()> facebook);

    // Computes the guest id: the device's platform prefix, "_" and its device id.
    ConnectWithFacebookController();
    ~ConnectWithFacebookController();
    ConnectWithFacebookController(const ConnectWithFacebookController&) = delete;
    ConnectWithFacebookController& operator=(const ConnectWithFacebookController&) = delete;

    // True when it resumed an interrupted login; else dispatches UpstartSignals::checkedMergedAccounts.
    bool checkIfMergeAccountIsOngoing();
    // Merges when the resumed login succeeded; ends with UpstartSignals::mergedAccounts.
    void mergeAccounts();

    const std::string& guestId() const { return guestId_; }
    bool isCancelTimerRunning() const;
    int cancelTimerStarts() const { return cancelTimerStarts_; }
    const std::shared_ptr<IAlert>& failureAlert() const { return failureAlert_; }

private:
    void startCancelTimer();
    void onLoginAnswer(const pf::ext::SocialNetwork::LoginResult& result);
    void onCancelled();
    void onMergeAnswer(const std::string& facebookId, bool merged);
    void showFailureAlert();

    std::string guestId_;
    std::unique_ptr<pf::core::Timer> cancelTimer_;
    int cancelTimerStarts_ = 0;
    bool mergeStepRan_ = false;
    std::shared_ptr<IAlert> failureAlert_;
    pf::core::ScopedConnection activation_;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
