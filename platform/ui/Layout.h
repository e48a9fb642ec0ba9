#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/ui/UiTypes.h"

namespace pf::ui {

// The box a layout fills: the container's explicit size (NaN when it measures itself) and its
// limits.
struct ViewPortBounds {
    double explicitWidth = kUnset;
    double explicitHeight = kUnset;
    double minWidth = 0;
    double minHeight = 0;
    double maxWidth = std::numeric_limits<double>::infinity();
    double maxHeight = std::numeric_limits<double>::infinity();
};

// What a layout needs: the size of the content it laid out (paddings included) and the view size it
// chose (the explicit size where given, else the content clamped to the limits).
struct LayoutResult {
    double contentWidth = 0;
    double contentHeight = 0;
    double viewPortWidth = 0;
    double viewPortHeight = 0;
};

// Places items (validated first when they are controls) within a view port. Paddings and gap are in
// points; a negative gap overlaps the items.
class Layout {
public:
    virtual ~Layout() = default;
    virtual LayoutResult layout(const std::vector<display::DisplayObject*>& items,
                                const ViewPortBounds& bounds) = 0;

    void setPadding(double value) { paddingTop = paddingRight = paddingBottom = paddingLeft = value; }
    double paddingTop = 0;
    double paddingRight = 0;
    double paddingBottom = 0;
    double paddingLeft = 0;
    double gap = 0;
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
};

// Items in a row, left to right. horizontalAlign moves the row within a wider view port (Justify:
// left); verticalAlign places each item within the row's height (Justify stretches it).
class HorizontalLayout : public Layout {
public:
    LayoutResult layout(const std::vector<display::DisplayObject*>& items,
                        const ViewPortBounds& bounds) override;
    // Gives every item the same width so that the row fills the view port's explicit width.
    bool distributeWidths = false;
};

// Items in a column, top to bottom; the mirror of HorizontalLayout (horizontalAlign per item,
// Justify stretching it to the width; verticalAlign moves the column within a taller view port).
class VerticalLayout : public Layout {
public:
    LayoutResult layout(const std::vector<display::DisplayObject*>& items,
                        const ViewPortBounds& bounds) override;
    bool distributeHeights = false;
};

// Items in rows that wrap when the next item would pass the view port's width (explicit, else
// maximum). Each row is aligned by horizontalAlign; rowVerticalAlign places items within their row;
// verticalAlign moves all rows within a taller view port. `gap` separates items in a row,
// verticalGap the rows.
class FlowLayout : public Layout {
public:
    LayoutResult layout(const std::vector<display::DisplayObject*>& items,
                        const ViewPortBounds& bounds) override;
    double verticalGap = 0;
    VerticalAlign rowVerticalAlign = VerticalAlign::Top;
};

}  // namespace pf::ui
