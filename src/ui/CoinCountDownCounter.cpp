/*
 * Shows an amount of coins and counts it down to zero while a balance display counts up. It waits
 * for a balance report with its own cause and takes the duration from it, so both counts take
 * equally long. The waiting flag lets one report through per amount, and complete tells the owner
 * about the end.
 */
#include "ui/CoinCountDownCounter.h"

#include <cmath>
#include <utility>

#include "asset/Scale3Asset.h"
#include "common/CountDownCounter.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "common/UiTextLabel.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedLabel.h"

namespace velloran {

CoinCountDownCounter::CoinCountDownCounter(std::shared_ptr<Scale3Asset> coinContainer, double amount,
                                           std::string balanceUpdateCause,
                                           UpdateSignal* balanceContainerUpdated)
    : amount_(amount), cause_(std::move(balanceUpdateCause)), frame_(std::move(coinContainer)) {
    setName("coinCountDownCounter");
    const double width = FRAME_WIDTH * SizeConfig::UI_SCALE_FACTOR;
    double height = 0;
    if (frame_) {
        frame_->setWidth(width);
        // The height is read after the width is set, and gives the label the same box as the
        // frame; without a frame it stays 0.
        height = frame_->height();
        addChild(frame_);
    }
    label_ = AlignableLabel::create(AMOUNT_STYLE);
    label_->setName("amountLabel");
    label_->setSize(width, height);
    label_->text(NumberFormatUtil::format(amount_));
    addChild(label_);
    count_ = std::make_unique<CountDownCounter>(std::make_shared<UiTextLabel>(label_->label()), complete);
    waiting_ = true;
    // With no outside signal the listener goes on the counter's own one, so listener_ is connected
    // either way.
    UpdateSignal& signal = balanceContainerUpdated != nullptr ? *balanceContainerUpdated : ownSignal_;
    listener_ = signal.add([this](double balance, const std::string& cause, double duration) {
        onBalanceReport(balance, cause, duration);
    });
}

CoinCountDownCounter::~CoinCountDownCounter() {
    listener_.disconnect();
}

void CoinCountDownCounter::setAmount(double amount) {
    amount_ = amount;
    if (label_) label_->text(NumberFormatUtil::format(amount_));
    // Arms the counter again, so the next matching report starts a new countdown.
    waiting_ = true;
}

void CoinCountDownCounter::onBalanceReport(double, const std::string& cause, double duration) {
    if (!waiting_ || cause != cause_) return;
    // A balance shown at once reports NaN, which leaves nothing to keep in step with. This branch
    // comes before waiting_ is cleared, because finishNow does nothing once it is false.
    if (!std::isfinite(duration) || duration <= 0) {
        finishNow();
        return;
    }
    waiting_ = false;
    // The report is in seconds and the count takes milliseconds: 0.9 becomes 900.
    if (count_) count_->countDown(amount_, duration * 1000);
}

void CoinCountDownCounter::finishNow() {
    if (!waiting_) return;
    waiting_ = false;
    if (label_) label_->text(NumberFormatUtil::format(0));
    complete.dispatch();
}

void CoinCountDownCounter::destroy() {
    // The listener goes first so that no report can start a count during the teardown.
    listener_.disconnect();
    removeChildren();
    if (frame_) frame_->dispose();
    frame_.reset();
    if (count_) count_->dispose();
    count_.reset();
    label_.reset();
    complete.removeAll();
}

}  // namespace velloran
