#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/ToggleButton.h"
#include "platform/ui/ToggleGroup.h"

namespace pf::ui {

// A row of tabs, one toggle button per label (kind "TabBar"); exactly one is selected while there
// are tabs. Tabs carry the bar's tab style name (the kit's own unless customTabStyleName is set)
// and share the bar's width evenly when it has one (distributeTabSizes). onChange follows every
// change of the selected index, by tap or by code; adding or removing tabs keeps the selected tab
// selected where it can (removing it selects its neighbour).
class TabBar : public Control {
public:
    static inline const std::string kDefaultChildStyleNameTab = "pf-tab-bar-tab";

    TabBar();
    static std::shared_ptr<TabBar> create() { return std::make_shared<TabBar>(); }
    std::string_view styleKind() const override { return "TabBar"; }

    void setDataProvider(std::vector<std::string> labels);
    const std::vector<std::string>& dataProvider() const { return labels_; }
    void addTab(std::string label);
    void addTabAt(std::string label, int index);
    void removeTabAt(int index);
    int numTabs() const { return static_cast<int>(tabs_.size()); }

    int selectedIndex() const { return group_.selectedIndex(); }
    void setSelectedIndex(int index);
    std::string selectedLabel() const;

    // The tab buttons now shown, in order.
    const std::vector<std::shared_ptr<ToggleButton>>& tabs() const { return tabs_; }

    std::string customTabStyleName;
    Direction direction = Direction::Horizontal;
    double gap = 0;
    bool distributeTabSizes = true;

    pf::core::Signal<> onChange;

    void dispose() override;

protected:
    void draw() override;

private:
    std::shared_ptr<ToggleButton> makeTab(const std::string& label);

    std::vector<std::string> labels_;
    std::vector<std::shared_ptr<ToggleButton>> tabs_;
    ToggleGroup group_;
    bool quiet_ = false;
};

}  // namespace pf::ui
