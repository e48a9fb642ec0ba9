#pragma once

#include <memory>
#include <vector>

#include "platform/core/Signal.h"

namespace pf::ui {

class ToggleButton;

// Keeps at most one of its toggles selected. selectedIndex is the position of the selected toggle in
// the order of adding, -1 for none; setting -1 clears the selection, also when a selection is
// required (which only stops a tap from deselecting the selected toggle). onChange follows every
// change of the selected index, whether by a tap or by code.
//
// Not a display object; the toggles stay owned by their parents. A toggle knows its group by a plain
// pointer that the group clears when it lets go of it or is destroyed.
class ToggleGroup {
public:
    ToggleGroup() = default;
    ~ToggleGroup();
    ToggleGroup(const ToggleGroup&) = delete;
    ToggleGroup& operator=(const ToggleGroup&) = delete;

    // A toggle already selected becomes the selection when none is; otherwise it is deselected.
    void addItem(const std::shared_ptr<ToggleButton>& item);
    void removeItem(const ToggleButton* item);
    void removeAllItems();
    int numItems() const { return static_cast<int>(items_.size()); }
    std::shared_ptr<ToggleButton> getItemAt(int index) const;
    int getItemIndex(const ToggleButton* item) const;

    int selectedIndex() const { return selectedIndex_; }
    // Out of range (below -1 or past the end) raises std::out_of_range.
    void setSelectedIndex(int index);
    std::shared_ptr<ToggleButton> selectedItem() const;
    void setSelectedItem(const ToggleButton* item);

    bool isSelectionRequired = true;

    pf::core::Signal<> onChange;

private:
    friend class ToggleButton;
    // A member changed its own selection (tap or code).
    void itemChanged(ToggleButton& item);
    void apply(int index);

    std::vector<std::weak_ptr<ToggleButton>> items_;
    int selectedIndex_ = -1;
    bool applying_ = false;
};

}  // namespace pf::ui
