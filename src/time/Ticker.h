#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Timer.h"

namespace velloran {

// A countdown to an end time given in the server's clock. Once per second it dispatches a
// TickEvent ("TickEvent") with the whole seconds left and a short text; ticks go on with 0 and
// "00:00" after the end until dispose(). It pauses while the game is paused (SlotSignals.inactive
// until SlotSignals.resume); the end time stands meanwhile, so the first tick after resuming
// shows the true time left.
//
// Owned by whatever shows the countdown, which calls dispose() when done with it.
class Ticker : public pf::core::EventDispatcher {
public:
    // End time in server time, ms since the epoch. The first tick comes one second later.
    explicit Ticker(double serverEndTimeMs);
    ~Ticker() override;

    // Replaces the end time (server time, ms since the epoch).
    void endTime(double serverEndTimeMs);

    // The values of the last tick; unset before the first.
    std::optional<double> timeLeft() const { return timeLeft_; }
    const std::string& timeLeftString() const { return timeLeftString_; }

    // "1d 1h" above 24 hours, "5h 2m" from one hour, else "59:07".
    static std::string formatTime(double seconds);

    // Stops for good: no more ticks, no more signal listeners.
    void dispose();

private:
    void tick();
    static double toDeviceTime(double serverTimeMs);

    double endTimeMs_;  // in the device's clock
    std::unique_ptr<pf::core::Timer> timer_;
    pf::core::ConnectionSet connections_;
    std::optional<double> timeLeft_;
    std::string timeLeftString_;
};

}  // namespace velloran
