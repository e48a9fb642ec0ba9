/*
 * Measures and places items in a row, a column or wrapping rows. A layout() call first validates
 * the items and adds up their sizes, then measure() turns the total into the content size, the
 * view port size and the room inside the paddings, and a last pass places the items in that room.
 * Alignment has to wait for that last pass because the view port may itself depend on the items.
 * The layouts keep nothing between calls: they read their public fields and change only the items.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Control.h"

namespace pf::ui {

namespace {

double clampTo(double value, double lo, double hi) {
    // std::clamp requires lo not to exceed hi, so a maximum below the minimum gives way to it:
    // clampTo(50, 80, 60) is 80.
    return std::clamp(value, lo, std::max(lo, hi));
}

// The view size along one axis: explicit, or the content within the limits.
double viewSize(double explicitSize, double content, double lo, double hi) {
    // An explicit size is taken as it is, even outside the limits: 20 stays 20 with a minimum of
    // 50.
    return isSet(explicitSize) ? explicitSize : clampTo(content, lo, hi);
}

// With room 100 and used 40 the offsets are 0, 30 and 60. When used exceeds room, centre and end
// give negative offsets, so callers that move a whole row or column compare the two first.
double alignOffset(double room, double used, int where /*0 start, 1 centre, 2 end*/) {
    if (where == 1) return (room - used) / 2;
    if (where == 2) return room - used;
    return 0;
}

int where(HorizontalAlign a) {
    // Justify yields 0 like Left; stretching is done by the caller.
    return a == HorizontalAlign::Center ? 1 : a == HorizontalAlign::Right ? 2 : 0;
}
int where(VerticalAlign a) {
    return a == VerticalAlign::Middle ? 1 : a == VerticalAlign::Bottom ? 2 : 0;
}

// The sizes a layout reports for items taking usedWidth x usedHeight, and the room inside the
// paddings of the chosen view port where the items are placed.
struct Measured {
    LayoutResult result;
    double innerWidth = 0;
    double innerHeight = 0;
};

// For example, items 200 wide with paddings of 10, no explicit width and a maximum of 150 give a
// content width of 220, a view port of 150 and an inner width of 130. The inner sizes fall below
// zero when the paddings exceed the view port, so callers clamp them before stretching items.
Measured measure(const Layout& layout, double usedWidth, double usedHeight, const ViewPortBounds& bounds) {
    Measured m;
    m.result.contentWidth = layout.paddingLeft + usedWidth + layout.paddingRight;
    m.result.contentHeight = layout.paddingTop + usedHeight + layout.paddingBottom;
    m.result.viewPortWidth =
        viewSize(bounds.explicitWidth, m.result.contentWidth, bounds.minWidth, bounds.maxWidth);
    m.result.viewPortHeight =
        viewSize(bounds.explicitHeight, m.result.contentHeight, bounds.minHeight, bounds.maxHeight);
    m.innerWidth = m.result.viewPortWidth - layout.paddingLeft - layout.paddingRight;
    m.innerHeight = m.result.viewPortHeight - layout.paddingTop - layout.paddingBottom;
    return m;
}

}  // namespace

LayoutResult HorizontalLayout::layout(const std::vector<display::DisplayObject*>& items,
                                      const ViewPortBounds& bounds) {
    const std::size_t n = items.size();
    // Without an explicit width there is nothing to share out and the items keep their own widths.
    // With 320 explicit, paddings of 10, a gap of 5 and four items, each gets (320 - 20 - 15) / 4
    // = 71.25.
    if (distributeWidths && isSet(bounds.explicitWidth) && n > 0) {
        const double each =
            (bounds.explicitWidth - paddingLeft - paddingRight - gap * static_cast<double>(n - 1)) /
            static_cast<double>(n);
        for (auto* item : items) setItemWidth(*item, std::max(0.0, each));
    }
    double rowWidth = 0;
    double rowHeight = 0;
    for (auto* item : items) {
        validateItem(*item);
        rowWidth += item->width();
        // Items about to be stretched to a known height are left out, since they may still hold
        // the height of an earlier stretch: a row shrunk from 100 to 60 would otherwise report
        // content 100 tall.
        if (verticalAlign != VerticalAlign::Justify || !isSet(bounds.explicitHeight)) {
            rowHeight = std::max(rowHeight, item->height());
        }
    }
    if (n > 1) rowWidth += gap * static_cast<double>(n - 1);
    const auto [result, innerW, innerH] = measure(*this, rowWidth, rowHeight, bounds);

    // A row wider than the room starts at the left padding, because centring or right alignment
    // would push its first items out to the left.
    double x = paddingLeft + (rowWidth < innerW ? alignOffset(innerW, rowWidth, where(horizontalAlign)) : 0);
    for (auto* item : items) {
        if (verticalAlign == VerticalAlign::Justify) {
            setItemHeight(*item, std::max(0.0, innerH));
            // Validated again so that the new height has taken effect before the item's size is
            // read for placing and for the next x.
            validateItem(*item);
        }
        const double y = paddingTop + alignOffset(innerH, item->height(), where(verticalAlign));
        placeItem(*item, x, y);
        x += item->width() + gap;
    }
    return result;
}

LayoutResult VerticalLayout::layout(const std::vector<display::DisplayObject*>& items,
                                    const ViewPortBounds& bounds) {
    const std::size_t n = items.size();
    if (distributeHeights && isSet(bounds.explicitHeight) && n > 0) {
        // A column 200 tall without paddings, with a gap of 10 and three items, gives each (200 -
        // 20) / 3 = 60.
        const double each =
            (bounds.explicitHeight - paddingTop - paddingBottom - gap * static_cast<double>(n - 1)) /
            static_cast<double>(n);
        for (auto* item : items) setItemHeight(*item, std::max(0.0, each));
    }
    double columnHeight = 0;
    double columnWidth = 0;
    for (auto* item : items) {
        validateItem(*item);
        columnHeight += item->height();
        // As in the row, widths left over from an earlier stretch must not count as content.
        if (horizontalAlign != HorizontalAlign::Justify || !isSet(bounds.explicitWidth)) {
            columnWidth = std::max(columnWidth, item->width());
        }
    }
    if (n > 1) columnHeight += gap * static_cast<double>(n - 1);
    const auto [result, innerW, innerH] = measure(*this, columnWidth, columnHeight, bounds);

    double y =
        paddingTop + (columnHeight < innerH ? alignOffset(innerH, columnHeight, where(verticalAlign)) : 0);
    for (auto* item : items) {
        if (horizontalAlign == HorizontalAlign::Justify) {
            setItemWidth(*item, std::max(0.0, innerW));
            validateItem(*item);
        }
        const double x = paddingLeft + alignOffset(innerW, item->width(), where(horizontalAlign));
        placeItem(*item, x, y);
        y += item->height() + gap;
    }
    return result;
}

LayoutResult FlowLayout::layout(const std::vector<display::DisplayObject*>& items,
                                const ViewPortBounds& bounds) {
    for (auto* item : items) validateItem(*item);
    // With neither an explicit nor a finite maximum width the limit is infinite and all items
    // share one row.
    const double limit = isSet(bounds.explicitWidth) ? bounds.explicitWidth : bounds.maxWidth;
    const double innerLimit = limit - paddingLeft - paddingRight;

    struct Row {
        std::size_t first = 0;
        std::size_t last = 0;  // one past
        double width = 0;
        double height = 0;
    };
    std::vector<Row> rows;
    Row row;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double w = items[i]->width();
        // The first item of a row is never wrapped, so an item wider than the limit gets a row to
        // itself instead of leaving an empty one behind. With a limit of 100 and a gap of 10,
        // widths 40 and 50 fill a row exactly (40 + 10 + 50), and a following 30 starts the next.
        const bool startsRow = i == row.first;
        if (!startsRow && row.width + gap + w > innerLimit) {
            row.last = i;
            rows.push_back(row);
            row = Row{i, i, 0, 0};
        }
        row.width += (i == row.first ? 0 : gap) + w;
        row.height = std::max(row.height, items[i]->height());
    }
    if (!items.empty()) {
        // The loop closes a row only when a later item wraps, so the last one is closed here.
        row.last = items.size();
        rows.push_back(row);
    }
    double widest = 0;
    double allRows = 0;
    for (const auto& r : rows) {
        widest = std::max(widest, r.width);
        allRows += r.height;
    }
    if (rows.size() > 1) allRows += verticalGap * static_cast<double>(rows.size() - 1);

    const auto [result, innerW, innerH] = measure(*this, widest, allRows, bounds);

    double y = paddingTop + (allRows < innerH ? alignOffset(innerH, allRows, where(verticalAlign)) : 0);
    for (const auto& r : rows) {
        // Each row is aligned by its own width: centred in a room of 100, a last row 60 wide
        // starts 20 in, whatever the rows above do.
        double x = paddingLeft + alignOffset(innerW, r.width, where(horizontalAlign));
        for (std::size_t i = r.first; i < r.last; ++i) {
            auto* item = items[i];
            const double iy = y + alignOffset(r.height, item->height(), where(rowVerticalAlign));
            placeItem(*item, x, iy);
            x += item->width() + gap;
        }
        y += r.height + verticalGap;
    }
    return result;
}

}  // namespace pf::ui
