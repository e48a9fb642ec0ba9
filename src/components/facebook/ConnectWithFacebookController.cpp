/*
 * Finishes at start-up a connect that was cut short, in two steps that run in order. The check
 * step reads the persisted flag and, when a login has to be resumed, lets the login's answer race
 * a cancel timer; the outcome is left in ClientConfig::mergeAccounts. The merge step reads that
 * value, fetches a token and sends the request, and it ends in the mergedAccounts signal, either
 * directly or after a button on the failure alert. Callbacks handed to services go through guard_,
 * while most signal slots are kept in connections_.
 */
#include "components/facebook/ConnectWithFacebookController.h"

#include <utility>

#include "ane/velloranutils/VelloranUtils.h"
#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/LogglyClient.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "error/AlertPresenter.h"
#include "main/Main.h"
#include "network/requests/MergeAccountsRequest.h"
#include "platform/core/Timer.h"
#include "platform/runtime/Runtime.h"
#include "preferences/UserPreferences.h"

namespace velloran {

using pf::ext::SocialNetwork;

ConnectWithFacebookController::ConnectWithFacebookController()
    : guestId_(VelloranUtils::getInstance()->getGuestId()) {}

ConnectWithFacebookController::~ConnectWithFacebookController() {
    // Slots in connections_ capture this without a guard, so both calls are needed: one silences
    // the guarded callbacks, the other removes the slots.
    guard_.revoke();
    connections_.disconnectAll();
}

std::shared_ptr<IAlert> ConnectWithFacebookController::showMergeFailureAlert(std::function<void()> guest,
                                                                             std::function<void()> facebook) {
    return AlertPresenter::current().show(AlertSpec{
        .title = FAILURE_TITLE,
        .text = FAILURE_TEXT,
        .buttons = {AlertButton{.label = "Guest", .action = std::move(guest)},
                    AlertButton{.label = "Facebook", .action = std::move(facebook)}},
    });
}

bool ConnectWithFacebookController::checkIfMergeAccountIsOngoing() {
    UserPreferences& preferences = UserPreferences::getInstance();
    const bool pending = preferences.mergeAccounts();
    // Cleared before the login is tried, so an interrupted connect is resumed at one start only:
    // if this run is cut short too, the next start finds false.
    preferences.mergeAccounts(false);
    SocialNetwork& social = SocialNetwork::instance();
    if (!pending || social.profile()) {
        UpstartSignals::checkedMergedAccounts.dispatch();
        return false;
    }
    DebugConsole::getInstance().debug("resuming the social login of an interrupted connect");
    // The timer or its activation slot is set up before login() is called, so an answer that comes
    // at once already finds something to stop.
    if (pf::runtime::Runtime::instance().isActive()) {
        startCancelTimer();
    } else {
        activation_ = SlotSignals::appActivated.addOnce([this] { startCancelTimer(); });
    }
    social.login({"email"}, guard_.whileAlive(
                                [this](const SocialNetwork::LoginResult& result) { onLoginAnswer(result); }));
    return true;
}

void ConnectWithFacebookController::startCancelTimer() {
    activation_.disconnect();
    // Tests the pointer, which is never reset, and not whether the timer is running: a timer that
    // has fired or was stopped still blocks a second start.
    if (cancelTimer_) return;
    ++cancelTimerStarts_;
    cancelTimer_ = std::make_unique<pf::core::Timer>(CANCEL_DELAY_MS, 1);
    connections_ += cancelTimer_->onTimer.add([this] { onCancelled(); });
    cancelTimer_->start();
}

bool ConnectWithFacebookController::isCancelTimerRunning() const {
    return cancelTimer_ && cancelTimer_->running();
}

// Success and failure both let start-up go on; only the flag differs. Example: the timer fires
// after 10 s, the merge step runs, and the login succeeds at 12 s. mergeStepRan_ is then true, so
// the flag stays false.
void ConnectWithFacebookController::onLoginAnswer(const SocialNetwork::LoginResult& result) {
    if (cancelTimer_) cancelTimer_->stop();
    // An activation that comes after the answer must not start the timer any more.
    activation_.disconnect();
    // The flag counts only while the merge step is still to come.
    if (result.success && SocialNetwork::instance().profile() && !mergeStepRan_)
        ClientConfig::mergeAccounts = true;
    UpstartSignals::checkedMergedAccounts.dispatch();
}

// Does not abort the login: its answer can still reach onLoginAnswer() and set the flag again if
// the merge step has not run by then.
void ConnectWithFacebookController::onCancelled() {
    DebugConsole::getInstance().warn(
        "the resumed social login did not answer in time: starting without a merge");
    ClientConfig::mergeAccounts = false;
    UpstartSignals::checkedMergedAccounts.dispatch();
}

void ConnectWithFacebookController::mergeAccounts() {
    // Set before the early return as well, so a late login answer cannot set the flag once this
    // step has passed.
    mergeStepRan_ = true;
    if (!ClientConfig::mergeAccounts) {
        UpstartSignals::mergedAccounts.dispatch();
        return;
    }
    Main::getTokenForBusiness(guard_.whileAlive([this](const std::string& token) {
        // Read again here because the token arrives later and the profile may be gone by then.
        const std::optional<SocialNetwork::Profile> profile = SocialNetwork::instance().profile();
        if (!profile) {
            showFailureAlert();
            return;
        }
        const std::string facebookId = profile->userId;
        auto request = std::make_shared<MergeAccountsRequest>(ClientConfig::serverUrl);
        connections_ += request->completed.add([this, facebookId](const pf::json::Value& answer) {
            onMergeAnswer(facebookId, MergeAccountsRequest::isMerged(answer));
        });
        request->load(facebookId, guestId_, token, guard_.whileAlive([this, facebookId](const NetworkError&) {
            onMergeAnswer(facebookId, false);
        }));
    }),
                              guard_.whileAlive([this](const std::string&) { showFailureAlert(); }));
    // Cleared once the token is asked for, without waiting for the outcome, so a repeated call
    // goes straight to the signal and sends no second request.
    ClientConfig::mergeAccounts = false;
}

void ConnectWithFacebookController::onMergeAnswer(const std::string& facebookId, bool merged) {
    if (!merged) {
        showFailureAlert();
        return;
    }
    LogglyClient::getInstance()->send("mergedAccounts",
                                      pf::json::Value{{"guestId", guestId_}, {"facebookId", facebookId}});
    // Set before the signal, so that listeners of mergedAccounts already see the new state.
    GameConfig::getInstance().connectedWithFacebook = true;
    UpstartSignals::mergedAccounts.dispatch();
}

void ConnectWithFacebookController::showFailureAlert() {
    // Both buttons end in mergedAccounts, so a failed merge holds start-up only until the player
    // chooses. "Guest" logs the social network out first; "Facebook" keeps the login. The alert
    // pointer is reset before the signal, so failureAlert() is null for its listeners.
    failureAlert_ =
        showMergeFailureAlert(guard_.whileAlive([this] {
            ActionLogger::instance().logAction("back to guest - upstart");
            SocialNetwork& social = SocialNetwork::instance();
            if (social.profile()) social.logout();
            failureAlert_.reset();
            UpstartSignals::mergedAccounts.dispatch();
        }),
                              guard_.whileAlive([this] {
                                  ActionLogger::instance().logAction("continue with facebook - upstart");
                                  failureAlert_.reset();
                                  UpstartSignals::mergedAccounts.dispatch();
                              }));
}

}  // namespace velloran
