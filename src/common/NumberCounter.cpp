#include "common/NumberCounter.h"

#include <cmath>
#include <utility>

#include "common/ISettableNumber.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

namespace {
// Seconds between two shown values of a running count.
constexpr double kRefreshSeconds = 0.05;

int64_t now() {
    return pf::core::Clock::runtime().nowMs();
}
}  // namespace

NumberCounter::NumberCounter(ISettableNumber& display) : display_(&display) {}

NumberCounter::~NumberCounter() {
    destroy();
}

void NumberCounter::updateValue(double value, bool count, double duration, double minShowTime) {
    if (animating_ && value >= shown_) {
        // Count on from what is shown rather than jumping to the old target first.
        count = true;
        value_ = shown_;
        whenActive([this] {
            stopCount();
            show(shown_);
        });
    }
    if (pendingReset_.pending()) {
        doReset();
    }
    minShowTime_ = minShowTime;
    updateValueTimeStamp_ = now();
    if (!animating_ && count && value_ != value) {
        const double from = value_;
        value_ = value;
        whenActive([this, from, value, duration] { startCount(from, value, duration); });
    } else {
        value_ = value;
        whenActive([this, value] {
            stopCount();
            show(value);
        });
    }
}

void NumberCounter::increaseValue(double delta, bool count, double duration, double minShowTime) {
    updateValue(value_ + delta, count, duration, minShowTime);
}

void NumberCounter::reset() {
    const double shownFor = static_cast<double>(now() - updateValueTimeStamp_);
    if (shownFor > minShowTime_) {
        doReset();
        return;
    }
    pendingReset_.cancel();
    pendingReset_ = deferred_.keep(
        pf::anim::FrameClock::main().delayCall([this] { doReset(); }, (minShowTime_ - shownFor) / 1000));
}

void NumberCounter::destroy() {
    deferred_.disconnectAll();
    animating_ = false;
    display_ = nullptr;
}

void NumberCounter::startCount(double from, double to, double duration) {
    stopCount();
    startValue_ = from;
    difference_ = to - from;
    durationMs_ = duration * 1000;
    startTime_ = now();
    animating_ = true;
    repeat_ = deferred_.keep(pf::anim::FrameClock::main().repeatCall([this] { tick(); }, kRefreshSeconds));
}

void NumberCounter::tick() {
    const double elapsed = static_cast<double>(now() - startTime_);
    if (elapsed >= durationMs_) {
        stopCount();
        show(value_);
        return;
    }
    show(std::round(startValue_ + difference_ * elapsed / durationMs_));
}

void NumberCounter::stopCount() {
    repeat_.cancel();
    animating_ = false;
}

void NumberCounter::show(double value) {
    shown_ = value;
    if (display_ != nullptr) {
        display_->setValueCallback(value);
    }
}

void NumberCounter::doReset() {
    pendingReset_.cancel();
    // A count still running would go on showing values of the amount that was reset.
    stopCount();
    value_ = 0;
    show(0);
    if (display_ != nullptr) {
        display_->resetCallback();
    }
}

void NumberCounter::whenActive(std::function<void()> fn) {
    deferred_ += pf::runtime::Runtime::instance().runWhenActive(std::move(fn));
}

}  // namespace velloran
