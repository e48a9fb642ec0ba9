/*
 * Counts ticks by keeping one delayed call pending on the clock, each tick booking the next until
 * the repeat count is reached. Zero repeats means it runs until stopped.
 */
#include "platform/core/Timer.h"

#include <algorithm>

namespace pf::core {

Timer::Timer(int64_t delayMs, int repeatCount, Clock& clock)
    : clock_(clock), delayMs_(std::max<int64_t>(1, delayMs)), repeatCount_(std::max(0, repeatCount)) {}

Timer::~Timer() {
    pending_.cancel();
}

void Timer::start() {
    if (running_) {
        return;
    }
    // A finished timer starts over, while one stopped at 2 of 3 has one tick left.
    if (repeatCount_ > 0 && count_ >= repeatCount_) {
        count_ = 0;
    }
    running_ = true;
    scheduleNext();
}

void Timer::stop() {
    running_ = false;
    pending_.cancel();
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(int64_t delayMs) {
    delayMs_ = std::max<int64_t>(1, delayMs);
    if (running_) {
        // The new delay counts in full from now; time already waited is dropped.
        pending_.cancel();
        scheduleNext();
    }
}

void Timer::setRepeatCount(int repeatCount) {
    repeatCount_ = std::max(0, repeatCount);
    if (running_ && repeatCount_ > 0 && count_ >= repeatCount_) {
        stop();
    }
}

void Timer::scheduleNext() {
    pending_ = clock_.schedule(delayMs_, [this] { tick(); });
}

void Timer::tick() {
    ++count_;
    const bool last = repeatCount_ > 0 && count_ >= repeatCount_;
    if (last) {
        running_ = false;
    } else {
        // Booked before the listeners run, so that a stop() from one of them cancels it.
        scheduleNext();
    }
    const int countAtTick = count_;
    // Taken before dispatch, and tested first afterwards, because the members are gone if a
    // listener destroyed the timer.
    const LivenessToken alive = guard_.token();
    onTimer.dispatch();
    // A listener may have destroyed the timer, or reset or restarted it.
    if (!alive || !last || count_ != countAtTick || running_) {
        return;
    }
    onTimerComplete.dispatch();
}

}  // namespace pf::core
