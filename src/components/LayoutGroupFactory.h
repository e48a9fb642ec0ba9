#pragma once

#include <memory>

namespace pf::ui {
class HorizontalLayout;
class LayoutGroup;
}  // namespace pf::ui

namespace velloran {

// Builders of the layout groups the screens share. Static functions only.
class LayoutGroupFactory {
public:
    // A new group laid out as centredRow().
    static std::shared_ptr<pf::ui::LayoutGroup> horizontalCenteredAlignedLayoutGroup();
    // A horizontal layout aligned "center" horizontally and "middle" vertically.
    static std::shared_ptr<pf::ui::HorizontalLayout> centredRow();
};

}  // namespace velloran
