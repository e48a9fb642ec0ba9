/*
 * Turns purchase and player-record signals into attribution events, and the deep-link service's
 * referring parameters into start parameters. Two separate switches in the game configuration
 * decide which of the two services the constructor starts. Both keep their listeners in one
 * connection set, which the destructor cuts. A purchase signal goes through track, which looks up
 * the event's token, lets the caller add details and sends it. A started deep-link session is
 * size-checked, parsed and handed to Upstart, and then the player's id is set as the service's
 * identity, at once or when the player has loaded.
 */
#include "tracking/EventTracker.h"

#include <sstream>

#include "boot/Upstart.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/LogglyClient.h"
#include "common/UpstartSignal.h"
#include "config/DeploymentSettings.h"
#include "environmentconfig/EnvironmentConfig.h"
#include "platform/ext/DeepLinks.h"
#include "platform/json/Json.h"
#include "player/Player.h"

namespace velloran {

namespace {

// A missing, non-text, empty or overlong member counts as absent. Nothing is converted or cut
// short: 256 bytes pass whole, 257 give nullopt, and so does a number.
std::optional<std::string> boundedText(const pf::json::Value& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    std::string text = found->get<std::string>();
    if (text.empty() || text.size() > EventTracker::MAX_VALUE_LENGTH) return std::nullopt;
    return text;
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// With both switches off no listener is added, so the static signals have no effect through this
// tracker.
EventTracker::EventTracker(const EnvironmentConfig& environment, const GameConfig& gameConfig) {
    if (gameConfig.enableAdjust) startAttribution(environment);
    if (gameConfig.enableBranch) startDeepLinks(environment);
}

// The signals are static and outlive the tracker, and most handlers capture this, so they have to
// be disconnected before the object goes.
EventTracker::~EventTracker() {
    guard_.revoke();
    connections_.disconnectAll();
}

std::string EventTracker::eventToken(const std::string& event) {
    return DeploymentSettings::current().attributionEventToken(event);
}

// The empty result for an unlisted reason is what the failed-purchase listener tests before it
// calls track, so no token is looked up for it.
std::string EventTracker::failedPurchaseEvent(const std::string& reason) {
    if (reason == "PROVIDER_PURCHASE_CANCELED") return "PURCHASE_CANCELLED";
    if (reason == "PROVIDER_PURCHASE_ERROR") return "PURCHASE_FAILED";
    if (reason == "VL_PAYMENT_FAILED") return "PURCHASE_FAILED_VL";
    return {};
}

// The fill callback runs after the token is set and before the event is sent. It is called before
// track returns, so callers may capture their locals by reference. Without one the event carries
// its token alone.
void EventTracker::track(const std::string& event,
                         const std::function<void(pf::ext::AttributionEvent&)>& fill) {
    pf::ext::AttributionEvent attribution(eventToken(event));
    if (fill) fill(attribution);
    pf::ext::Attribution::instance().trackEvent(attribution);
}

// Configuration and log level go in before start, and the listeners are added last, so no signal
// can reach track before the SDK has been started.
void EventTracker::startAttribution(const EnvironmentConfig& environment) {
    pf::ext::Attribution& sdk = pf::ext::Attribution::instance();
    sdk.configure(environment.getAdjustAppToken(), environment.getAdjustEnvironment());
    sdk.setLogLevel(environment.getAdjustLogLevel());
    sdk.start();
    attributionStarted_ = true;
    connections_ +=
        trackPurchaseSignal.add([this](double price, const std::string& currency, bool newPlayer) {
            std::ostringstream line;
            line << "trackPurchase " << price << " " << currency << " newPlayer " << flag(newPlayer);
            DebugConsole::getInstance().debug(line.str());
            track("PURCHASE_STARTED");
        });
    connections_ += trackPurchaseCompletedSignal.add(
        [this](double price, const std::string& currency, bool, const std::shared_ptr<PurchaseResponse>&) {
            // This is the one event that carries revenue; PURCHASE_STARTED only writes its price
            // to the debug console.
            track("PURCHASE", [&](pf::ext::AttributionEvent& event) { event.setRevenue(price, currency); });
        });
    connections_ += trackFailedPurchaseSignal.add([this](const std::string& reason) {
        const std::string event = failedPurchaseEvent(reason);
        if (!event.empty()) track(event);
    });
    connections_ += updatePromoCodeSignal.add([this] {
        const std::shared_ptr<Player>& player = ClientConfig::player;
        // A player record may be absent here; the id is then sent as empty text rather than the
        // event being dropped.
        const std::string playerId = player ? player->getId() : "";
        const std::string guest = flag(ClientConfig::guest);
        const std::string newPlayer = flag(GameConfig::getInstance().newPlayer);
        // The session number is no third party's and no log's: neither carries it.
        track("VL_SESSION", [&](pf::ext::AttributionEvent& event) {
            event.addCallbackParameter("playerId", playerId);
            event.addCallbackParameter("guest", guest);
            event.addCallbackParameter("newPlayer", newPlayer);
        });
        // The log gets guest as it stands but newPlayer as the text "true" or "false", so the two
        // differ in form.
        LogglyClient::getInstance()->send("updatePromoCode", pf::json::Value{{"playerId", playerId},
                                                                             {"guest", ClientConfig::guest},
                                                                             {"newPlayer", newPlayer}});
    });
}

void EventTracker::startDeepLinks(const EnvironmentConfig& environment) {
    pf::ext::DeepLinks& sdk = pf::ext::DeepLinks::instance();
    DebugConsole& console = DebugConsole::getInstance();
    // The listeners go in before initSession, so that a result arriving during that call is still
    // heard.
    connections_ += sdk.sessionFailed.add([](const std::string& error) {
        DebugConsole::getInstance().debug("deep-link session failed: " + error);
    });
    connections_ += sdk.sessionStarted.add([this](const std::string& params) { onSessionStarted(params); });
    connections_ += sdk.logLine.add([](const std::string& line) { DebugConsole::getInstance().debug(line); });
    const std::string& domain = DeploymentSettings::current().deepLinkDomain();
    // The link is read once, here, so branchUrl has to be set before the tracker is made. The
    // domain is tested for emptiness because find matches an empty string at position 0, which
    // would let every link through.
    if (branchUrl && !domain.empty() && branchUrl->find(domain) != std::string::npos) {
        console.debug("registerClick");
        console.debug(*branchUrl);
        sdk.registerClick(*branchUrl);
    } else {
        console.debug("no branchUrl");
    }
    // The argument is true for an environment name without "Prod". The match is case-sensitive, so
    // "prod" also gives true.
    sdk.initSession(environment.getEnvironment().find("Prod") == std::string::npos);
}

void EventTracker::onSessionStarted(const std::string& params) {
    // The size is checked before parsing, so oversized text never reaches the parser; exactly
    // 16384 bytes are still accepted.
    if (params.size() > MAX_PARAMS_LENGTH) {
        DebugConsole::getInstance().warn("deep-link parameters refused: " + std::to_string(params.size()) +
                                         " bytes");
        return;
    }
    const pf::json::Value parsed = pf::json::parseOrDiscarded(params);
    if (!parsed.is_object()) return;
    // The three members are judged one by one, so a bad one leaves the others usable. The
    // promotion code comes from the "~campaign" member.
    Upstart::setStartParameters({.reward = boundedText(parsed, "reward"),
                                 .game = boundedText(parsed, "game"),
                                 .promoCode = boundedText(parsed, "~campaign")});
    if (UpstartSignals::playerLoaded.isDispatched()) {
        setIdentity();
    } else {
        // The one-time listener is kept in connections_, so a tracker destroyed before the player
        // loads is not called back.
        connections_ += UpstartSignals::playerLoaded.addOnce([this] { setIdentity(); });
    }
}

void EventTracker::setIdentity() {
    pf::ext::DeepLinks::instance().setIdentity(Player::myPlayerId.value_or(""));
}

}  // namespace velloran
