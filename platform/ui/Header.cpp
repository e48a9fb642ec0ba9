/*
 * Lays out a bar with rows of items at the left, centre and right, a title and a stretched
 * background. Setters swap children and invalidate; draw then measures the rows and title, settles
 * the bar's size and positions everything from that result. Measuring has to come first because
 * the right and centre positions depend on the final width.
 */
#include "platform/ui/Header.h"

#include <algorithm>

namespace pf::ui {

Header::Header() : titleRenderer_(TextRenderer::create()) {
    addRawChild(titleRenderer_);
}

void Header::replace(Items& slot, Items items) {
    // The parent test leaves alone an item that has since moved to another container. Old items go
    // before new ones are added, so an item present in both rows ends up as a child again. Null
    // entries are allowed and skipped.
    for (auto& old : slot) {
        if (old && old->parent() == this) removeRawChild(old.get());
    }
    slot = std::move(items);
    for (auto& item : slot) {
        if (item) addRawChild(item);
    }
    invalidate(Invalidation::Layout);
}

void Header::setLeftItems(Items items) {
    replace(left_, std::move(items));
}
void Header::setCenterItems(Items items) {
    replace(center_, std::move(items));
}
void Header::setRightItems(Items items) {
    replace(right_, std::move(items));
}

void Header::setTitle(std::string title) {
    titleRenderer_->setText(std::move(title));
    invalidate(Invalidation::Data);
}

void Header::setPadding(double value) {
    paddingTop = paddingRight = paddingBottom = paddingLeft = value;
    invalidate(Invalidation::Layout);
}

void Header::setBackgroundSkin(std::shared_ptr<display::DisplayObject> skin) {
    if (background_) removeRawChild(background_.get());
    background_ = std::move(skin);
    // Index 0 keeps the skin beneath the title and the items, whenever it is set.
    if (background_) addRawChildAt(background_, 0);
    invalidate(Invalidation::Skin);
}

void Header::draw() {
    // Validates the items as it sums them, so it must run before rowHeight, which reads heights as
    // they stand. Three items of 40 with a gap of 8 give 136; the max keeps an empty row at 0
    // instead of minus one gap.
    auto rowWidth = [this](const Items& items) {
        double w = 0;
        int n = 0;
        for (const auto& item : items) {
            if (!item) continue;
            validateItem(*item);
            w += item->width();
            ++n;
        }
        return w + gap * std::max(0, n - 1);
    };
    auto rowHeight = [](const Items& items) {
        double h = 0;
        for (const auto& item : items) {
            if (item) h = std::max(h, item->height());
        }
        return h;
    };
    const double leftW = rowWidth(left_);
    const double centerW = rowWidth(center_);
    const double rightW = rowWidth(right_);
    const bool hasTitle = !titleRenderer_->text().empty();
    // An empty title is hidden and counts as 0 in both directions, so it adds no gap either.
    titleRenderer_->setVisible(hasTitle);
    titleRenderer_->validate();
    const double titleW = hasTitle ? titleRenderer_->actualWidth() : 0;
    const double titleH = hasTitle ? titleRenderer_->actualHeight() : 0;
    const double contentH = std::max({rowHeight(left_), rowHeight(center_), rowHeight(right_), titleH});
    double measuredW = paddingLeft + leftW + centerW + titleW + rightW + paddingRight;
    // A side row needs titleGap only when something stands in the middle. Paddings of 5, side rows
    // of 40, a title of 100 and a titleGap of 10 measure 190 + 20 = 210.
    if (leftW > 0 && (titleW > 0 || centerW > 0)) measuredW += titleGap;
    if (rightW > 0 && (titleW > 0 || centerW > 0)) measuredW += titleGap;
    saveMeasurements(measuredW, paddingTop + contentH + paddingBottom);
    const double w = actualWidth();
    const double h = actualHeight();
    const double innerH = h - paddingTop - paddingBottom;

    // Centres each item vertically on its own: with paddingTop 5 and innerH 50, an item 30 high
    // sits at y 15.
    auto placeRow = [&](const Items& items, double x) {
        for (const auto& item : items) {
            if (!item) continue;
            placeItem(*item, x, paddingTop + (innerH - item->height()) / 2);
            x += item->width() + gap;
        }
    };
    placeRow(left_, paddingLeft);
    // The right row also runs left to right, so it starts a full row width before the padding and
    // its last item ends at the padding.
    placeRow(right_, w - paddingRight - rightW);
    placeRow(center_, (w - centerW) / 2);
    if (hasTitle) {
        // Centring uses the whole width, so side rows of unequal width do not shift the title.
        // Left and right alignment place it beside the row on that side, or at the padding when
        // that row has no width.
        double tx = (w - titleW) / 2;
        if (titleAlign == HorizontalAlign::Left) tx = paddingLeft + leftW + (leftW > 0 ? titleGap : 0);
        if (titleAlign == HorizontalAlign::Right)
            tx = w - paddingRight - rightW - (rightW > 0 ? titleGap : 0) - titleW;
        titleRenderer_->setPosition(tx, paddingTop + (innerH - titleH) / 2);
    }
    if (background_) {
        background_->setPosition(0, 0);
        background_->setWidth(w);
        background_->setHeight(h);
    }
}

}  // namespace pf::ui
