/*
 * Stacks a main content, a covering overlay and a left drawer, all held as raw children. Opening
 * and closing flip one flag and dispatch a signal; draw() later turns the flag into visibility. A
 * touch that ends on the overlay closes the drawer. The content decides the size unless an
 * explicit one is set.
 */
#include "platform/ui/Drawers.h"

#include "platform/display/DisplayEvent.h"
#include "platform/display/Touch.h"

namespace pf::ui {

void Drawers::replacePart(std::shared_ptr<display::DisplayObject>& slot,
                          std::shared_ptr<display::DisplayObject> part) {
    if (slot == part) return;
    // A part that has meanwhile been given another parent is left there, undisposed.
    if (slot && slot->parent() == this) removeRawChild(slot.get(), true);
    slot = std::move(part);
    if (slot) addRawChild(slot);
    invalidate(Invalidation::Layout);
}

void Drawers::setContent(std::shared_ptr<display::DisplayObject> content) {
    replacePart(content_, std::move(content));
}

void Drawers::setLeftDrawer(std::shared_ptr<display::DisplayObject> drawer) {
    replacePart(leftDrawer_, std::move(drawer));
    // An open state without a drawer would leave the overlay showing; closing hides it and
    // dispatches onClose.
    if (!leftDrawer_ && open_) closeLeftDrawer();
}

void Drawers::setOverlaySkin(std::shared_ptr<display::DisplayObject> skin) {
    overlayTouch_ = pf::core::Connection{};
    replacePart(overlay_, std::move(skin));
    if (!overlay_) return;
    overlayTouch_ = overlay_->addEventListener(display::events::kTouch, [this](pf::core::Event& e) {
        const auto& event = static_cast<const display::TouchEvent&>(e);
        if (event.getTouch(overlay_.get(), display::TouchPhase::Ended) != nullptr) closeLeftDrawer();
    });
}

void Drawers::openLeftDrawer() {
    if (open_ || !leftDrawer_) return;
    open_ = true;
    invalidate(Invalidation::State);
    onOpen.dispatch();
}

void Drawers::closeLeftDrawer() {
    if (!open_) return;
    open_ = false;
    invalidate(Invalidation::State);
    onClose.dispatch();
}

void Drawers::toggleLeftDrawer() {
    if (open_) {
        closeLeftDrawer();
    } else {
        openLeftDrawer();
    }
}

void Drawers::draw() {
    double w = 0;
    double h = 0;
    if (content_) {
        if (isSet(explicitWidth())) setItemWidth(*content_, explicitWidth());
        if (isSet(explicitHeight())) setItemHeight(*content_, explicitHeight());
        validateItem(*content_);
        w = itemWidth(*content_);
        h = itemHeight(*content_);
    }
    // The overlay and the drawer below take their sizes from this result, so it has to come first.
    saveMeasurements(w, h);
    // Bottom to top: content, overlay, drawer.
    int index = 0;
    if (content_) {
        placeItem(*content_, 0, 0);
        setChildIndex(content_.get(), index++);
    }
    if (overlay_) {
        overlay_->setPosition(0, 0);
        overlay_->setWidth(actualWidth());
        overlay_->setHeight(actualHeight());
        overlay_->setVisible(open_);
        setChildIndex(overlay_.get(), index++);
    }
    if (leftDrawer_) {
        setItemHeight(*leftDrawer_, actualHeight());
        validateItem(*leftDrawer_);
        placeItem(*leftDrawer_, 0, 0);
        leftDrawer_->setVisible(open_);
        // Absent parts take no index: the drawer gets 2 above content and overlay, or 1 when one
        // of them is missing.
        setChildIndex(leftDrawer_.get(), index);
    }
}

}  // namespace pf::ui
