#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/PickerList.h"
#include "platform/ui/TabBar.h"

namespace velloran {

// A kit label that styles itself again on SlotSignals::themeRecreatedTextures (until disposed).
class ThemedLabel : public pf::ui::Label {
public:
    ThemedLabel();
    static std::shared_ptr<ThemedLabel> create() { return std::make_shared<ThemedLabel>(); }
};

// A kit tab bar whose shown tabs style themselves again on SlotSignals::themeRecreatedTextures
// (until the bar is disposed).
class ThemedTabBar : public pf::ui::TabBar {
public:
    ThemedTabBar();
    static std::shared_ptr<ThemedTabBar> create() { return std::make_shared<ThemedTabBar>(); }
};

// A kit picker list that hands out its button, so that callers can style or label it.
class ThemedPickerList : public pf::ui::PickerList {
public:
    static std::shared_ptr<ThemedPickerList> create() { return std::make_shared<ThemedPickerList>(); }
    const std::shared_ptr<pf::ui::Button>& getButton() const { return button(); }
};

}  // namespace velloran
