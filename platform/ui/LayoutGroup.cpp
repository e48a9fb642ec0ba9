/*
 * Sizes a container around its children and has a replaceable layout place them. The setters store
 * a value and invalidate; draw() hands the explicit size and limits to layoutContent(), saves the
 * view port it returns as the group's size, and only then fits the background and the clip
 * rectangle, which both read that size.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

namespace pf::ui {

std::shared_ptr<LayoutGroup> LayoutGroup::create(std::shared_ptr<Layout> layout) {
    auto group = std::make_shared<LayoutGroup>();
    group->setLayout(std::move(layout));
    return group;
}

void LayoutGroup::setLayout(std::shared_ptr<Layout> layout) {
    layout_ = std::move(layout);
    invalidate(Invalidation::Layout);
}

void LayoutGroup::setBackgroundSkin(std::shared_ptr<display::DisplayObject> skin) {
    if (background_ == skin) return;
    if (background_) removeRawChild(background_.get());
    background_ = std::move(skin);
    if (background_) {
        // Index 0 puts the skin ahead of the other raw children, so the content is drawn over it.
        addRawChildAt(background_, 0);
    }
    invalidate(Invalidation::Skin);
}

void LayoutGroup::setClipContent(bool value) {
    if (clipContent_ == value) return;
    clipContent_ = value;
    invalidate(Invalidation::Layout);
}

LayoutResult LayoutGroup::layoutContent(const ViewPortBounds& bounds) {
    auto items = layoutChildren();
    if (layout_) return layout_->layout(items, bounds);
    // No layout: the box around the children where they stand.
    double right = 0;
    double bottom = 0;
    for (auto* item : items) {
        validateItem(*item);
        // Measured from the group's origin, not from the leftmost child: a child at x 30 and 50
        // wide gives 80, one at x -20 gives 30.
        right = std::max(right, item->x() + item->width());
        bottom = std::max(bottom, item->y() + item->height());
    }
    LayoutResult result{right, bottom, 0, 0};
    // An explicit size wins over the limits, and a maximum below the minimum is raised to it, as
    // std::clamp requires ordered bounds.
    result.viewPortWidth =
        isSet(bounds.explicitWidth)
            ? bounds.explicitWidth
            : std::clamp(right, bounds.minWidth, std::max(bounds.minWidth, bounds.maxWidth));
    result.viewPortHeight =
        isSet(bounds.explicitHeight)
            ? bounds.explicitHeight
            : std::clamp(bottom, bounds.minHeight, std::max(bounds.minHeight, bounds.maxHeight));
    return result;
}

void LayoutGroup::draw() {
    ViewPortBounds bounds{explicitWidth(), explicitHeight(), minWidth(),
                          minHeight(),     maxWidth(),       maxHeight()};
    const LayoutResult result = layoutContent(bounds);
    saveMeasurements(result.viewPortWidth, result.viewPortHeight);
    if (background_) {
        background_->setPosition(0, 0);
        background_->setWidth(actualWidth());
        background_->setHeight(actualHeight());
    }
    if (clipContent_) {
        setClipRect(display::Rectangle{0, 0, actualWidth(), actualHeight()});
    } else {
        // Removes the rectangle that an earlier draw() may have set.
        setClipRect(std::nullopt);
    }
}

}  // namespace pf::ui
