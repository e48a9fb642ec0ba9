/*
 * Connects the push service with the app's signals in both directions. The constructor makes all
 * connections and then asks for the notification that started the app. Incoming payloads pass
 * through readPayload() and valueOf(), which reduce them to bounded optional texts, before the
 * launch or foreground handler acts on them. The launch handler writes Upstart's start values and
 * also dispatches signals, while the foreground handler picks one of the two by isStarted, which
 * the first player record sets.
 */
#include "notification/NotificationHandler.h"

#include <cmath>
#include <utility>

#include "ane/velloranutils/VelloranUtils.h"
#include "boot/Upstart.h"
#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/LogRedactor.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "network/RequestLoader.h"
#include "platform/ext/PushNotifications.h"
#include "platform/json/Json.h"
#include "player/Player.h"

namespace velloran {

namespace {

using pf::ext::PushNotifications;

// The size is checked before parsing, so an oversized text costs no parse; exactly 16384 bytes
// still pass. The log names only the size, not the content.
std::optional<pf::json::Value> readPayload(const std::string& text) {
    if (text.size() > NotificationHandler::MAX_PAYLOAD_LENGTH) {
        DebugConsole::getInstance().warn("notification payload ignored: " + std::to_string(text.size()) +
                                         " bytes");
        return std::nullopt;
    }
    pf::json::Value payload = pf::json::parseOrDiscarded(text);
    if (!payload.is_object()) return std::nullopt;
    return payload;
}

// Missing, empty and overlong values all become nullopt, so callers have one absent case to
// handle. A long value is dropped, not cut: 256 characters pass, 257 do not.
std::optional<std::string> bounded(std::optional<std::string> value) {
    if (!value || value->empty() || value->size() > NotificationHandler::MAX_VALUE_LENGTH)
        return std::nullopt;
    return value;
}

// The value of a key: from the category's pairs when they name it, else the top-level text.
std::optional<std::string> valueOf(const pf::json::Value& payload, const NotificationHandler::Pairs& pairs,
                                   const std::string& key) {
    // Returns even when the pair has no usable value. With the category "reward" and a top-level
    // reward "x", the result is nothing, not "x".
    if (const auto pair = pairs.find(key); pair != pairs.end()) return bounded(pair->second);
    const auto top = payload.find(key);
    // Numbers and other types are not converted, so a top-level reward of 5 counts as absent.
    if (top == payload.end() || !top->is_string()) return std::nullopt;
    return bounded(top->get<std::string>());
}

NotificationHandler::Pairs pairsOf(const pf::json::Value& payload) {
    const auto aps = payload.find("aps");
    if (aps == payload.end() || !aps->is_object()) return {};
    const auto category = aps->find("category");
    if (category == aps->end() || !category->is_string()) return {};
    return NotificationHandler::readCategory(category->get<std::string>());
}

}  // namespace

// Splits at commas, then at colons, and ignores anything after a second colon: "reward:a:b,game"
// gives reward the value "a" and game no value. A key that comes twice keeps its last value.
NotificationHandler::Pairs NotificationHandler::readCategory(const std::string& category) {
    Pairs pairs;
    std::size_t start = 0;
    // The limit counts pieces, not distinct keys, and the rest of the text is ignored. Because
    // start may equal the size, a trailing comma yields one more empty piece: "a:1," also stores
    // an empty key without value.
    for (std::size_t count = 0; start <= category.size() && count < MAX_CATEGORY_PAIRS; ++count) {
        const std::size_t comma = category.find(',', start);
        const std::string piece =
            category.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) {
            pairs[piece] = std::nullopt;
        } else {
            const std::size_t next = piece.find(':', colon + 1);
            // For "reward:" this stores an empty text, which bounded() later treats as absent.
            pairs[piece.substr(0, colon)] =
                piece.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pairs;
}

NotificationHandler::NotificationHandler(std::string senderId) : senderId_(std::move(senderId)) {
    PushNotifications& push = PushNotifications::instance();
    connections_ += SlotSignals::playerData.add([this] { onPlayerData(); });
    connections_ +=
        SlotSignals::appActivated.add([] { PushNotifications::instance().setIsInForeground(true); });
    connections_ +=
        SlotSignals::appDeactivated.add([] { PushNotifications::instance().setIsInForeground(false); });
    connections_ +=
        SlotSignals::scheduleNotification.add([](const std::string& message, double time,
                                                 const std::string& title, int32_t recurrence, int32_t id) {
            // Casting NaN or an infinity to an integer is undefined behaviour, so such a time
            // becomes 0; 2.9 becomes 2 seconds.
            const int64_t seconds = std::isfinite(time) ? static_cast<int64_t>(std::trunc(time)) : 0;
            PushNotifications::instance().sendLocalNotification(message, seconds, title, recurrence, id);
        });
    connections_ += SlotSignals::cancelNotification.add(
        [](int32_t id) { PushNotifications::instance().cancelLocalNotification(id); });
    connections_ += push.tokenGranted.add([this](const std::string& token) { onToken(token); });
    const auto launch = [this](const std::string& payload) { onLaunchNotification(payload); };
    connections_ += push.startedFromNotification.add(launch);
    connections_ += push.broughtToForeground.add(launch);
    connections_ += push.receivedInForeground.add(
        [this](const std::string& payload) { onForegroundNotification(payload); });
    // Comes last, so that a start notification it reports finds its handlers connected.
    push.checkStartNotification();
}

NotificationHandler::~NotificationHandler() {
    guard_.revoke();
    // Several handlers hold a bare `this`, so they must be disconnected before the object is gone.
    connections_.disconnectAll();
}

// Runs for every player record, so registration is repeated each time.
void NotificationHandler::onPlayerData() {
    PushNotifications& push = PushNotifications::instance();
    DebugConsole::getInstance().debug(std::string("notifications enabled: ") +
                                      (push.areNotificationsEnabled() ? "true" : "false"));
    isStarted = true;
    push.registerForRemoteNotifications(senderId_);
    push.setIsInForeground(true);
}

void NotificationHandler::onToken(const std::string& token) {
    if (token.empty() || token.size() > MAX_PAYLOAD_LENGTH) return;
    // The push token is the device's address for the push service: no log shows it.
    LogRedactor::addSecret(token);
    // The token goes to LogRedactor before the request is made, ahead of anything the request
    // might log. An unknown player or device id is sent as an empty text, so all three fields are
    // present.
    RequestLoader::POST(
        ClientConfig::serverUrl + "/updateNotificationToken",
        [](const pf::json::Value&) {
            DebugConsole::getInstance().debug("/updateNotificationToken call finished.");
        },
        false, ErrorIds::NR_NOTIFICATION_TOKEN,
        pf::json::Value{{"playerId", Player::myPlayerId.value_or("")},
                        {"tokenId", token},
                        {"deviceId", VelloranUtils::getInstance()->getDeviceId().value_or("")}});
}

void NotificationHandler::onLaunchNotification(const std::string& text) {
    const std::optional<pf::json::Value> payload = readPayload(text);
    if (!payload) return;
    // A launch payload needs one of these two keys to count as a notification. Without "aps" there
    // are no category pairs, and valueOf() then reads top-level keys only.
    if (!payload->contains("aps") && !payload->contains("gcm.notification.body")) {
        DebugConsole::getInstance().debug("App started without notification");
        return;
    }
    const Pairs pairs = pairsOf(*payload);
    const std::optional<std::string> reward = valueOf(*payload, pairs, "reward");
    const std::optional<std::string> game = valueOf(*payload, pairs, "game");
    const std::optional<std::string> promoCode = valueOf(*payload, pairs, "promoCode");
    // A push names built-in titles only; a downloaded game's id is ignored.
    if (game && GameConfig::GAME_CLASSES().containsKey(*game)) {
        // Here and below the start value is set before the dispatch, so a listener that reads it
        // sees the new one. The three values are independent: one payload can bring a game, a
        // reward and a promotion code.
        Upstart::startGame = *game;
        SlotSignals::switchGame.dispatch(*game);
    }
    if (reward) {
        Upstart::startReward = *reward;
        SlotSignals::getReward.dispatch(*reward, false);
    }
    if (promoCode) {
        Upstart::startPromoCode = *promoCode;
        SlotSignals::updatePromoCode.dispatch(*promoCode);
    }
}

// Acts on the reward alone: a game or promotion code that arrives while the app is in front is
// ignored, and the "aps" test of the launch path does not apply.
void NotificationHandler::onForegroundNotification(const std::string& text) {
    const std::optional<pf::json::Value> payload = readPayload(text);
    if (!payload) return;
    const std::optional<std::string> reward = valueOf(*payload, pairsOf(*payload), "reward");
    if (!reward) return;
    // Only one route is taken, unlike at launch: once a player record has arrived the signal goes
    // out and startReward stays as it is. The flag is true here and false at launch.
    if (isStarted) {
        SlotSignals::getReward.dispatch(*reward, true);
    } else {
        Upstart::startReward = *reward;
    }
}

}  // namespace velloran
