#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Timer.h"

namespace velloran {

class IAlert;
class ILogglyClient;

// The log of user actions and the 15-minute inactivity rule. Every action a screen reports goes
// out as the remote event "playerAction", stamps the player record's last activity and restarts
// the inactivity timer. When the timer runs out, auto-spin stops and the game pauses
// (SlotSignals.inactive) behind a "Paused" alert until the player taps Resume
// (SlotSignals.resume). With the preference stopInactivityTimerOnAutospin, the timer does not
// run during auto-spin.
//
// One instance for the whole run, reached by instance(); the shell calls init() once.
class ActionLogger {
public:
    static constexpr int64_t MINUTES_15 = 900000;  // ms

    ActionLogger();
    ~ActionLogger();
    ActionLogger(const ActionLogger&) = delete;
    ActionLogger& operator=(const ActionLogger&) = delete;

    static ActionLogger& instance();
    // Test-only: drops the instance (its timer and listeners with it).
    static void resetInstance();

    // Keeps the remote log client and starts the inactivity timer.
    void init(std::shared_ptr<ILogglyClient> client);
    // Sends the action, stamps the last activity and restarts the timer. Nothing happens before a
    // player record exists.
    void logAction(const std::string& message);
    // Restarts the timer (unless it is held for auto-spin) and takes a "Paused" alert down.
    void resetInactivity();

    // The 15-minute rule on a return to the foreground, for the shell to call outside the boot
    // sequence: more than MINUTES_15 after the last logged action, the inactivity state is reset
    // and SlotSignals.inactive then SlotSignals.resume are dispatched, without an alert. True when
    // that happened.
    bool checkReturnToForeground();

    // Wall-clock ms of the last logged action, 0 before the first.
    double lastActivity() const { return lastActivity_; }
    bool timerRunning() const { return timer_.running(); }
    bool pausedAlertShown() const;

private:
    bool holdForAutoSpin() const;
    void restartTimer();
    void expired();

    std::shared_ptr<ILogglyClient> client_;
    pf::core::Timer timer_;
    std::shared_ptr<IAlert> pausedAlert_;
    bool autoSpinOn_ = false;
    double lastActivity_ = 0;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;

    inline static std::unique_ptr<ActionLogger> instance_;
};

}  // namespace velloran
