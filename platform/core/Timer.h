#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"

namespace pf::core {

// A timer in the classic runtime style: once started it dispatches onTimer every delay
// milliseconds; with a repeat count n > 0 it stops after the n-th tick and then dispatches
// onTimerComplete; with 0 it runs until stopped. stop() pauses it keeping currentCount();
// reset() stops it and sets the count back to 0. Changing the delay while it runs restarts the
// current interval from now with the new delay.
//
// The owner holds the Timer; destroying it cancels what it has scheduled. It is neither copyable
// nor movable because its scheduled calls refer to it.
class Timer {
public:
    explicit Timer(int64_t delayMs, int repeatCount = 0, Clock& clock = Clock::runtime());
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    Signal<> onTimer;
    Signal<> onTimerComplete;

    // Does nothing while running. On a timer that completed its repeat count it starts over
    // from a count of 0.
    void start();
    void stop();
    void reset();
    bool running() const { return running_; }
    // Ticks since the last reset.
    int currentCount() const { return count_; }

    int64_t delay() const { return delayMs_; }
    // Delays below 1 ms count as 1 ms.
    void setDelay(int64_t delayMs);
    int repeatCount() const { return repeatCount_; }
    // Setting a count at or below currentCount() while running stops the timer.
    void setRepeatCount(int repeatCount);

private:
    void scheduleNext();
    void tick();

    Clock& clock_;
    int64_t delayMs_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    TimerHandle pending_;
    LivenessGuard guard_;  // tells a tick or a dispatch whether the timer still exists
};

}  // namespace pf::core
