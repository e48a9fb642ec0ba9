/*
 * Shows children through a vertical window and turns touch drags into scroll positions. The layout
 * pass sets the view port and the scroll limit, which drag handling, hit testing and drawing then
 * read. A drag changes the position through setVerticalScrollPosition(), which clamps and
 * invalidates; laid-out content moves at the next layout pass. Subclasses take part through the
 * chrome hooks, asked for sizes before the view port is computed and for placement after it.
 */
#include "platform/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayEvent.h"
#include "platform/display/Painter.h"

namespace pf::ui {

ScrollContainer::ScrollContainer() {
    addEventListener(display::events::kTouch,
                     [this](pf::core::Event& e) { onTouch(static_cast<const display::TouchEvent&>(e)); });
}

void ScrollContainer::setPadding(double value) {
    for (double& p : padding_) p = value;
    invalidate(Invalidation::Layout);
}
void ScrollContainer::setPaddingTop(double v) {
    padding_[0] = v;
    invalidate(Invalidation::Layout);
}
void ScrollContainer::setPaddingRight(double v) {
    padding_[1] = v;
    invalidate(Invalidation::Layout);
}
void ScrollContainer::setPaddingBottom(double v) {
    padding_[2] = v;
    invalidate(Invalidation::Layout);
}
void ScrollContainer::setPaddingLeft(double v) {
    padding_[3] = v;
    invalidate(Invalidation::Layout);
}

void ScrollContainer::setVerticalScrollPosition(double value) {
    const double clamped = std::clamp(value, 0.0, std::max(0.0, maxScrollY_));
    if (clamped == scrollY_) return;
    scrollY_ = clamped;
    invalidate(Invalidation::Scroll);
    onScroll.dispatch();
}

// With the On policy a drag starts even when the content fits; its signals go out while the
// position stays clamped at 0.
bool ScrollContainer::canScroll() const {
    if (verticalScrollPolicy == ScrollPolicy::Off) return false;
    return verticalScrollPolicy == ScrollPolicy::On || maxScrollY_ > 0;
}

void ScrollContainer::draw() {
    layoutScroller();
}

void ScrollContainer::layoutScroller() {
    const double padH = padding_[1] + padding_[3];
    const double padV = padding_[0] + padding_[2];
    // The content's own box: the container's explicit width less the paddings; its height is what
    // the content needs (it scrolls when taller than the view port).
    ViewPortBounds bounds;
    bounds.explicitWidth = isSet(explicitWidth()) ? std::max(0.0, explicitWidth() - padH) : kUnset;
    bounds.maxWidth = std::isfinite(maxWidth()) ? std::max(0.0, maxWidth() - padH) : bounds.maxWidth;
    bounds.minWidth = std::max(0.0, minWidth() - padH);
    const LayoutResult content = layoutContent(bounds);
    const double contentW = isSet(bounds.explicitWidth) ? bounds.explicitWidth : content.viewPortWidth;
    // Without an explicit width the wider of padded content and chrome wins, then the minimum and
    // maximum limits apply: content 200 with paddings of 20 and chrome 250 gives 250.
    const double width0 = std::max(contentW + padH, chromeWidth());
    const double measuredW = isSet(explicitWidth()) ? explicitWidth() : width0;
    const double w = isSet(explicitWidth())
                         ? explicitWidth()
                         : std::clamp(measuredW, minWidth(), std::max(minWidth(), maxWidth()));
    const double top = chromeTop(w);
    const double bottom = chromeBottom(w);
    saveMeasurements(w, top + padV + content.contentHeight + bottom);
    // The height is saved above before actualHeight() is read here. With an actual height of 200,
    // vertical paddings of 20, no chrome and content 500 high, the view is 180 and the scroll
    // limit 320.
    const double viewH = std::max(0.0, actualHeight() - top - bottom - padV);
    viewPort_ = {padding_[3], top + padding_[0], std::max(0.0, actualWidth() - padH), viewH};
    maxScrollY_ = std::max(0.0, content.contentHeight - viewH);
    // The limit may have shrunk since the last pass, so a position of 300 under a new limit of 250
    // becomes 250. It is assigned directly, without dispatching onScroll.
    scrollY_ = std::clamp(scrollY_, 0.0, maxScrollY_);
    // Laid-out content moves with the view port and the scroll position; without a layout children
    // keep the positions their owner gave them.
    if (layout()) {
        // The offset is added to the positions layoutContent() has just set, so it must run once
        // per layout; a second run would shift the items twice.
        for (auto* item : layoutChildren())
            item->setPosition(item->x() + viewPort_.x, item->y() + viewPort_.y - scrollY_);
    }
    if (auto bg = backgroundSkin()) {
        bg->setPosition(0, 0);
        bg->setWidth(actualWidth());
        bg->setHeight(actualHeight());
    }
    placeChrome();
}

void ScrollContainer::onTouch(const display::TouchEvent& event) {
    const display::Touch* touch = event.getTouch(this);
    if (touch == nullptr) return;
    switch (touch->phase()) {
        case display::TouchPhase::Began: {
            const display::Point at = touch->getLocation(this);
            // A press outside the view port, such as on a header, starts no drag.
            if (!viewPort_.contains(at)) return;
            pressed_ = true;
            dragging_ = false;
            touchId_ = touch->id();
            startY_ = touch->globalY();
            startScroll_ = scrollY_;
            break;
        }
        case display::TouchPhase::Moved: {
            if (!pressed_ || touch->id() != touchId_) return;
            // Converts the global movement to the container's own scale, so 30 points at scaleY 2
            // count as 15; the lower bound prevents division by zero.
            const double dy = (touch->globalY() - startY_) / std::max(1e-9, std::abs(scaleY()));
            if (!dragging_ && std::abs(dy) > dragThreshold && canScroll()) {
                dragging_ = true;
                onScrollStart.dispatch();
            }
            // Measured from the press rather than added up per move, so clamping at an end loses
            // nothing. Dragging up by 30 from position 100 gives 130.
            if (dragging_) setVerticalScrollPosition(startScroll_ - dy);
            break;
        }
        case display::TouchPhase::Ended: {
            if (!pressed_ || touch->id() != touchId_) return;
            pressed_ = false;
            if (dragging_) {
                // Cleared before the dispatch, so listeners already see isScrolling() as false.
                dragging_ = false;
                onScrollEnd.dispatch();
            }
            break;
        }
        case display::TouchPhase::Hover:
            break;
    }
}

std::shared_ptr<display::DisplayObject> ScrollContainer::hitTest(display::Point local) {
    if (!visible() || !touchable() || !hitTestMask(local)) return nullptr;
    const auto& kids = children();
    // Runs against the drawing order, so the child drawn last gets the touch first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        display::DisplayObject& child = **it;
        if (child.isMask()) continue;
        // Content is clipped to the view port when drawn, so its hidden parts must not take
        // touches either; raw children are exempt.
        if (!isRawChild(&child) && !viewPort_.contains(local)) continue;
        const display::Point inChild = child.transformationMatrix().inverted().transform(local);
        if (auto hit = child.hitTest(inChild)) return hit;
    }
    // The view port itself takes touches, so that empty parts of it can be dragged.
    if (viewPort_.contains(local)) return shared_from_this();
    return nullptr;
}

void ScrollContainer::render(display::Painter& painter) {
    validate();
    const bool maskPass = painter.inMaskPass();
    bool clipping = false;
    for (const auto& child : children()) {
        if (!child->visible() || child->disposed() || child->isMask()) continue;
        if (!maskPass && child->alpha() <= 0) continue;
        const bool raw = isRawChild(child.get());
        // Neighbouring content children share one clip, and a raw child closes it to be drawn
        // unclipped. Content, content, raw, content therefore makes two push and pop pairs.
        if (!raw && !clipping) {
            painter.pushClip(viewPort_);
            clipping = true;
        } else if (raw && clipping) {
            painter.popClip();
            clipping = false;
        }
        painter.drawChild(*child);
    }
    if (clipping) painter.popClip();
}

}  // namespace pf::ui
