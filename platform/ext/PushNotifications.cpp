/*
 * Holds the process-wide push service and gives its desktop and test behaviour. On the desktop,
 * registering, sending and cancelling end as a line on std::clog and schedule nothing; the fake
 * appends them to its lists for a test to read. The start check is answered with a notice
 * dispatched within the call, so a listener must be connected first.
 */
#include "platform/ext/PushNotifications.h"

#include <iostream>
#include <utility>

namespace pf::ext {

namespace {

std::shared_ptr<PushNotifications>& installed() {
    static std::shared_ptr<PushNotifications> push;
    return push;
}

}  // namespace

PushNotifications& PushNotifications::instance() {
    std::shared_ptr<PushNotifications>& push = installed();
    if (!push) push = std::make_shared<DesktopPushNotifications>();
    return *push;
}

void PushNotifications::setInstance(std::shared_ptr<PushNotifications> push) {
    installed() = std::move(push);
}

void DesktopPushNotifications::registerForRemoteNotifications(const std::string&) {
    std::clog << "push: no push service on the desktop, registration skipped\n";
}

void DesktopPushNotifications::sendLocalNotification(const std::string&, int64_t timeSeconds,
                                                     const std::string&, int32_t, int32_t id) {
    std::clog << "push: local notification " << id << " at " << timeSeconds
              << " not scheduled on the desktop\n";
}

void DesktopPushNotifications::cancelLocalNotification(int32_t id) {
    std::clog << "push: local notification " << id << " cancelled (nothing scheduled on the desktop)\n";
}

void DesktopPushNotifications::checkStartNotification() {
    startedFromNotification.dispatch("{}");
}

void FakePushNotifications::sendLocalNotification(const std::string& message, int64_t timeSeconds,
                                                  const std::string& title, int32_t recurrence, int32_t id) {
    // An id sent twice gives two entries, and a cancel removes neither; it only adds the id to
    // cancelled.
    scheduled.push_back(
        {.message = message, .timeSeconds = timeSeconds, .title = title, .recurrence = recurrence, .id = id});
}

void FakePushNotifications::checkStartNotification() {
    // Counted before the notice goes out, so a listener already sees this check.
    ++startChecks;
    startedFromNotification.dispatch(startPayload);
}

}  // namespace pf::ext
