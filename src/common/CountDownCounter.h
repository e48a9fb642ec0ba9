#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace velloran {

class ITextLabel;

// Counts an amount down to 0 in a label, every 0.05 seconds, as grouped text followed by a
// suffix, then dispatches its completion signal once. The coin count-downs of the reward and
// purchase dialogs use it. The completion signal belongs to the caller and must outlive the
// counter or its dispose().
class CountDownCounter {
public:
    CountDownCounter(std::shared_ptr<ITextLabel> label, pf::core::Signal<>& completed,
                     std::string suffix = "");
    ~CountDownCounter();
    CountDownCounter(const CountDownCounter&) = delete;
    CountDownCounter& operator=(const CountDownCounter&) = delete;

    // Counts `amount` down over `duration` ms; a count still running is replaced.
    void countDown(double amount, double duration);
    // Stops the count, disposes the label and drops every reference; not usable afterwards.
    void dispose();

private:
    void tick();

    std::shared_ptr<ITextLabel> label_;
    pf::core::Signal<>* completed_;
    std::string suffix_;
    double amount_ = 0;
    double durationMs_ = 0;
    int64_t startTime_ = 0;
    pf::anim::DelayedCall repeat_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
