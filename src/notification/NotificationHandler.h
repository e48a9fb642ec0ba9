#pragma once

#include <map>
#include <optional>
#include <string>

#include "common/JsonValue.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"

namespace velloran {

// Ties the app to the push-notification service: registers for remote notifications with every
// player record, uploads each push token granted (POST /updateNotificationToken), schedules and
// cancels the local notifications the app asks for, and turns a notification's payload into the
// app's requests: a built-in game to show, a gift to fetch, a promotion code to send (start
// values for start-up, signals for a running app).
//
// A payload is untrusted text: one longer than MAX_PAYLOAD_LENGTH, or that is not a JSON object,
// is ignored; values are texts of at most MAX_VALUE_LENGTH characters. The "aps" category's
// "key:value" pairs win over top-level keys of the same name; a pair without ":" names a key
// without value and so hides the top-level one.
//
// Made once by the entry object at launch, before the main controller, and kept for the run.
class NotificationHandler {
public:
    static constexpr std::size_t MAX_PAYLOAD_LENGTH = 16384;
    static constexpr std::size_t MAX_VALUE_LENGTH = 256;
    static constexpr std::size_t MAX_CATEGORY_PAIRS = 64;

    // The player record has arrived at least once in this run.
    inline static bool isStarted = false;

    // The category's pairs: key to value, a key without ":" mapping to nothing.
    using Pairs = std::map<std::string, std::optional<std::string>>;
    static Pairs readCategory(const std::string& category);

    // senderId: the push sender id of the deployment.
    explicit NotificationHandler(std::string senderId);
    ~NotificationHandler();
    NotificationHandler(const NotificationHandler&) = delete;
    NotificationHandler& operator=(const NotificationHandler&) = delete;

    // Tests only.
    static void resetForTests() { isStarted = false; }

private:
    void onPlayerData();
    void onToken(const std::string& token);
    void onLaunchNotification(const std::string& payload);
    void onForegroundNotification(const std::string& payload);

    std::string senderId_;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
