/*
 * Runs a one-message strip driven by signals. A message passes from show, which clears the old
 * one, through slideTo into view, and a timer then calls hide to slide it out. The slider pointer
 * doubles as the alive mark: once destroy has dropped it, show, update and reset do nothing.
 */
#include "games/common/MessageBar.h"

#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/SlotSignals.h"
#include "components/LayoutGroupFactory.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/display/Quad.h"
#include "platform/ui/LayoutGroup.h"
#include "theme/StyleNames.h"
#include "theme/VelloranTheme.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

constexpr double kRowY = 5;
constexpr double kFontSize = 24;
constexpr double kWhite = 16777215;
constexpr double kBackgroundAlpha = 0.5;

}  // namespace

MessageBar::MessageBar(double width) : width_(width), fixedScale_(width / REF_WIDTH) {
    // A width of 1264 gives a scale of 2, so the strip is 80 high, its font 48, its row at y 10
    // and its hidden position at y -80.
    const double height = REF_HEIGHT * fixedScale_;
    VelloranTheme::getInstance().createFontStyle(StyleNames::MESSAGE_BAR_LABEL_STYLE, "REGULAR",
                                                 kFontSize * fixedScale_, kWhite, "center");
    slider_ = pf::display::Sprite::create();
    background_ = pf::display::Quad::create(width_, height, 0x000000);
    background_->setAlpha(kBackgroundAlpha);
    slider_->addChild(background_);
    row_ = LayoutGroupFactory::horizontalCenteredAlignedLayoutGroup();
    row_->setWidth(width_);
    row_->setY(kRowY * fixedScale_);
    label_ = ThemedLabel::create();
    label_->setName("messageBarLabel");
    label_->setStyleName(StyleNames::MESSAGE_BAR_LABEL_STYLE);
    label_->setText("");
    row_->addChild(label_);
    slider_->addChild(row_);
    slider_->setY(hiddenY());
    addChild(slider_);
    setClipRect(pf::display::Rectangle{0, 0, width_, height});

    connections_ += SlotSignals::showMessage.add(
        [this](const std::string& text, bool keep, double seconds) { show(text, keep, seconds); });
    connections_ += SlotSignals::updateMessage.add([this](const std::string& text) { update(text); });
    connections_ += SlotSignals::resetMessage.add([this] { reset(); });
    connections_ += SlotSignals::preSpin.add([this] { reset(); });
}

MessageBar::~MessageBar() {
    connections_.disconnectAll();
    if (slide_) {
        pf::anim::FrameClock::main().remove(slide_);
    }
}

const std::string& MessageBar::text() const {
    return label_->text();
}

void MessageBar::show(const std::string& text, bool keepMessage, double hideInSeconds) {
    if (!slider_) {
        return;
    }
    // The forced reset also drops a kept message, cancels the old timer, which would otherwise
    // hide the new text too early, and puts the slider back up so that the new text slides in from
    // the top.
    reset(true);
    keepMessage_ = keepMessage;
    showing_ = true;
    label_->setText(text);
    DebugConsole::getInstance().debug("message bar: " + text);
    slideTo(0);
    // Written as a negation so that NaN also falls back to the default.
    if (!(hideInSeconds > 0)) {
        hideInSeconds = DEFAULT_SECONDS;
    }
    // The timer is registered with the connections, so disconnectAll cuts it together with the
    // signal listeners.
    hideTimer_ = connections_.keep(FrameClockUtil::delayCall([this] { hide(); }, hideInSeconds));
}

void MessageBar::update(const std::string& text) {
    if (!slider_) {
        return;
    }
    if (!showing_) {
        show(text, keepMessage_);
    } else {
        label_->setText(text);
    }
}

void MessageBar::reset(bool force) {
    if (!slider_ || (!force && keepMessage_)) {
        return;
    }
    showing_ = false;
    keepMessage_ = false;
    label_->setText("");
    hideTimer_.cancel();
    if (slide_) {
        pf::anim::FrameClock::main().remove(slide_);
        slide_.reset();
    }
    slider_->setY(hiddenY());
    // The label is reachable through label(), so it may have been moved to another parent; the
    // next message needs it in the row.
    if (label_->parent() != row_.get()) {
        row_->addChild(label_);
    }
}

// The flags drop before the slide-out ends, so an update during it starts a full show. The text
// stays in place to remain readable while the strip leaves.
void MessageBar::hide() {
    keepMessage_ = false;
    showing_ = false;
    slideTo(hiddenY());
}

void MessageBar::slideTo(double y) {
    // The running slide has to go first, or two tweens would both write the slider's y.
    if (slide_) {
        pf::anim::FrameClock::main().remove(slide_);
    }
    slide_ = FrameClockUtil::tween(slider_, SLIDE_SECONDS, {{"y", y}, {"transition", "easeIn"}});
}

void MessageBar::destroy() {
    // Listeners go first, so no signal or timer can reach the bar while its parts are released.
    // The label pointer is kept, which lets text() still answer afterwards.
    connections_.disconnectAll();
    if (slide_) {
        pf::anim::FrameClock::main().remove(slide_);
        slide_.reset();
    }
    removeChildren(0, -1, true);
    slider_.reset();
    background_.reset();
    row_.reset();
}

}  // namespace velloran
