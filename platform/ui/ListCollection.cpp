/*
 * Holds an ordered vector of JSON items and tells listeners about edits. Each edit changes the
 * vector first and dispatches its signal afterwards, so a listener already sees the new contents
 * and length. Edits of one item pass the index they touched; wholesale changes dispatch a reset
 * with no index.
 */
#include "platform/ui/ListCollection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pf::ui {

namespace {
[[noreturn]] void outOfRange(const char* what, int index, int length) {
    throw std::out_of_range(std::string("ListCollection::") + what + ": index " + std::to_string(index) +
                            " of " + std::to_string(length));
}
}  // namespace

const ListCollection::Item& ListCollection::getItemAt(int index) const {
    if (index < 0 || index >= length()) outOfRange("getItemAt", index, length());
    return items_[static_cast<std::size_t>(index)];
}

int ListCollection::getItemIndex(const Item& item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void ListCollection::addItemAt(Item item, int index) {
    // Unlike the other index checks, this one lets length() through: with three items, index 3
    // appends. The insertion may reallocate the vector, so references from getItemAt() must not be
    // kept across it.
    if (index < 0 || index > length()) outOfRange("addItemAt", index, length());
    items_.insert(items_.begin() + index, std::move(item));
    onAddItem.dispatch(index);
}

ListCollection::Item ListCollection::removeItemAt(int index) {
    if (index < 0 || index >= length()) outOfRange("removeItemAt", index, length());
    // Taken out before the erase destroys its slot, so that it can still be returned after
    // listeners have run.
    Item removed = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    onRemoveItem.dispatch(index);
    return removed;
}

bool ListCollection::removeItem(const Item& item) {
    const int index = getItemIndex(item);
    if (index < 0) return false;
    removeItemAt(index);
    return true;
}

void ListCollection::setItemAt(Item item, int index) {
    if (index < 0 || index >= length()) outOfRange("setItemAt", index, length());
    items_[static_cast<std::size_t>(index)] = std::move(item);
    onReplaceItem.dispatch(index);
}

void ListCollection::removeAll() {
    items_.clear();
    // Dispatched even when the collection was already empty.
    onReset.dispatch();
}

void ListCollection::setItems(std::vector<Item> items) {
    items_ = std::move(items);
    onReset.dispatch();
}

}  // namespace pf::ui
