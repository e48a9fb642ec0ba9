/*
 * Holds toggles weakly and keeps selectedIndex_ in step with the toggles' own flags. A change
 * comes in two ways: setSelectedIndex pushes an index to the toggles through apply, and a toggle
 * that changed itself calls itemChanged, which settles the rest. While the group itself sets
 * toggles, applying_ is on and their calls back are ignored, so the group announces the change
 * once.
 */
#include "platform/ui/ToggleGroup.h"

#include <stdexcept>
#include <string>

#include "platform/ui/ToggleButton.h"

namespace pf::ui {

ToggleGroup::~ToggleGroup() {
    for (auto& w : items_) {
        if (auto item = w.lock()) item->group_ = nullptr;
    }
}

void ToggleGroup::addItem(const std::shared_ptr<ToggleButton>& item) {
    if (!item || getItemIndex(item.get()) >= 0) return;
    // A toggle belongs to one group at a time; if it was the selected one of its old group, that
    // group announces -1.
    if (item->group_ != nullptr) item->group_->removeItem(item.get());
    items_.push_back(item);
    item->group_ = this;
    if (item->isSelected()) {
        if (selectedIndex_ < 0) {
            selectedIndex_ = numItems() - 1;
            onChange.dispatch();
        } else {
            applying_ = true;
            item->setIsSelected(false);
            applying_ = false;
        }
    }
}

void ToggleGroup::removeItem(const ToggleButton* item) {
    const int index = getItemIndex(item);
    if (index < 0) return;
    if (auto held = items_[static_cast<std::size_t>(index)].lock()) held->group_ = nullptr;
    items_.erase(items_.begin() + index);
    if (index == selectedIndex_) {
        selectedIndex_ = -1;
        onChange.dispatch();
    } else if (index < selectedIndex_) {
        --selectedIndex_;  // the same toggle stays selected
    }
}

void ToggleGroup::removeAllItems() {
    for (auto& w : items_) {
        if (auto item = w.lock()) item->group_ = nullptr;
    }
    // The toggles keep their own selected flag, so one added again can become the selection
    // through addItem.
    items_.clear();
    if (selectedIndex_ != -1) {
        selectedIndex_ = -1;
        onChange.dispatch();
    }
}

std::shared_ptr<ToggleButton> ToggleGroup::getItemAt(int index) const {
    if (index < 0 || index >= numItems()) return nullptr;
    return items_[static_cast<std::size_t>(index)].lock();
}

int ToggleGroup::getItemIndex(const ToggleButton* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].lock().get() == item) return static_cast<int>(i);
    }
    return -1;
}

void ToggleGroup::setSelectedIndex(int index) {
    if (index < -1 || index >= numItems()) {
        throw std::out_of_range("ToggleGroup::setSelectedIndex: " + std::to_string(index) + " of " +
                                std::to_string(numItems()));
    }
    if (index == selectedIndex_) return;
    apply(index);
    onChange.dispatch();
}

std::shared_ptr<ToggleButton> ToggleGroup::selectedItem() const {
    return getItemAt(selectedIndex_);
}

void ToggleGroup::setSelectedItem(const ToggleButton* item) {
    // A toggle outside the group has index -1, so passing it clears the selection.
    setSelectedIndex(getItemIndex(item));
}

void ToggleGroup::apply(int index) {
    // Set before the toggles, so that their onChange listeners already read the new index.
    selectedIndex_ = index;
    applying_ = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (auto item = items_[i].lock()) item->setIsSelected(static_cast<int>(i) == index);
    }
    applying_ = false;
}

void ToggleGroup::itemChanged(ToggleButton& item) {
    if (applying_) return;
    const int index = getItemIndex(&item);
    if (item.isSelected()) {
        if (index == selectedIndex_) return;
        // Tapping toggle 2 while 0 is selected deselects 0 here; toggle 2 already has its flag set
        // and returns at once.
        apply(index);
        onChange.dispatch();
    } else if (index == selectedIndex_) {
        // Deselected on its own (by code): no selection remains.
        selectedIndex_ = -1;
        onChange.dispatch();
    }
}

}  // namespace pf::ui
