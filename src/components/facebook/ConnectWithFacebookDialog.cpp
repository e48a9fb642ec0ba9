/*
 * Runs a guest's connect while the app is up: show() fixes the bonus, connect() unloads the game
 * and starts the login, onLoginAnswer() fetches a token, and onToken() sends the merge and closes
 * the dialog. From there free functions carry on with copies of the two ids, because the dialog
 * may be destroyed before the server answers. The persisted flag set by connect() marks a login in
 * progress; the login's answer, the next app activation and destroy() each clear it, so it
 * survives only when the app ends in between.
 */
#include "components/facebook/ConnectWithFacebookDialog.h"

#include <cmath>
#include <memory>
#include <optional>

#include "common/ActionLogger.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/LogglyClient.h"
#include "common/SlotSignals.h"
#include "components/facebook/ConnectWithFacebookController.h"
#include "error/AlertPresenter.h"
#include "error/ErrorHandler.h"
#include "error/ErrorIds.h"
#include "main/Main.h"
#include "network/RequestLoader.h"
#include "network/requests/MergeAccountsRequest.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "theme/StyleNames.h"
#include "ui/ThemedButton.h"

namespace velloran {

namespace {

using pf::ext::SocialNetwork;

// Also called when the login reports success but no profile is there, so a call does not imply
// that result.success is false. A cancelled login takes the same path and is told apart in the log
// by userCancelled.
void reportLoginFailure(const SocialNetwork::LoginResult& result) {
    LogglyClient::getInstance()->send(
        "connectToFacebookFailed",
        pf::json::Value{{"error", result.error}, {"userCancelled", result.userCancelled}});
    ErrorHandler::getInstance()->handleError(false, false, ErrorIds::LOGIN_FB, "", 0, 0, "", result.error,
                                             nullptr);
}

// "Facebook" on the failure alert: a new login; on success the app switches to that account
// without moving the guest's coins.
void continueWithFacebook(const std::string& guestId) {
    ActionLogger::instance().logAction("continue with facebook - dialog");
    // Captures the id by value and no dialog, so it needs no liveness guard.
    SocialNetwork::instance().login({"email"}, [guestId](const SocialNetwork::LoginResult& result) {
        const std::optional<SocialNetwork::Profile> profile = SocialNetwork::instance().profile();
        if (!result.success || result.userCancelled || !profile) {
            reportLoginFailure(result);
            return;
        }
        const std::string facebookId = profile->userId;
        // The switch does not wait for this request: its answer is only written to the debug
        // console, and the signal below goes out regardless.
        RequestLoader::POST(
            ClientConfig::serverUrl + "/logSwitchedAccounts",
            [](const pf::json::Value&) { DebugConsole::getInstance().debug("logSwitchedAccounts answered"); },
            false, ErrorIds::NR_LOG_SWITCHED_ACCOUNTS,
            pf::json::Value{{"facebookId", facebookId}, {"guestId", guestId}});
        LogglyClient::getInstance()->send("switchedAccounts",
                                          pf::json::Value{{"guestId", guestId}, {"facebookId", facebookId}});
        // GameConfig::connectedWithFacebook is left as it is here, unlike in the merged branch of
        // onMergeAnswer().
        SlotSignals::connectedWithFacebook.dispatch(facebookId);
    });
}

// The merge's answer; the dialog is gone by then.
void onMergeAnswer(const std::string& facebookId, const std::string& guestId, bool merged) {
    if (merged) {
        // Set before the signal, so that whatever connectedWithFacebook triggers already finds it
        // true.
        GameConfig::getInstance().connectedWithFacebook = true;
        LogglyClient::getInstance()->send("mergedAccounts",
                                          pf::json::Value{{"guestId", guestId}, {"facebookId", facebookId}});
        SlotSignals::connectedWithFacebook.dispatch(facebookId);
        return;
    }
    SocialNetwork& social = SocialNetwork::instance();
    // Logged out before the alert is shown, so "Guest" has nothing left to undo and "Facebook" has
    // to start a new login.
    if (social.profile()) social.logout();
    ConnectWithFacebookController::showMergeFailureAlert(
        [] {
            ActionLogger::instance().logAction("back to guest - dialog");
            SlotSignals::loadCurrentGame.dispatch();
        },
        [guestId] { continueWithFacebook(guestId); });
}

}  // namespace

double ConnectWithFacebookDialog::getConnectWithFacebookBonus(double segment) {
    // NaN needs its own test: each comparison with it is false, so it would otherwise fall through
    // to the last line and give 50000. The later tests rely on the earlier ones for their lower
    // bound: 8.5 fails the test for 6, passes the one for 9 and gives 10000, while 20.9 passes
    // none and gives 50000.
    if (std::isnan(segment) || segment < 0 || segment >= 21) return 10000;
    if (segment < 6) return 4000;
    if (segment < 9) return 10000;
    if (segment < 12) return 20000;
    if (segment < 15) return 30000;
    if (segment < 18) return 40000;
    return 50000;
}

// The cast drops any fraction and keeps the text whole: std::to_string on the double itself would
// give "4000.000000" instead of "4000".
std::string ConnectWithFacebookDialog::descriptionFor(double bonus) {
    return "When connecting to facebook your coins will be moved to your facebook account. You will also "
           "receive "
           "a bonus of " +
           std::to_string(static_cast<long long>(bonus)) + " coins.";
}

ConnectWithFacebookDialog::ConnectWithFacebookDialog() : ActionDialogBase(true, TITLE) {
    setName("ConnectWithFacebookDialog");
    // The inherited styles and the label are removed, so the button's look comes from
    // FB_CONNECT_BUTTON alone.
    button_->styleNameList().clear();
    button_->styleNameList().add(StyleNames::FB_CONNECT_BUTTON);
    button_->setLabel("");
    trigger_ = button_->onTriggered.add(guard().whileAlive([this] { connect(); }));
}

void ConnectWithFacebookDialog::show() {
    const std::shared_ptr<Player>& player = ClientConfig::player;
    // Without a player the segment is NaN, which gives the default of 10000. The result is stored
    // in GameConfig because the reward dialog reads it from there later.
    const double bonus = getConnectWithFacebookBonus(player ? player->userCategory : NAN);
    GameConfig::getInstance().connectedWithFacebookBonus = bonus;
    DebugConsole::getInstance().debug("ConnectWithFacebookDialog: bonus " +
                                      std::to_string(static_cast<long long>(bonus)));
    setDescription(descriptionFor(bonus));
    ActionDialogBase::show();
}

void ConnectWithFacebookDialog::connect() {
    ActionLogger::instance().logAction("connect with facebook");
    // Must be set before the login starts: if the app ends while the login screen is up, this
    // value is what tells the next start to resume.
    UserPreferences::getInstance().mergeAccounts(true);
    // The slot machine goes while the social network's screen is up.
    SlotSignals::unloadCurrentGame.dispatch();
    // An activation means the app outlived the login screen, so there is nothing to resume at the
    // next start. The slot captures nothing and stays valid without the dialog.
    connections_ +=
        SlotSignals::appActivated.addOnce([] { UserPreferences::getInstance().mergeAccounts(false); });
    SocialNetwork::instance().login(
        {"email"},
        guard().whileAlive([this](const SocialNetwork::LoginResult& result) { onLoginAnswer(result); }));
}

void ConnectWithFacebookDialog::onLoginAnswer(const SocialNetwork::LoginResult& result) {
    // Cleared whatever the result is, since an answered login is no longer interrupted. After a
    // failure the dialog stays open for another try, with the game still unloaded until destroy().
    UserPreferences::getInstance().mergeAccounts(false);
    if (!result.success || !SocialNetwork::instance().profile()) {
        reportLoginFailure(result);
        return;
    }
    // Without a token nothing more happens: the dialog stays open.
    Main::getTokenForBusiness(
        guard().whileAlive([this](const std::string& token) { onToken(token); }), [](const std::string&) {
            DebugConsole::getInstance().warn("no business token: the merge is not asked for");
        });
}

void ConnectWithFacebookDialog::onToken(const std::string& token) {
    const std::optional<SocialNetwork::Profile> profile = SocialNetwork::instance().profile();
    const std::shared_ptr<Player>& player = ClientConfig::player;
    // Checked again because the token arrives later. Returning here leaves the dialog open and
    // sends nothing.
    if (!profile || !player || !player->extId()) {
        DebugConsole::getInstance().warn("no profile or guest id: the merge is not asked for");
        return;
    }
    const std::string facebookId = profile->userId;
    const std::string guestId = *player->extId();
    auto request = std::make_shared<MergeAccountsRequest>(ClientConfig::serverUrl);
    // The request keeps itself alive until it has answered; the connection goes with it.
    request->completed.add([facebookId, guestId](const pf::json::Value& answer) {
        onMergeAnswer(facebookId, guestId, MergeAccountsRequest::isMerged(answer));
    });
    // A network error is passed on as "not merged", so it ends in the same logout and alert as a
    // refusal by the server.
    request->load(facebookId, guestId, token,
                  [facebookId, guestId](const NetworkError&) { onMergeAnswer(facebookId, guestId, false); });
    closeDialog();
}

void ConnectWithFacebookDialog::destroy() {
    // Needed when the dialog is closed while a login is pending: the activation slot that would
    // clear the flag is removed just below, and a flag left set would make the next start resume
    // the login.
    UserPreferences::getInstance().mergeAccounts(false);
    trigger_.disconnect();
    connections_.disconnectAll();
    // The game is built again when the game layer is empty.
    SlotSignals::loadCurrentGame.dispatch();
    ActionDialogBase::destroy();
}

}  // namespace velloran
