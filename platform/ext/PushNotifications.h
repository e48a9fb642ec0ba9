#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace pf::ext {

// The platform's push-notification service as the app uses it: registration for remote
// notifications, the foreground flag, local notifications by id, and four notices. Payloads are
// handed over as the JSON text the service delivered, untouched: the app bounds and reads them.
//
// One process-wide instance (a DesktopPushNotifications unless replaced); tests install a
// FakePushNotifications. Notices are dispatched on the app's one thread.
class PushNotifications {
public:
    // Recurrence of a local notification.
    enum Recurrence : int32_t { NONE = 0, DAILY = 1, WEEKLY = 2, MONTHLY = 3, YEARLY = 4 };

    virtual ~PushNotifications() = default;

    virtual bool areNotificationsEnabled() const = 0;
    virtual void registerForRemoteNotifications(const std::string& senderId) = 0;
    virtual void setIsInForeground(bool inForeground) = 0;
    // timeSeconds: when it fires, whole seconds since the epoch.
    virtual void sendLocalNotification(const std::string& message, int64_t timeSeconds,
                                       const std::string& title, int32_t recurrence, int32_t id) = 0;
    virtual void cancelLocalNotification(int32_t id) = 0;
    // Asks for the notification that started the app as a startedFromNotification notice (a
    // payload of "{}" when the app was started normally).
    virtual void checkStartNotification() = 0;

    // The push token was granted.
    pf::core::Signal<const std::string&> tokenGranted;
    // The payload of the notification that started the app.
    pf::core::Signal<const std::string&> startedFromNotification;
    // The payload of a notification that brought the app to the foreground.
    pf::core::Signal<const std::string&> broughtToForeground;
    // The payload of a notification that arrived while the app was in the foreground.
    pf::core::Signal<const std::string&> receivedInForeground;

    static PushNotifications& instance();
    // Null brings back the desktop implementation.
    static void setInstance(std::shared_ptr<PushNotifications> push);
};

// The desktop has no push service: notifications are off, nothing is ever delivered, the app
// was always started normally, and the operations only write a line to `log` (stderr unless set).
class DesktopPushNotifications : public PushNotifications {
public:
    bool areNotificationsEnabled() const override { return false; }
    void registerForRemoteNotifications(const std::string& senderId) override;
    void setIsInForeground(bool) override {}
    void sendLocalNotification(const std::string& message, int64_t timeSeconds, const std::string& title,
                               int32_t recurrence, int32_t id) override;
    void cancelLocalNotification(int32_t id) override;
    void checkStartNotification() override;
};

// Scriptable stand-in for tests: records every call; startPayload answers checkStartNotification;
// tests dispatch the notices themselves.
class FakePushNotifications : public PushNotifications {
public:
    struct LocalNotification {
        std::string message;
        int64_t timeSeconds = 0;
        std::string title;
        int32_t recurrence = 0;
        int32_t id = 0;
    };

    bool areNotificationsEnabled() const override { return enabled; }
    void registerForRemoteNotifications(const std::string& senderId) override {
        registrations.push_back(senderId);
    }
    void setIsInForeground(bool inForeground) override { foregroundCalls.push_back(inForeground); }
    void sendLocalNotification(const std::string& message, int64_t timeSeconds, const std::string& title,
                               int32_t recurrence, int32_t id) override;
    void cancelLocalNotification(int32_t id) override { cancelled.push_back(id); }
    void checkStartNotification() override;

    bool enabled = true;
    std::string startPayload = "{}";
    std::vector<std::string> registrations;
    std::vector<bool> foregroundCalls;
    std::vector<LocalNotification> scheduled;
    std::vector<int32_t> cancelled;
    int startChecks = 0;
};

}  // namespace pf::ext
