/*
 * Makes layout groups that centre their children on both axes in a row; centredRow() creates a new
 * layout for each call, so groups do not share one.
 */
#include "components/LayoutGroupFactory.h"

#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"

namespace velloran {

std::shared_ptr<pf::ui::HorizontalLayout> LayoutGroupFactory::centredRow() {
    auto layout = std::make_shared<pf::ui::HorizontalLayout>();
    layout->verticalAlign = pf::ui::VerticalAlign::Middle;
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    return layout;
}

std::shared_ptr<pf::ui::LayoutGroup> LayoutGroupFactory::horizontalCenteredAlignedLayoutGroup() {
    return pf::ui::LayoutGroup::create(centredRow());
}

}  // namespace velloran
