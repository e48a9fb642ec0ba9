/*
 * Works out the shown value from the elapsed time on every tick instead of subtracting steps, so
 * late or skipped ticks do not make the count drift. countDown() starts the repeat and tick() ends
 * it.
 */
#include "common/CountDownCounter.h"

#include <cmath>
#include <utility>

#include "common/ITextLabel.h"
#include "common/NumberFormatUtil.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"

namespace velloran {

CountDownCounter::CountDownCounter(std::shared_ptr<ITextLabel> label, pf::core::Signal<>& completed,
                                   std::string suffix)
    : label_(std::move(label)), completed_(&completed), suffix_(std::move(suffix)) {}

CountDownCounter::~CountDownCounter() = default;

void CountDownCounter::countDown(double amount, double duration) {
    repeat_.cancel();
    amount_ = amount;
    durationMs_ = duration;
    startTime_ = pf::core::Clock::runtime().nowMs();
    repeat_ = connections_.keep(pf::anim::FrameClock::main().repeatCall([this] { tick(); }, 0.05));
}

void CountDownCounter::dispose() {
    repeat_.cancel();
    if (label_) {
        label_->dispose();
    }
    label_.reset();
    completed_ = nullptr;
}

void CountDownCounter::tick() {
    const double elapsed = static_cast<double>(pf::core::Clock::runtime().nowMs() - startTime_);
    // A duration of 0 ends here on the first tick, before the division below.
    if (elapsed >= durationMs_) {
        repeat_.cancel();
        if (label_) {
            label_->setText(NumberFormatUtil::format(0) + suffix_);
        }
        if (completed_ != nullptr) {
            // Comes last, after the repeat is cancelled, so that a listener may start a new count
            // from here.
            completed_->dispatch();
        }
        return;
    }
    if (label_) {
        // Example: 1000 over 2000 ms shows 750 after 500 ms.
        label_->setText(NumberFormatUtil::format(std::round(amount_ - amount_ * elapsed / durationMs_)) +
                        suffix_);
    }
}

}  // namespace velloran
