// The login half of Main: the social SDK's answer, guest and social login, the player record,
// promotion codes, the in-place reload and the final stop.
#include <algorithm>
#include <utility>

#include "ane/velloranutils/VelloranUtils.h"
#include "asset/UIAssetsFactory.h"
#include "boot/Upstart.h"
#include "common/BalanceUpdateCause.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/GameConfig.h"
#include "common/LogglyClient.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/facebook/LoginWithFacebookDialog.h"
#include "components/loadscreen/Loader.h"
#include "components/ui/UI.h"
#include "environmentconfig/EnvironmentConfig.h"
#include "environmentconfig/EnvironmentConfigRequest.h"
#include "error/ErrorHandler.h"
#include "error/ErrorIds.h"
#include "main/Main.h"
#include "network/RequestLoader.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/core/Clock.h"
#include "platform/runtime/Runtime.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "store/CoinController.h"
#include "tracking/DeepLinkParser.h"
#include "tracking/EventTracker.h"

namespace velloran {

namespace {

using pf::ext::SocialNetwork;

double nowMs() {
    return static_cast<double>(pf::core::Clock::runtime().nowMs());
}

bool lists(const std::vector<std::string>& permissions, const std::string& name) {
    return std::find(permissions.begin(), permissions.end(), name) != permissions.end();
}

// The comma goes in front of every name but the first, so "email" and "user_friends" give
// "email,user_friends"; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& permissions) {
    std::string text;
    for (const std::string& permission : permissions) {
        text += (text.empty() ? "" : ",") + permission;
    }
    return text;
}

}  // namespace

std::string Main::guestId() const {
    return deviceUtils_->getGuestId();
}

// The start of every login, also taken again by a reload and by the retry after a failed social
// login. Completion is announced without waiting for the deferred link, so the start parameters
// may still change, or never be set, while the login is already running.
void Main::initFacebook() {
    DebugConsole::getInstance().debug("initFacebook");
    startTime_ = nowMs();
    SocialNetwork::instance().fetchDeferredAppLink(
        guard_.whileAlive([this](const std::optional<std::string>& url) {
            if (!url) return;
            DebugConsole::getInstance().debug("onDeferredFromStore: " + *url);
            logglyClient->send("onDeferredFromStore", pf::json::Value{{"url", *url}});
            Upstart::setStartParameters(DeepLinkParser::parse(*url).toStartParameters());
        }));
    UpstartSignals::initFacebookComplete.dispatch();
}

// Picks one of three ways in. Without a social profile the player enters as a guest; with a
// profile whose token shows the email question answered, the existing login is reused; otherwise
// the old login is dropped and a new one asks for the email permission.
void Main::login() {
    SocialNetwork& social = SocialNetwork::instance();
    if (!social.profile()) {
        loginAsGuest();
        return;
    }
    const std::optional<SocialNetwork::AccessToken> token = social.accessToken();
    bool emailAnswered = false;
    // Either list may be absent. The question then counts as unanswered and the player logs in
    // anew.
    if (token && token->grantedPermissions && token->declinedPermissions) {
        DebugConsole::getInstance().debug("granted permissions: " + joined(*token->grantedPermissions));
        DebugConsole::getInstance().debug("declined permissions: " + joined(*token->declinedPermissions));
        // A declined email counts as answered too: a player who refused it is not sent through the
        // login again for the same question.
        emailAnswered =
            lists(*token->grantedPermissions, "email") || lists(*token->declinedPermissions, "email");
    }
    if (emailAnswered) {
        // No login ran here, so a successful result is made up to send the existing login down the
        // same path as a new one.
        facebookLoginAnswer({.success = true, .userCancelled = false, .error = ""});
        return;
    }
    social.logout();
    social.login({"email"}, guard_.whileAlive([this](const SocialNetwork::LoginResult& result) {
        facebookLoginAnswer(result);
    }));
}

// The guest path needs no token and no answer from the social network: the device's guest id
// serves as the player id.
void Main::loginAsGuest() {
    DebugConsole::getInstance().debug("loginAsGuest()");
    ClientConfig::guest = true;
    SlotSignals::showLoader.dispatch();
    logglyClient->send("loginAsGuest", pf::json::Value{{"loadTime", loadTime()}});
    playerIdKnown(guestId(), std::nullopt);
}

// Asks for the business token first and judges the login result only once that token has come. If
// the token request is rejected, the login fails with that answer's text, whatever the result
// said.
void Main::facebookLoginAnswer(const SocialNetwork::LoginResult& result) {
    if (stopped_) return;
    getTokenForBusiness(
        guard_.whileAlive([this, result](const std::string& token) {
            ClientConfig::guest = false;
            SlotSignals::showLoader.dispatch();
            const double time = loadTime();
            startTime_ = nowMs();
            const std::optional<SocialNetwork::Profile> profile = SocialNetwork::instance().profile();
            // Success alone is not enough, because the player id comes from the profile. A
            // successful result without a profile is treated as a failed login.
            if (result.success && profile) {
                logglyClient->send("loggedInToFacebook", pf::json::Value{{"loadTime", time}});
                playerIdKnown(profile->userId, token);
                return;
            }
            logglyClient->send(
                "loggedInToFacebookFailed",
                pf::json::Value{
                    {"loadTime", time}, {"error", result.error}, {"userCancelled", result.userCancelled}});
            facebookLoginFailed(result.error);
        }),
        guard_.whileAlive([this](const std::string& answer) { facebookLoginFailed(answer); }));
}

void Main::facebookLoginFailed(const std::string& errorText) {
    DebugConsole::getInstance().error("Failed logging in to Facebook");
    // The callback handed over begins again at initFacebook, so a retry goes through the whole
    // login and chooses its way in afresh.
    errorHandler_->handleError(true, false, ErrorIds::LOGIN_FB, "", 0, 0, "", errorText,
                               guard_.whileAlive([this] { initFacebook(); }));
}

// Each answer ends in exactly one of the two callbacks. A body that does not parse, carries an
// error or lacks a text token is rejected with the raw body; a request that fails is rejected with
// its error text.
void Main::getTokenForBusiness(std::function<void(const std::string& token)> resolved,
                               std::function<void(const std::string& answer)> rejected) {
    SocialNetwork::instance().graphRequest(
        "/me", {{"fields", "token_for_business"}},
        [resolved, rejected](const std::string& body) {
            const pf::json::Value answer = pf::json::parseOrDiscarded(body);
            const auto token = answer.is_object() ? answer.find("token_for_business") : answer.end();
            // The order of the tests matters: the token is looked into only after it is known to
            // have been found in an object.
            if (!answer.is_object() || answer.contains("error") || token == answer.end() ||
                !token->is_string()) {
                rejected(body);
                return;
            }
            resolved(token->get<std::string>());
        },
        [rejected](const std::string& error) { rejected(error); });
}

// Guest and social login meet here. The player gets the id and token before loginComplete is
// announced and the configuration is loaded, so whatever follows finds the player identified.
void Main::playerIdKnown(const std::string& id, std::optional<std::string> token) {
    player->init(id, "", "", pf::json::Value::object(), std::move(token));
    UpstartSignals::loginComplete.dispatch();
    DebugConsole::getInstance().debug("loadConfig");
    GameConfig::getInstance().load();
}

void Main::loadPlayer() {
    if (stopped_) return;
    logglyClient->send("configLoaded");
    // One listener however often the record is asked for (a forced social login asks again).
    playerDataConnection_.disconnect();
    // Connected before the load is asked for, so that even an answer dispatched at once finds its
    // listener.
    playerDataConnection_ = SlotSignals::playerData.add([this] { playerDataLoaded(); });
    auto textOrNull = [](const std::optional<std::string>& text) {
        return text ? pf::json::Value(*text) : pf::json::Value(nullptr);
    };
    player->load(pf::json::Value{{"device", textOrNull(deviceUtils_->getDevice())},
                                 {"deviceId", textOrNull(deviceUtils_->getDeviceId())},
                                 {"advertisingId", textOrNull(deviceUtils_->getAdvertisingId())},
                                 {"advertisingEnabled", deviceUtils_->isAdvertisingEnabled()}});
}

// Applies the record in a fixed order: the balance first, then the session's starting balance
// taken from it, then the spin listeners, and playerLoaded last, so that its listeners find all of
// this in place.
void Main::playerDataLoaded() {
    if (stopped_) return;
    if (player->isFacebookLoginRequired(SocialNetwork::instance().profile().has_value())) {
        // The record stays unapplied: the player logs in to the social network, and that login
        // asks for the social account's record instead.
        DebugConsole::getInstance().warn("the player record belongs to a social-network account");
        showLoginWithFacebookDialog();
        return;
    }
    logglyClient->send("playerData", player->recordForLog());
    // In the very first session the daily bonus is available whatever the record says.
    if (player->numberOfSessions == 1) {
        player->dailyBonusAvailable = true;
    }
    GameConfig::getInstance().newPlayer = player->newPlayer;
    ClientConfig::player = player;
    // Spin reports still waiting from before a reload leave under this record's session.
    takeServerBalance(player->balance);
    // A number of its own, not the shared pointer: spins change the current balance in place, and
    // a shared one would keep the session's win at 0. It is read after the waiting reports are
    // counted in: a record of 1000 with -50 waiting starts both at 950.
    Balance::sessionBalance() = std::make_shared<ProtectedNumber>(Balance::currentBalance()->getValue());
    addSpinListeners();
    EventTracker::updatePromoCodeSignal.dispatch();
    UpstartSignals::playerLoaded.dispatch();
}

void Main::showLoginWithFacebookDialog() {
    playerConnections_ += pf::runtime::Runtime::instance().runWhenActive([this] {
        // Several requests may wait for the application to become active; only the first opens a
        // dialog.
        if (loginDialog_) return;
        loginDialog_ =
            LoginWithFacebookDialog::open(guard_.whileAlive([this](const SocialNetwork::LoginResult& result) {
                if (loginDialog_) loginDialog_->close();
                // Released before the answer is handled, so that a login that leads back to this
                // point can open a new dialog.
                loginDialog_.reset();
                facebookLoginAnswer(result);
            }));
    });
}

// Nothing waits for the answer, which is only logged. A player without a session yet sends an
// empty session id.
void Main::updatePromoCode(const std::string& code) {
    RequestLoader::GET(
        ClientConfig::serverUrl + "/updatePromocode",
        [](const pf::json::Value&) { DebugConsole::getInstance().debug("updatePromoCodeResponse"); }, false,
        ErrorIds::NR_UPDATE_PROMO_CODE_REPSONSE,
        pf::json::Value{{"playerId", player->getId()},
                        {"sessionId", player->sessionID().value_or("")},
                        {"promoCode", code}});
}

// A guest has no game unloaded and no social login to end, but the application is reloaded in both
// cases.
void Main::onLogout() {
    SocialNetwork& social = SocialNetwork::instance();
    if (social.profile()) {
        SlotSignals::unloadCurrentGame.dispatch();
        social.logout();
        DebugConsole::getInstance().debug("Logged out from Facebook");
    }
    reloadApplication();
}

// Starts over without rebuilding Main: cuts the listeners of the old login, resets the shared
// objects, then logs in again through initFacebook. The connections made in
// constructorConnections_ stay, so they must not be added a second time.
void Main::reloadApplication() {
    DebugConsole::getInstance().debug("reloadApplication");
    if (!environmentConfig_) {
        // A RELOAD from the alert of a failed environment request: nothing is built yet, so the
        // reload asks for the environment again.
        environmentConfigRequest_->load();
        return;
    }
    unpauseAutoSpinDelayCall_.cancel();
    // The login starts a new session on the server: the waiting balance calls wait for its record,
    // which also stands in for a re-read of the balance still pending or on its way.
    UpdateBalanceRequest::suspend();
    balanceRereadPending_ = false;
    sessionRefreshPending_ = false;
    balanceRereadOnItsWay_ = false;
    announceBalanceAfterSpin_ = false;
    rereadGuard_.renew();

    playerDataConnection_.disconnect();
    playerConnections_.disconnectAll();
    spinConnections_.disconnectAll();
    paymentConnections_.disconnectAll();
    CoinController::getInstance().clean();
    // A reload can come before any record was applied, when there is no balance to announce.
    if (const std::shared_ptr<ProtectedNumber>& balance = Balance::currentBalance()) {
        SlotSignals::updateBalance.dispatch(balance->getValue(), BalanceUpdateCause::INIT);
    }
    initAllConnections_.disconnectAll();

    upstart_->reset();
    // The listener that counts spins down was cut above, so a spin still running would never be
    // taken off. A count left above 0 would hold back every later re-read of the balance.
    spinSemaphore_ = 0;
    // Until loading completes again, rereadBalanceWhenSettled does nothing and onResume takes its
    // short way.
    appLoadComplete_ = false;

    if (const std::shared_ptr<UIAssetsFactory> factory = UIAssetsFactory::getInstance()) {
        factory->clean();
    }
    player->reset();
    GameConfig::getInstance().reset();
    applyEnvironmentNames();
    clientConfig_->reset();
    if (ui) ui->reset();
    SlotSignals::resetMessage.dispatch();

    reload_ = true;
    startTime_ = nowMs();
    if (loader_) {
        loader_->stop();
        addChild(loader_);  // on top of everything again
    }
    initFacebook();
}

void Main::onPopUpAdded() {
    // A pop-up opened shortly after another closed must stop the pending resume, or auto spin
    // would start again beneath it.
    unpauseAutoSpinDelayCall_.cancel();
    SlotSignals::pauseAutoSpin.dispatch();
}

// Auto spin resumes only after the last pop-up is gone, and then with a short delay. If another
// opens within that delay, onPopUpAdded cancels the call and auto spin stays paused.
void Main::onPopUpRemoved(int32_t remaining) {
    if (remaining > 0) return;
    unpauseAutoSpinDelayCall_.cancel();
    unpauseAutoSpinDelayCall_ = constructorConnections_.keep(
        FrameClockUtil::delayCall([] { SlotSignals::unpauseAutoSpin.dispatch(); }, 0.25));
}

void Main::onResume() {
    // Resuming twice before the session data arrives leaves one listener, not two.
    resumeConnection_.disconnect();
    resumeConnection_ = SlotSignals::sessionData.addOnce([] { SlotSignals::enableGameButtons.dispatch(); });
    if (!appLoadComplete_) {
        // A start or reload under way: no balance call of this session is out yet.
        player->updateSession();
        return;
    }
    // A read on its way gives the new session already.
    if (balanceRereadOnItsWay_) return;
    // The refresh gives the player a new session on the server: the waiting balance calls are held
    // and leave under it, and the balance shown becomes the record's plus what they still change.
    sessionRefreshPending_ = true;
    UpdateBalanceRequest::suspend();
    // Reads at once when no spin runs and no balance call is on its way. Otherwise the pending
    // flag stays set, and the end of the spin or the balance queue's signals try again.
    rereadBalanceWhenSettled();
}

}  // namespace velloran
