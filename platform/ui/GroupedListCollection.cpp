/*
 * Holds the groups as JSON values and edits them in place. Each edit checks its indexes, changes
 * the storage and only then dispatches its signal, so handlers see the collection as it is after
 * the edit. Reading is lenient about a group's shape, counting a malformed one as empty, while the
 * write path through children creates the item array or refuses a group that is not a record.
 */
#include "platform/ui/GroupedListCollection.h"

#include <stdexcept>
#include <string>

namespace pf::ui {

void GroupedListCollection::checkGroup(const char* what, int group) const {
    if (group < 0 || group >= numGroups()) {
        throw std::out_of_range(std::string("GroupedListCollection::") + what + ": group " +
                                std::to_string(group) + " of " + std::to_string(numGroups()));
    }
}

// The limit is inclusive: callers pass count - 1 to name an existing item and count to allow
// appending. For an empty group that is -1, which rejects index 0, or 0, which accepts it.
void GroupedListCollection::checkItem(const char* what, int group, int index, int limit) const {
    checkGroup(what, group);
    if (index < 0 || index > limit) {
        throw std::out_of_range(std::string("GroupedListCollection::") + what + ": item " +
                                std::to_string(index) + " of " + std::to_string(numItemsInGroup(group)) +
                                " in group " + std::to_string(group));
    }
}

const GroupedListCollection::Item& GroupedListCollection::getGroupAt(int group) const {
    checkGroup("getGroupAt", group);
    return groups_[static_cast<std::size_t>(group)];
}

int GroupedListCollection::numItemsInGroup(int group) const {
    const Item& g = getGroupAt(group);
    if (!g.is_object()) return 0;
    const auto it = g.find(childrenField_);
    return it != g.end() && it->is_array() ? static_cast<int>(it->size()) : 0;
}

const GroupedListCollection::Item& GroupedListCollection::getItemAt(int group, int index) const {
    checkItem("getItemAt", group, index, numItemsInGroup(group) - 1);
    // A passed check means numItemsInGroup counted at least one item, so the group is a record
    // with its array and both lookups succeed.
    return groups_[static_cast<std::size_t>(group)][childrenField_][static_cast<std::size_t>(index)];
}

// Expects a group index already checked by the caller. A missing member, or one that is not an
// array, is replaced by an empty array, so a first item can be added to a bare record.
GroupedListCollection::Item& GroupedListCollection::children(int group) {
    Item& g = groups_[static_cast<std::size_t>(group)];
    if (!g.is_object()) {
        throw std::invalid_argument("GroupedListCollection: group " + std::to_string(group) +
                                    " is not a record");
    }
    Item& items = g[childrenField_];
    if (!items.is_array()) items = Item::array();
    return items;
}

void GroupedListCollection::addGroupAt(Item group, int index) {
    // An index equal to numGroups() appends and must not reach checkGroup, which would reject it;
    // the other values outside the range are sent there just to raise.
    if (index < 0 || index > numGroups()) checkGroup("addGroupAt", index);
    groups_.insert(groups_.begin() + index, std::move(group));
    onAddGroup.dispatch(index);
}

GroupedListCollection::Item GroupedListCollection::removeGroupAt(int group) {
    checkGroup("removeGroupAt", group);
    // The value is moved out before erase destroys its slot, and is handed back once the handlers
    // have run.
    Item removed = std::move(groups_[static_cast<std::size_t>(group)]);
    groups_.erase(groups_.begin() + group);
    onRemoveGroup.dispatch(group);
    return removed;
}

void GroupedListCollection::addItemAt(Item item, int group, int index) {
    // A group that is not a record counts 0 items, so index 0 passes here and children raises
    // std::invalid_argument; index 1 already fails with std::out_of_range.
    checkItem("addItemAt", group, index, numItemsInGroup(group));
    Item& items = children(group);
    items.insert(items.begin() + index, std::move(item));
    onAddItem.dispatch(group, index);
}

GroupedListCollection::Item GroupedListCollection::removeItemAt(int group, int index) {
    checkItem("removeItemAt", group, index, numItemsInGroup(group) - 1);
    Item& items = children(group);
    Item removed = std::move(items[static_cast<std::size_t>(index)]);
    items.erase(items.begin() + index);
    onRemoveItem.dispatch(group, index);
    return removed;
}

void GroupedListCollection::setItemAt(Item item, int group, int index) {
    checkItem("setItemAt", group, index, numItemsInGroup(group) - 1);
    children(group)[static_cast<std::size_t>(index)] = std::move(item);
    onReplaceItem.dispatch(group, index);
}

// Sends one reset instead of single edits, so views cannot map old places to new ones.
void GroupedListCollection::setGroups(std::vector<Item> groups) {
    groups_ = std::move(groups);
    onReset.dispatch();
}

}  // namespace pf::ui
