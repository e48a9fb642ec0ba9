#pragma once

#include <vector>

#include "platform/core/Signal.h"
#include "platform/json/Json.h"

namespace pf::ui {

// The items of a list or picker list, editable in place: each edit is announced with the index it
// touched, so that views re-map their selection instead of starting over. An item is any JSON value:
// a text shows itself; a record shows the member its view's label field names.
//
// Index arguments out of range raise std::out_of_range.
class ListCollection {
public:
    using Item = pf::json::Value;

    ListCollection() = default;
    explicit ListCollection(std::vector<Item> items) : items_(std::move(items)) {}

    int length() const { return static_cast<int>(items_.size()); }
    const Item& getItemAt(int index) const;
    // -1 when no item equals it.
    int getItemIndex(const Item& item) const;
    const std::vector<Item>& items() const { return items_; }

    void addItem(Item item) { addItemAt(std::move(item), length()); }
    // index may be length() (append).
    void addItemAt(Item item, int index);
    Item removeItemAt(int index);
    // Removes the first equal item; false when there is none.
    bool removeItem(const Item& item);
    void setItemAt(Item item, int index);
    void removeAll();
    // Replaces every item (announced as a reset).
    void setItems(std::vector<Item> items);

    pf::core::Signal<int> onAddItem;
    pf::core::Signal<int> onRemoveItem;
    pf::core::Signal<int> onReplaceItem;
    pf::core::Signal<> onReset;

private:
    std::vector<Item> items_;
};

}  // namespace pf::ui
