#pragma once

#include <cstdint>
#include <functional>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

class ISettableNumber;

// The animated count of one shown amount (the balance, a win, a jackpot). It holds the target
// value and hands the display a rounded intermediate value every 0.05 seconds while it counts.
// Counts start, and immediate shows happen, only while the app is in the foreground; in the
// background they wait for the return. Owned by the display that shows the amount; the display
// must outlive it or call destroy() first. Times come from pf::core::Clock::runtime(), calls
// run on the main frame clock.
class NumberCounter {
public:
    explicit NumberCounter(ISettableNumber& display);
    ~NumberCounter();
    NumberCounter(const NumberCounter&) = delete;
    NumberCounter& operator=(const NumberCounter&) = delete;

    // Sets the target. With count on and no count running, counts from the old target to value
    // over `duration` seconds; else shows value at once. A value not below the one shown cuts a
    // running count short and counts on from what is shown. minShowTime (ms) is how long the
    // value must stay before a reset() takes effect.
    void updateValue(double value, bool count, double duration, double minShowTime);
    // updateValue with the current target plus delta.
    void increaseValue(double delta, bool count, double duration, double minShowTime);
    // Back to 0, at once when the value has been shown for minShowTime, else when it has.
    void reset();
    // The target, not the value shown at the moment.
    double getValue() const { return value_; }
    double currentlyShownValue() const { return shown_; }
    bool animating() const { return animating_; }
    // Stops everything and lets go of the display; nothing runs afterwards.
    void destroy();

private:
    void startCount(double from, double to, double duration);
    void tick();
    void stopCount();
    void show(double value);
    void doReset();
    // Runs fn now in the foreground, else on the return to it (unless destroy() comes first).
    void whenActive(std::function<void()> fn);

    ISettableNumber* display_;
    double value_ = 0;
    double shown_ = 0;
    bool animating_ = false;
    double startValue_ = 0;
    double difference_ = 0;
    double durationMs_ = 0;
    int64_t startTime_ = 0;
    int64_t updateValueTimeStamp_ = 0;
    double minShowTime_ = 0;
    pf::anim::DelayedCall repeat_;
    pf::anim::DelayedCall pendingReset_;
    pf::core::ConnectionSet deferred_;
};

}  // namespace velloran
