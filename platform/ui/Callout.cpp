/*
 * Opens a floating box over the stage, places it beside an origin object and takes it down again.
 * The static show() builds the box, hands it to the pop-up manager, places it and then listens to
 * the stage's touches. Sizes settle in draw(), which also places the box again while it is open,
 * so new content keeps it lined up. Only close() dispatches onClose.
 */
#include "platform/ui/Callout.h"

#include <algorithm>

#include "platform/display/DisplayEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"

namespace pf::ui {

double Callout::stagePadding = 0;

std::shared_ptr<Callout> Callout::show(std::shared_ptr<display::DisplayObject> content,
                                       const std::shared_ptr<display::DisplayObject>& origin,
                                       CalloutDirection direction, bool isModal,
                                       PopUpManager::OverlayFactory customOverlayFactory) {
    auto callout = std::make_shared<Callout>();
    callout->direction = direction;
    callout->origin_ = origin;
    callout->setContent(std::move(content));
    auto& manager = PopUpManager::getInstance();
    manager.addPopUp(callout, isModal, false, std::move(customOverlayFactory));
    callout->open_ = true;
    callout->position();
    if (auto* stage = callout->stage()) {
        // The listener sits on the stage, so it holds the box weakly rather than keeping it alive.
        std::weak_ptr<display::DisplayObject> weak = callout;
        callout->stageConnections_ +=
            stage->addEventListener(display::events::kTouch, [weak](pf::core::Event& e) {
                auto self = std::dynamic_pointer_cast<Callout>(weak.lock());
                if (!self || !self->open_ || !self->closeOnTouchEndedOutside) return;
                const auto& event = static_cast<const display::TouchEvent&>(e);
                for (const auto& touch : event.touches) {
                    // Only a press made while open counts (the tap that opened it is still ending).
                    if (touch.phase() == display::TouchPhase::Began) self->armed_ = true;
                    if (touch.phase() == display::TouchPhase::Ended && self->armed_ &&
                        !touch.isTouching(self.get())) {
                        self->close();
                        return;
                    }
                }
            });
    }
    return callout;
}

void Callout::setContent(std::shared_ptr<display::DisplayObject> content) {
    // The earlier content is taken out undisposed, whereas a replaced background skin is disposed.
    if (content_ && content_->parent() == this) removeRawChild(content_.get());
    content_ = std::move(content);
    if (content_) addRawChild(content_);
    invalidate(Invalidation::Data);
}

void Callout::setBackgroundSkin(std::shared_ptr<display::DisplayObject> skin) {
    if (background_) removeRawChild(background_.get(), true);
    background_ = std::move(skin);
    // Index 0 puts the skin beneath the content, whichever of them was set first.
    if (background_) addRawChildAt(background_, 0);
    invalidate(Invalidation::Skin);
}

void Callout::draw() {
    double cw = 0;
    double ch = 0;
    if (content_) {
        validateItem(*content_);
        cw = content_->width();
        ch = content_->height();
        placeItem(*content_, padding_, padding_);
    }
    saveMeasurements(cw + 2 * padding_, ch + 2 * padding_);
    if (background_) {
        background_->setPosition(0, 0);
        background_->setWidth(actualWidth());
        background_->setHeight(actualHeight());
    }
    if (open_) position();
}

void Callout::position() {
    display::Stage* s = stage();
    if (s == nullptr) return;
    // Placing needs current sizes. When draw() is the caller, validation is already running and
    // this returns at once.
    validate();
    const double w = actualWidth();
    const double h = actualHeight();
    double x = (s->stageWidth() - w) / 2;
    double y = (s->stageHeight() - h) / 2;
    if (auto origin = origin_.lock(); origin && origin->stage() == s) {
        const display::Rectangle b = origin->getBounds(s);
        x = b.x + b.width / 2 - w / 2;
        // With a stagePadding of 10 and a box 100 high, an origin at y 120 leaves 20 above, so Any
        // opens upward; at y 105 only 5 is left and it opens below.
        const bool roomAbove = b.y - h >= stagePadding;
        const bool up =
            direction == CalloutDirection::Up || (direction == CalloutDirection::Any && roomAbove);
        y = up ? b.y - h : b.bottom();
    }
    // The inner max keeps the upper limit from falling under the lower one, which std::clamp does
    // not allow; a box too wide starts at stagePadding. On a stage 320 wide with padding 10, a box
    // 100 wide stays between 10 and 210.
    x = std::clamp(x, stagePadding, std::max(stagePadding, s->stageWidth() - stagePadding - w));
    y = std::clamp(y, stagePadding, std::max(stagePadding, s->stageHeight() - stagePadding - h));
    setPosition(x, y);
}

void Callout::close() {
    if (!open_) return;
    // Cleared first, so that a close() made from an onClose listener does nothing.
    open_ = false;
    stageConnections_.disconnectAll();
    // The content goes back to its owner.
    if (content_ && content_->parent() == this) removeRawChild(content_.get());
    content_.reset();
    // Keeps the box alive after the manager lets go of it, until dispose() below has run.
    auto self = shared_from_this();
    PopUpManager::getInstance().removePopUp(this);
    onClose.dispatch();
    dispose();
}

void Callout::dispose() {
    stageConnections_.disconnectAll();
    Control::dispose();
}

}  // namespace pf::ui
