/*
 * Shows a balance as lit digits over unlit ones and decides how each change appears. An update
 * signal is compared with the counter's value; a rise with a counting cause gets a band, which
 * sets the sound and the duration, and other changes appear at once. The NumberCounter is built on
 * this object and shows its numbers through setValueCallback and resetCallback. Once unhook has
 * dropped the counter, the value methods do nothing and the balance reads 0.
 */
#include "ui/BalanceContainer.h"

#include <cmath>
#include <limits>

#include "asset/AssetFactory.h"
#include "asset/Scale9Asset.h"
#include "common/BalanceUpdateCause.h"
#include "common/NumberCounter.h"
#include "common/NumberFormatUtil.h"
#include "common/SlotSignals.h"
#include "common/Util.h"
#include "platform/ui/Layout.h"
#include "ui/AlignableLabel.h"
#include "ui/ISoundPlayer.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

constexpr uint32_t kUnlitColour = 0x390101;
constexpr uint32_t kLitColour = 0xF80212;

// Both labels are built here with the same font, size and padding, and aligned right, so that lit
// digits cover the unlit ones counted from the right: "42" lies over the last two.
std::shared_ptr<AlignableLabel> digits(double fontSize, uint32_t colour) {
    auto label = AlignableLabel::create(Util::getFontStyle("DIGITAL", fontSize, colour, "left"));
    label->horizontalAlign(pf::ui::HorizontalAlign::Right);
    label->layout()->paddingTop = 3;
    label->layout()->paddingRight = 12;
    return label;
}

}  // namespace

BalanceContainer::BalanceContainer(std::shared_ptr<AssetFactory> assetFactory, ui::ISoundPlayer& soundPlayer,
                                   const std::string& frameAssetName, Options options)
    : frame_(assetFactory->getScale9Asset(frameAssetName, options.width, options.height)),
      balanceBgLabel_(digits(options.fontSize, kUnlitColour)),
      balanceLabel_(digits(options.fontSize, kLitColour)),
      soundPlayer_(&soundPlayer),
      announceToTopBar_(options.announceToTopBar) {
    if (frame_) {
        addChild(frame_);
    }
    // The unlit label is added first so that the lit one is drawn above it.
    addChild(balanceBgLabel_);
    addChild(balanceLabel_);
    balanceBgLabel_->text(NumberFormatUtil::zeroPad(0, options.bgLength));
    balanceLabel_->text("");
    if (options.listenToSignals) {
        connections_ += SlotSignals::showWinnings.add(
            [this](double win, double seconds) { onShowWinnings(win, seconds); });
        connections_ += SlotSignals::updateBalance.add(
            [this](double value, const std::string& cause) { onUpdateBalance(value, cause); });
    }
    numberCounter_ = std::make_unique<NumberCounter>(*this);
}

// An owner may have called destroy already; it then finds its pointers empty and has nothing left
// to release.
BalanceContainer::~BalanceContainer() {
    destroy();
}

double BalanceContainer::balance() const {
    return numberCounter_ ? numberCounter_->getValue() : 0;
}

void BalanceContainer::balance(double value) {
    if (numberCounter_) numberCounter_->updateValue(value, false, 0, 0);
}

void BalanceContainer::updateBalance(double value, double duration) {
    if (!numberCounter_) return;
    // NaN fails this test as well, so a duration reported by another display's
    // balanceContainerUpdated can be passed straight in: an uncounted change is shown at once here
    // too.
    if (duration > 0) {
        numberCounter_->updateValue(value, true, duration, 0);
    } else {
        numberCounter_->updateValue(value, false, 0, 0);
    }
}

double BalanceContainer::width() const {
    return frame_ ? frame_->width() * scaleX() : pf::display::Sprite::width();
}

double BalanceContainer::height() const {
    return frame_ ? frame_->height() * scaleY() : pf::display::Sprite::height();
}

// The labels get the frame's size without this display's scale, because as children they are
// scaled along with it. Without a frame they are sized to 0 by 0.
void BalanceContainer::validate() {
    const double w = frame_ ? frame_->width() : 0;
    const double h = frame_ ? frame_->height() : 0;
    for (const auto& label : {balanceBgLabel_, balanceLabel_}) {
        if (!label) continue;
        label->setSize(w, h);
        label->validate();
    }
}

void BalanceContainer::setValueCallback(double value) {
    if (balanceLabel_) balanceLabel_->text(NumberFormatUtil::format(value));
    if (announceToTopBar_) SlotSignals::setTopBarBalance.dispatch(value);
}

void BalanceContainer::resetCallback() {
    if (balanceLabel_) balanceLabel_->text("");
}

// A rise must pass both limits of a band to leave it. From 10000 to 11500 the rise is 1500 but the
// ratio only 1.15, so it is Short. From 100 to 1000 the ratio is 10 but the rise 900, so it is
// Medium. From 1000 to 5000 both limits are passed, which gives Long.
BalanceContainer::Band BalanceContainer::bandOf(double current, double target) {
    const double rise = target - current;
    // Starting from 0 there is no ratio; infinity leaves the decision to the rise alone, so 500 is
    // Short, 800 Medium and 1001 Long.
    const double ratio = current == 0 ? std::numeric_limits<double>::infinity() : target / current;
    if (rise <= 500 || ratio <= 1.2) return Band::Short;
    if (rise <= 1000 || ratio <= 2) return Band::Medium;
    return Band::Long;
}

bool BalanceContainer::causeCounts(const std::string& cause) {
    for (const char* counted :
         {BalanceUpdateCause::PURCHASE, BalanceUpdateCause::PURCHASE_RESTORED, BalanceUpdateCause::CROSS_LINK,
          BalanceUpdateCause::HOURLY_BONUS_COLLECTED, BalanceUpdateCause::PICK_RESULT,
          BalanceUpdateCause::CLAIMED_REWARD, BalanceUpdateCause::CLAIMED_TOURNAMENT_PRICE,
          BalanceUpdateCause::LEVEL_BONUS_COLLECTED}) {
        if (cause == counted) return true;
    }
    return false;
}

void BalanceContainer::onUpdateBalance(double value, const std::string& cause) {
    if (!numberCounter_) return;
    const double current = numberCounter_->getValue();
    // An unchanged value is dropped without a report, except for INIT, whose listeners are told
    // even when the number stays the same.
    if (value == current && cause != BalanceUpdateCause::INIT) {
        return;
    }
    // NaN stays in place unless a band is chosen, and so tells listeners that nothing was counted.
    double duration = std::numeric_limits<double>::quiet_NaN();
    if (causeCounts(cause) && current < value) {
        switch (bandOf(current, value)) {
            case Band::Short:
                duration = SHORT_DURATION;
                soundPlayer_->playCountShortSound();
                break;
            case Band::Medium:
                duration = MEDIUM_DURATION;
                soundPlayer_->playCountMediumSound();
                break;
            case Band::Long:
                duration = LONG_DURATION;
                soundPlayer_->playCountLongSound();
                break;
        }
        numberCounter_->updateValue(value, true, duration, 0);
    } else {
        numberCounter_->updateValue(value, false, 0, 0);
    }
    // The report goes out after the counter has the new value, so a listener that reads balance()
    // gets that one.
    balanceContainerUpdated.dispatch(value, cause, duration);
}

// The win is added to the counter's value rather than replacing it, over the seconds the signal
// gives. No band, sound or balanceContainerUpdated report is involved.
void BalanceContainer::onShowWinnings(double win, double seconds) {
    if (numberCounter_) numberCounter_->increaseValue(win, true, seconds, 500);
}

// The signals are cut before the counter is dropped, so no update arrives halfway through.
void BalanceContainer::unhook() {
    connections_.disconnectAll();
    if (numberCounter_) {
        numberCounter_->destroy();
        numberCounter_.reset();
    }
    balanceContainerUpdated.removeAll();
}

void BalanceContainer::destroy() {
    // The count has to end first, since its steps write to the labels released below.
    unhook();
    for (auto* part : {static_cast<pf::display::DisplayObject*>(balanceLabel_.get()),
                       static_cast<pf::display::DisplayObject*>(frame_.get()),
                       static_cast<pf::display::DisplayObject*>(balanceBgLabel_.get())}) {
        if (part != nullptr) {
            removeChild(part);
            part->dispose();
        }
    }
    balanceLabel_.reset();
    frame_.reset();
    balanceBgLabel_.reset();
    balanceContainerUpdated.removeAll();
}

}  // namespace velloran
