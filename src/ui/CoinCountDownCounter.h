#pragma once

#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

namespace velloran {

class AlignableLabel;
class CountDownCounter;
class Scale3Asset;

// A coin amount in a frame that counts down to 0 in step with a balance display's count-up: when
// the display reports an update of the counter's cause, the waiting amount counts down over the
// duration the display chose, once, and `complete` fires at 0. A report without a duration (the
// display did not count) finishes the count at once, so that whoever waits for `complete` is never
// left waiting. setAmount makes a new amount wait. The purchase pop-up and the coin gift dialog
// use it.
//
// Held by std::shared_ptr; the signal it listens to must outlive it or its destroy().
class CoinCountDownCounter : public pf::display::Sprite {
public:
    using UpdateSignal = pf::core::Signal<double, const std::string&, double>;
    static constexpr double FRAME_WIDTH = 240;  // UI units
    static constexpr const char* AMOUNT_STYLE = "LIGHT_24_0x8BEA00";

    // Without a signal the counter waits on one of its own, which nothing dispatches.
    CoinCountDownCounter(std::shared_ptr<Scale3Asset> coinContainer, double amount,
                         std::string balanceUpdateCause, UpdateSignal* balanceContainerUpdated = nullptr);
    ~CoinCountDownCounter() override;

    void setAmount(double amount);
    // Ends a waiting amount now: the label shows 0 and `complete` fires.
    void finishNow();
    void destroy();

    double amount() const { return amount_; }
    bool isWaiting() const { return waiting_; }
    const std::string& cause() const { return cause_; }
    const std::shared_ptr<AlignableLabel>& amountLabel() const { return label_; }

    pf::core::Signal<> complete;

private:
    void onBalanceReport(double balance, const std::string& cause, double duration);

    double amount_ = 0;
    std::string cause_;
    bool waiting_ = false;
    std::shared_ptr<Scale3Asset> frame_;
    std::shared_ptr<AlignableLabel> label_;
    std::unique_ptr<CountDownCounter> count_;
    UpdateSignal ownSignal_;
    pf::core::ScopedConnection listener_;
};

}  // namespace velloran
