/*
 * Turns touches into button states and taps, and draws the skin, icon and label that belong to the
 * current state. onTouch() moves the state through setState(), which marks the button invalid; the
 * next draw() then resolves skin and icon for that state, refreshes the label and calls
 * layoutContent() to measure and place them. The setters likewise store values and invalidate
 * instead of laying out at once. A press is tracked by pressed_, touchId_ and longPressed_, which
 * decide together whether a release counts as a tap.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayEvent.h"
#include "platform/display/Painter.h"
#include "platform/ui/Cursor.h"

namespace pf::ui {

// The label renderer is created here but becomes a child in initialize(), so setters such as
// setIsEnabled() can use it before the button is initialized.
Button::Button() : labelRenderer_(TextRenderer::create()) {
    addEventListener(display::events::kTouch,
                     [this](pf::core::Event& e) { onTouch(static_cast<const display::TouchEvent&>(e)); });
}

Button::~Button() = default;

void Button::initialize() {
    labelRenderer_->setTouchable(false);
    addRawChild(labelRenderer_);
}

void Button::setLabel(std::string text) {
    if (label_ == text) return;
    label_ = std::move(text);
    invalidate(Invalidation::Data);
}

// The old skin is removed and forgotten at once. refreshSkin() passes skin_ to the selector as the
// current value, and a new selector must not be handed a skin that came from the previous one.
void Button::setSkinSelector(std::shared_ptr<StateSkinSelector> selector) {
    skinSelector_ = std::move(selector);
    if (skin_) {
        removeRawChild(skin_.get(), true);
        skin_.reset();
    }
    invalidate(Invalidation::Skin);
}

void Button::setDefaultLabelFormat(text::ElementFormat f) {
    labelFormats_.setDefaultValue(std::move(f));
    invalidate(Invalidation::Styles);
}
void Button::setDownLabelFormat(text::ElementFormat f) {
    setLabelFormatForState(std::move(f), ButtonState::Down);
}
void Button::setHoverLabelFormat(text::ElementFormat f) {
    setLabelFormatForState(std::move(f), ButtonState::Hover);
}
void Button::setDisabledLabelFormat(text::ElementFormat f) {
    setLabelFormatForState(std::move(f), ButtonState::Disabled);
}
void Button::setLabelFormatForState(text::ElementFormat f, ButtonState state, bool selected) {
    labelFormats_.setValueForState(std::move(f), state, selected);
    invalidate(Invalidation::Styles);
}

void Button::setDefaultIcon(std::shared_ptr<display::DisplayObject> icon) {
    icons_.setDefaultValue(std::move(icon));
    invalidate(Invalidation::Styles);
}
void Button::setDownIcon(std::shared_ptr<display::DisplayObject> icon) {
    setIconForState(std::move(icon), ButtonState::Down);
}
void Button::setHoverIcon(std::shared_ptr<display::DisplayObject> icon) {
    setIconForState(std::move(icon), ButtonState::Hover);
}
void Button::setDisabledIcon(std::shared_ptr<display::DisplayObject> icon) {
    setIconForState(std::move(icon), ButtonState::Disabled);
}
void Button::setIconForState(std::shared_ptr<display::DisplayObject> icon, ButtonState state, bool selected) {
    icons_.setValueForState(std::move(icon), state, selected);
    invalidate(Invalidation::Styles);
}

// The earlier group is detached without asking for its disposal, unlike a replaced skin. Null just
// removes the current group.
void Button::addLabel(std::shared_ptr<display::DisplayObject> group) {
    if (labelChild_) removeRawChild(labelChild_.get());
    labelChild_ = std::move(group);
    if (labelChild_) addRawChild(labelChild_);
}

void Button::setPadding(double value) {
    paddingTop = paddingRight = paddingBottom = paddingLeft = value;
    invalidate(Invalidation::Layout);
}

// Control::setIsEnabled() has to run first, because setState() consults isEnabled(). Disabling
// also drops a press in progress and its timer, so a finger lifted after the button is enabled
// again does not trigger it.
void Button::setIsEnabled(bool value) {
    Control::setIsEnabled(value);
    if (!value) {
        pressed_ = false;
        longPressTimer_.cancel();
    }
    setState(value ? ButtonState::Up : ButtonState::Disabled);
    labelRenderer_->setIsEnabled(value);
}

// While the button is disabled, whatever state is requested becomes Disabled. An unchanged state
// returns early and causes no new validation, which matters because Moved events call this
// repeatedly.
void Button::setState(ButtonState state) {
    if (!isEnabled()) state = ButtonState::Disabled;
    if (state_ == state) return;
    state_ = state;
    invalidate(Invalidation::State);
}

// Grows the area evenly on both sides when the button is smaller than the minimum. A 30 x 20
// button with a minimum of 44 x 44 gives x = (30 - 44) / 2 = -7 and y = (20 - 44) / 2 = -12, so
// the rectangle starts outside the button's own bounds.
display::Rectangle Button::touchRect() const {
    const double w = std::max(actualWidth(), minTouchWidth);
    const double h = std::max(actualHeight(), minTouchHeight);
    return {(actualWidth() - w) / 2, (actualHeight() - h) / 2, w, h};
}

// Answers with the button itself and does not search its children, so skin, icon and composite
// label do not become touch targets. The mask is tested first and can therefore cut into the
// enlarged touch area.
std::shared_ptr<display::DisplayObject> Button::hitTest(display::Point local) {
    if (!visible() || !touchable() || !hitTestMask(local)) return nullptr;
    if (touchRect().contains(local)) return shared_from_this();
    return nullptr;
}

// Walks up through the ancestors and asks those that are Controls whether they have taken this
// touch over, for instance to scroll. Such a touch must not end as a tap.
bool Button::claimedByScroller(int touchId) const {
    for (const display::DisplayObjectContainer* p = parent(); p != nullptr; p = p->parent()) {
        if (const auto* control = dynamic_cast<const Control*>(p); control && control->claimsTouch(touchId)) {
            return true;
        }
    }
    return false;
}

void Button::onTouch(const display::TouchEvent& event) {
    if (!isEnabled()) return;
    const display::Touch* touch = event.getTouch(this);
    if (touch == nullptr) {
        // The hovering pointer left.
        if (!pressed_) setState(ButtonState::Up);
        if (useHandCursor) Cursor::request(false);
        return;
    }
    const display::Point at = touch->getLocation(this);
    const bool inside = touchRect().contains(at);
    switch (touch->phase()) {
        case display::TouchPhase::Hover:
            if (!pressed_) setState(ButtonState::Hover);
            if (useHandCursor) Cursor::request(true);
            break;
        case display::TouchPhase::Began: {
            pressed_ = true;
            touchId_ = touch->id();
            longPressed_ = false;
            setState(ButtonState::Down);
            // Stops a timer left from an earlier press, which would otherwise fire during this
            // one.
            longPressTimer_.cancel();
            if (isLongPressEnabled) {
                std::weak_ptr<display::DisplayObject> weak = weak_from_this();
                const auto ms = static_cast<int64_t>(std::llround(longPressDuration * 1000.0));
                // The weak pointer does not keep the button alive while the timer waits; `this`
                // may be used just because weak.expired() is checked first. A duration of 0.5 s is
                // scheduled as 500 ms.
                longPressTimer_ = connections_.keep(pf::core::Clock::runtime().schedule(ms, [weak, this] {
                    // The state must still be Down when the time is up, so a finger that is off
                    // the button then causes no long press. Moving off does not cancel the timer:
                    // a finger that returns in time still gets it at the original moment.
                    if (weak.expired() || !pressed_ || state_ != ButtonState::Down) return;
                    longPressed_ = true;
                    onLongPress.dispatch();
                }));
            }
            break;
        }
        case display::TouchPhase::Moved:
            if (pressed_ && touch->id() == touchId_) {
                // Sliding off shows Up but keeps pressed_, so sliding back on shows Down again and
                // the release can still be a tap.
                setState(inside && !claimedByScroller(touchId_) ? ButtonState::Down : ButtonState::Up);
            }
            break;
        case display::TouchPhase::Ended: {
            // The release of another finger leaves the tracked press untouched.
            if (!pressed_ || touch->id() != touchId_) break;
            pressed_ = false;
            longPressTimer_.cancel();
            // Computed before longPressed_ is cleared on the next line, since a long press must
            // suppress the tap. The press is fully reset before trigger() runs, so listeners see a
            // button that is already up.
            const bool tap = inside && !longPressed_ && !claimedByScroller(touchId_);
            longPressed_ = false;
            setState(ButtonState::Up);
            if (tap) {
                // The listeners may dispose the button; keep it alive until this handler returns.
                auto self = shared_from_this();
                trigger();
            }
            break;
        }
    }
}

void Button::trigger() {
    onTriggered.dispatch();
}

// The selector receives the current skin and may return the same object, in which case nothing is
// swapped. A new skin goes to index 0, beneath everything else. Its size is recorded now, before
// layoutContent() stretches it to the button; measured later, it would report the stretched size
// and the button could not shrink back.
void Button::refreshSkin() {
    if (!skinSelector_) return;
    auto next = skinSelector_->updateValue(state_, showsSelected(), skin_);
    if (next == skin_) return;
    if (skin_) removeRawChild(skin_.get(), true);
    skin_ = std::move(next);
    if (skin_) {
        skin_->setTouchable(false);
        addRawChildAt(skin_, 0);
        skinWidth_ = skin_->width();
        skinHeight_ = skin_->height();
    } else {
        skinWidth_ = skinHeight_ = 0;
    }
}

void Button::refreshIcon() {
    const auto& resolved = icons_.resolve(state_, showsSelected());
    std::shared_ptr<display::DisplayObject> next = resolved ? *resolved : nullptr;
    if (next == icon_) return;
    // The old icon is detached but not disposed, because icons_ still holds it for the next time
    // its state comes up. The parent check covers an icon that has meanwhile been placed in
    // another container.
    if (icon_ && icon_->parent() == this) removeRawChild(icon_.get());
    icon_ = std::move(next);
    if (icon_) {
        icon_->setTouchable(false);
        // Above the skin, below the label.
        addRawChildAt(icon_, skin_ ? 1 : 0);
    }
}

void Button::refreshLabel() {
    labelRenderer_->setText(label_);
    const auto& format = labelFormats_.resolve(state_, showsSelected());
    labelRenderer_->setElementFormat(format);
    labelRenderer_->setTextAlign(labelAlign);
    labelRenderer_->setWordWrap(wordWrapLabel);
    labelRenderer_->setVisible(!label_.empty());
}

// The skin comes before the icon because the icon's child index depends on whether a skin exists.
// The label is refreshed on every pass, since labelAlign and wordWrapLabel are plain fields that
// raise no flag of their own. The composite label goes last in the child order, so a newly added
// skin or icon cannot cover it.
void Button::draw() {
    if (isInvalid(Invalidation::State | Invalidation::Skin | Invalidation::Selected | Invalidation::Styles)) {
        refreshSkin();
        refreshIcon();
    }
    refreshLabel();
    layoutContent();
    if (labelChild_) setChildIndex(labelChild_.get(), numChildren() - 1);
}

// Works in two passes: it first measures icon and label to settle the button's size, then places
// them as one block inside the paddings. The offsets are added at the very end and affect neither
// the measured size nor the alignment.
void Button::layoutContent() {
    const double padH = paddingLeft + paddingRight;
    const double padV = paddingTop + paddingBottom;
    const bool hasLabel = !label_.empty();
    double iconW = 0;
    double iconH = 0;
    if (icon_) {
        validateItem(*icon_);
        iconW = icon_->width();
        iconH = icon_->height();
    }
    const bool sideBySide = iconPosition == RelativePosition::Left || iconPosition == RelativePosition::Right;
    // The gap counts just when both icon and label are present. An infinite gap cannot be summed,
    // so minGap stands in for it while measuring.
    const double usedGap = (icon_ && hasLabel) ? (std::isfinite(gap) ? gap : minGap) : 0;
    // The label wraps within the width the button has left for it.
    if (isSet(explicitWidth()) && hasLabel) {
        // An explicit width of 200 with paddings of 10 + 10, a 24 wide icon beside the label and a
        // gap of 6 leaves 200 - 20 - 30 = 150 for the label. An icon above or below takes no width
        // away.
        const double room = explicitWidth() - padH - (sideBySide ? iconW + usedGap : 0);
        labelRenderer_->setMaxWidth(std::max(0.0, room));
    } else {
        labelRenderer_->setMaxWidth(std::numeric_limits<double>::infinity());
    }
    labelRenderer_->setWidth(kUnset);
    double labelW = 0;
    double labelH = 0;
    if (hasLabel) {
        labelRenderer_->validate();
        labelW = labelRenderer_->actualWidth();
        labelH = labelRenderer_->actualHeight();
    }
    const double contentW = sideBySide ? labelW + iconW + usedGap : std::max(labelW, iconW);
    const double contentH = sideBySide ? std::max(labelH, iconH) : labelH + iconH + usedGap;
    // A size set on the selector takes precedence over the skin's recorded size.
    const double sw = skinSelector_ && isSet(skinSelector_->width) ? skinSelector_->width : skinWidth_;
    const double sh = skinSelector_ && isSet(skinSelector_->height) ? skinSelector_->height : skinHeight_;
    // The larger of content and skin wins: content of 80 plus paddings of 20 gives 100, but a 120
    // wide skin makes it 120. The actual sizes are read after this call because they depend on it.
    saveMeasurements(std::max(contentW + padH, sw), std::max(contentH + padV, sh));
    const double w = actualWidth();
    const double h = actualHeight();
    if (skin_) {
        skin_->setPosition(0, 0);
        skin_->setWidth(w);
        skin_->setHeight(h);
    }

    // The block of icon and label within the paddings.
    const double innerW = std::max(0.0, w - padH);
    const double innerH = std::max(0.0, h - padV);
    // With an infinite gap the block takes the full inner length along the icon's axis, and the
    // two parts go to its opposite ends. Alignment along that axis then has no space left to
    // distribute.
    const bool spread = icon_ && hasLabel && !std::isfinite(gap);
    const double blockW = spread && sideBySide ? innerW : contentW;
    const double blockH = spread && !sideBySide ? innerH : contentH;
    double bx = paddingLeft;
    // An inner width of 180 and a block of 100 shift the block by 40. When the block is wider than
    // the inner width the shift is negative, so centred content sticks out equally on both sides.
    if (horizontalAlign == HorizontalAlign::Center) bx += (innerW - blockW) / 2;
    if (horizontalAlign == HorizontalAlign::Right) bx += innerW - blockW;
    double by = paddingTop;
    if (verticalAlign == VerticalAlign::Middle) by += (innerH - blockH) / 2;
    if (verticalAlign == VerticalAlign::Bottom) by += innerH - blockH;

    double iconX = bx;
    double iconY = by;
    double labelX = bx;
    double labelY = by;
    if (sideBySide) {
        iconY = by + (blockH - iconH) / 2;
        labelY = by + (blockH - labelH) / 2;
        if (iconPosition == RelativePosition::Left) {
            iconX = bx;
            labelX = spread ? bx + blockW - labelW : bx + iconW + usedGap;
        } else {
            labelX = bx;
            iconX = spread ? bx + blockW - iconW : bx + labelW + usedGap;
        }
        if (!icon_) labelX = bx + (blockW - labelW) / 2;
    } else {
        iconX = bx + (blockW - iconW) / 2;
        labelX = bx + (blockW - labelW) / 2;
        if (iconPosition == RelativePosition::Top) {
            iconY = by;
            labelY = spread ? by + blockH - labelH : by + iconH + usedGap;
        } else {
            labelY = by;
            iconY = spread ? by + blockH - iconH : by + labelH + usedGap;
        }
        if (!icon_) labelY = by + (blockH - labelH) / 2;
    }
    if (icon_) icon_->setPosition(iconX + iconOffsetX, iconY + iconOffsetY);
    labelRenderer_->setPosition(labelX + labelOffsetX, labelY + labelOffsetY);
}

// At scale 1 the container draws as usual. Otherwise the children are drawn here through a matrix
// that scales about the centre: for a 100 x 40 button at 0.9, the corner (0, 0) lands on (5, 2).
// Layout and touch area keep their unscaled size, so the feedback cannot move the button from
// under the finger.
void Button::render(display::Painter& painter) {
    validate();
    const double s = state_ == ButtonState::Down    ? scaleWhenDown
                     : state_ == ButtonState::Hover ? scaleWhenHovering
                                                    : 1.0;
    if (s == 1.0) {
        DisplayObjectContainer::render(painter);
        return;
    }
    const double cx = actualWidth() / 2;
    const double cy = actualHeight() / 2;
    const display::Matrix about = display::Matrix::translation(-cx, -cy)
                                      .then(display::Matrix::scaling(s, s))
                                      .then(display::Matrix::translation(cx, cy));
    for (const auto& child : children()) {
        // This branch bypasses the container's own render(), so it has to skip hidden, disposed,
        // mask and fully transparent children itself.
        if (!child->visible() || child->disposed() || child->isMask() || child->alpha() <= 0) continue;
        painter.drawObject(*child, child->transformationMatrix().then(about), child->alpha());
    }
}

void Button::dispose() {
    longPressTimer_.cancel();
    // Icons not shown now are not children, so the container would not dispose them.
    auto disposeIcon = [this](const std::optional<std::shared_ptr<display::DisplayObject>>& icon) {
        // The icon on display is left to the container. One icon may serve several states, and the
        // disposed() check keeps it from being disposed twice.
        if (icon && *icon && (*icon)->parent() != this && !(*icon)->disposed()) (*icon)->dispose();
    };
    disposeIcon(icons_.defaultValue());
    disposeIcon(icons_.defaultSelectedValue());
    for (ButtonState s : {ButtonState::Up, ButtonState::Down, ButtonState::Hover, ButtonState::Disabled}) {
        disposeIcon(icons_.valueForState(s, false));
        disposeIcon(icons_.valueForState(s, true));
    }
    Control::dispose();
}

}  // namespace pf::ui
