/*
 * Builds one toggle button per label and keeps labels_, tabs_ and the members of group_ in the
 * same order, since one index serves all three. The group holds the selection, and its onChange
 * marks the bar for work and is passed on as the bar's own signal. While quiet_ is set that
 * passing on is held back, so code that empties and refills the group compares the index before
 * and after and announces at most one change.
 */
#include "platform/ui/TabBar.h"

#include <algorithm>
#include <stdexcept>

namespace pf::ui {

TabBar::TabBar() {
    connections_ += group_.onChange.add([this] {
        invalidate(Invalidation::Selected);
        if (!quiet_) onChange.dispatch();
    });
}

std::shared_ptr<ToggleButton> TabBar::makeTab(const std::string& label) {
    auto tab = ToggleButton::create();
    tab->styleNameList().add(customTabStyleName.empty() ? kDefaultChildStyleNameTab : customTabStyleName);
    tab->setLabel(label);
    tab->setName("tab:" + label);
    return tab;
}

void TabBar::setDataProvider(std::vector<std::string> labels) {
    const int before = group_.selectedIndex();
    quiet_ = true;
    group_.removeAllItems();
    for (auto& t : tabs_) removeRawChild(t.get(), true);
    tabs_.clear();
    labels_ = std::move(labels);
    for (const auto& label : labels_) {
        auto tab = makeTab(label);
        addRawChild(tab);
        group_.addItem(tab);
        tabs_.push_back(std::move(tab));
    }
    // The position is kept, not the label: with index 2 selected and two new labels, clamp gives 1
    // and the change is announced. With nothing selected before, -1 becomes 0.
    if (!tabs_.empty()) group_.setSelectedIndex(std::clamp(before, 0, numTabs() - 1));
    quiet_ = false;
    if (group_.selectedIndex() != before) onChange.dispatch();
    invalidate(Invalidation::Data);
}

void TabBar::addTab(std::string label) {
    addTabAt(std::move(label), numTabs());
}

void TabBar::addTabAt(std::string label, int index) {
    if (index < 0 || index > numTabs()) throw std::out_of_range("TabBar::addTabAt");
    auto tab = makeTab(label);
    labels_.insert(labels_.begin() + index, std::move(label));
    tabs_.insert(tabs_.begin() + index, tab);
    addRawChild(tab);
    // Re-form the group in the new order, keeping the selected tab.
    const int before = group_.selectedIndex();
    // Held across the refill. Removed toggles keep their own selected flag, so addItem finds the
    // selection again; without a selection before, the first tab is taken.
    auto selected = group_.selectedItem();
    quiet_ = true;
    group_.removeAllItems();
    for (auto& t : tabs_) group_.addItem(t);
    if (selected) {
        group_.setSelectedItem(selected.get());
    } else {
        group_.setSelectedIndex(0);
    }
    quiet_ = false;
    if (group_.selectedIndex() != before) onChange.dispatch();
    invalidate(Invalidation::Data);
}

void TabBar::removeTabAt(int index) {
    if (index < 0 || index >= numTabs()) throw std::out_of_range("TabBar::removeTabAt");
    const int selected = group_.selectedIndex();
    // This copy keeps the button alive after the erase, while the group and the bar's children let
    // go of it.
    auto tab = tabs_[static_cast<std::size_t>(index)];
    tabs_.erase(tabs_.begin() + index);
    labels_.erase(labels_.begin() + index);
    if (index == selected && !tabs_.empty()) {
        // Select the neighbour before letting the old tab go, so that one change is announced.
        const int next = std::min(index, numTabs() - 1);
        group_.setSelectedItem(tabs_[static_cast<std::size_t>(next)].get());
    }
    group_.removeItem(tab.get());
    removeRawChild(tab.get(), true);
    invalidate(Invalidation::Data);
}

void TabBar::setSelectedIndex(int index) {
    group_.setSelectedIndex(index);
}

std::string TabBar::selectedLabel() const {
    const int i = group_.selectedIndex();
    return i >= 0 && i < static_cast<int>(labels_.size()) ? labels_[static_cast<std::size_t>(i)]
                                                          : std::string{};
}

void TabBar::draw() {
    const bool horizontal = direction == Direction::Horizontal;
    const std::size_t n = tabs_.size();
    const double gaps = gap * static_cast<double>(n > 0 ? n - 1 : 0);
    double largestW = 0;
    double largestH = 0;
    for (auto& t : tabs_) {
        // Sizes are unset first so that each tab measures its natural size, not the one given by
        // the last draw.
        t->setSize(kUnset, kUnset);
        t->validate();
        largestW = std::max(largestW, t->actualWidth());
        largestH = std::max(largestH, t->actualHeight());
    }
    const double natural = (horizontal ? largestW : largestH) * static_cast<double>(n) + gaps;
    saveMeasurements(horizontal ? natural : largestW, horizontal ? largestH : natural);
    const double along = horizontal ? actualWidth() : actualHeight();
    // For example, three tabs in a width of 320 with a gap of 10 get (320 - 20) / 3 = 100 each and
    // stand at 0, 110 and 220.
    const double each = distributeTabSizes && n > 0 ? (along - gaps) / static_cast<double>(n) : 0;
    double pos = 0;
    for (auto& t : tabs_) {
        if (horizontal) {
            t->setSize(distributeTabSizes ? each : kUnset, actualHeight());
        } else {
            t->setSize(actualWidth(), distributeTabSizes ? each : kUnset);
        }
        t->validate();
        if (horizontal) {
            placeItem(*t, pos, 0);
            pos += t->actualWidth() + gap;
        } else {
            placeItem(*t, 0, pos);
            pos += t->actualHeight() + gap;
        }
    }
}

void TabBar::dispose() {
    // The listener goes first; otherwise emptying the group would announce index -1 from a bar
    // being disposed.
    group_.onChange.removeAll();
    group_.removeAllItems();
    tabs_.clear();
    Control::dispose();
}

}  // namespace pf::ui
