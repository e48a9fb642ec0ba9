/*
 * Makes a button for each item and lays the buttons out in a row or a column. setDataProvider()
 * just stores the items; the buttons are rebuilt at the next draw(), so the old ones stay until
 * then. draw() handles both directions with the same arithmetic by naming sizes "along" and
 * "across" the row and mapping them back to width and height when it sets them. A tap runs the
 * item's own callback first and then the group's onTriggered with the item's index.
 */
#include "platform/ui/ButtonGroup.h"

#include <algorithm>
#include <cmath>

namespace pf::ui {

void ButtonGroup::setDataProvider(std::vector<ButtonGroupItem> items) {
    items_ = std::move(items);
    invalidate(Invalidation::Data);
}

void ButtonGroup::setPadding(double value) {
    paddingTop = paddingRight = paddingBottom = paddingLeft = value;
    invalidate(Invalidation::Layout);
}

void ButtonGroup::rebuild() {
    // The connections go before the buttons they belong to, so a discarded button can no longer
    // report into the group.
    buttonConnections_.disconnectAll();
    for (auto& b : buttons_) removeRawChild(b.get(), true);
    buttons_.clear();
    const std::string& styleName =
        customButtonStyleName.empty() ? kDefaultChildStyleNameButton : customButtonStyleName;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = buttonFactory ? buttonFactory() : Button::create();
        // A factory may return null, and that item then has no button. The others keep their item
        // index: if the second of three is skipped, the last button still reports 2, although it
        // is second in buttons_.
        if (!button) continue;
        button->styleNameList().add(styleName);
        button->setLabel(items_[i].label);
        button->setIsEnabled(items_[i].isEnabled);
        const int index = static_cast<int>(i);
        buttonConnections_ += button->onTriggered.add([this, index] {
            // Copied: the callback may replace the items (or close the alert holding the group).
            auto fn = index < static_cast<int>(items_.size())
                          ? items_[static_cast<std::size_t>(index)].triggered
                          : std::function<void()>{};
            if (fn) fn();
            onTriggered.dispatch(index);
        });
        addRawChild(button);
        buttons_.push_back(std::move(button));
    }
}

void ButtonGroup::draw() {
    if (isInvalid(Invalidation::Data)) rebuild();
    const bool horizontal = direction == Direction::Horizontal;
    const std::size_t n = buttons_.size();
    // The check for zero is needed because n is unsigned, and n - 1 would wrap to a huge number
    // for an empty group.
    const double gaps = gap * static_cast<double>(n > 0 ? n - 1 : 0);
    const double padAlong = horizontal ? paddingLeft + paddingRight : paddingTop + paddingBottom;
    const double padAcross = horizontal ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    const double explicitAlong = horizontal ? explicitWidth() : explicitHeight();

    // Natural sizes first.
    double largestAlong = 0;
    double largestAcross = 0;
    double sumAlong = 0;
    for (auto& b : buttons_) {
        // Clears the size assigned by the previous pass; otherwise the buttons would be measured
        // at that size instead of their natural one.
        b->setSize(kUnset, kUnset);
        b->validate();
        const double along = horizontal ? b->actualWidth() : b->actualHeight();
        const double across = horizontal ? b->actualHeight() : b->actualWidth();
        largestAlong = std::max(largestAlong, along);
        largestAcross = std::max(largestAcross, across);
        sumAlong += along;
    }
    double each = largestAlong;
    if (distributeButtonSizes && isSet(explicitAlong) && n > 0) {
        // Two buttons in a width of 300 with paddings of 10 + 10 and a gap of 20 get (300 - 20 -
        // 20) / 2 = 130 each. Without an explicit size they take the largest natural length.
        each = (explicitAlong - padAlong - gaps) / static_cast<double>(n);
    }
    const double totalAlong = distributeButtonSizes ? each * static_cast<double>(n) + gaps : sumAlong + gaps;
    const double measuredAlong = padAlong + totalAlong;
    const double measuredAcross = padAcross + largestAcross;
    saveMeasurements(horizontal ? measuredAlong : measuredAcross,
                     horizontal ? measuredAcross : measuredAlong);
    const double along = horizontal ? actualWidth() : actualHeight();
    const double across = horizontal ? actualHeight() : actualWidth();
    const double innerAcross = across - padAcross;

    const bool stretchAcross =
        horizontal ? verticalAlign == VerticalAlign::Justify : horizontalAlign == HorizontalAlign::Justify;
    // Alignment along the direction moves the whole row when it is shorter than the group.
    double start = horizontal ? paddingLeft : paddingTop;
    // With 300 along, paddings of 10 + 10 and a row of 200, the room is 80: centred, the row
    // starts at 10 + 40 = 50, and at the end at 90. A row that does not fit starts at the padding
    // whatever the alignment.
    const double room = along - padAlong - totalAlong;
    if (room > 0) {
        const bool centre =
            horizontal ? horizontalAlign == HorizontalAlign::Center : verticalAlign == VerticalAlign::Middle;
        const bool end =
            horizontal ? horizontalAlign == HorizontalAlign::Right : verticalAlign == VerticalAlign::Bottom;
        if (centre) start += room / 2;
        if (end) start += room;
    }
    double pos = start;
    for (auto& b : buttons_) {
        const double len = distributeButtonSizes ? each : (horizontal ? b->actualWidth() : b->actualHeight());
        const double thick =
            stretchAcross ? innerAcross : (horizontal ? b->actualHeight() : b->actualWidth());
        if (horizontal) {
            b->setSize(len, thick);
        } else {
            b->setSize(thick, len);
        }
        // Validated again because the size has just changed, so the button's content is laid out
        // for its final size before it is placed.
        b->validate();
        double offAcross = horizontal ? paddingTop : paddingLeft;
        if (!stretchAcross) {
            const bool centre = horizontal ? verticalAlign == VerticalAlign::Middle
                                           : horizontalAlign == HorizontalAlign::Center;
            const bool end = horizontal ? verticalAlign == VerticalAlign::Bottom
                                        : horizontalAlign == HorizontalAlign::Right;
            // An inner thickness of 50 and a 30 thick button add 10 to the leading padding when
            // centred and 20 at the far end.
            if (centre) offAcross += (innerAcross - thick) / 2;
            if (end) offAcross += innerAcross - thick;
        }
        if (horizontal) {
            placeItem(*b, pos, offAcross);
        } else {
            placeItem(*b, offAcross, pos);
        }
        pos += len + gap;
    }
}

// Drops the group's own references first; the buttons are still children at that point and are
// left to Control::dispose().
void ButtonGroup::dispose() {
    buttonConnections_.disconnectAll();
    buttons_.clear();
    Control::dispose();
}

}  // namespace pf::ui
