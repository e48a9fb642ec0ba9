#pragma once

#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/json/Json.h"

namespace pf::ui {

// The groups of a grouped list, editable in place. A group is a record whose member named
// childrenField (default "children") is the array of its items; its other members (a header and a
// footer, by the list's field names) are the list's business. A group that is not a record, or has
// no such array, holds no items. Each edit is announced with the place it touched, so that views
// re-map their selection instead of starting over.
//
// Index arguments out of range raise std::out_of_range; adding an item to a group that is not a
// record raises std::invalid_argument.
class GroupedListCollection {
public:
    using Item = pf::json::Value;

    GroupedListCollection() = default;
    explicit GroupedListCollection(std::vector<Item> groups, std::string childrenField = "children")
        : groups_(std::move(groups)), childrenField_(std::move(childrenField)) {}

    const std::string& childrenField() const { return childrenField_; }

    int numGroups() const { return static_cast<int>(groups_.size()); }
    const Item& getGroupAt(int group) const;
    int numItemsInGroup(int group) const;
    const Item& getItemAt(int group, int index) const;

    // index may be numGroups() (append).
    void addGroupAt(Item group, int index);
    Item removeGroupAt(int group);
    // index may be numItemsInGroup(group) (append).
    void addItemAt(Item item, int group, int index);
    Item removeItemAt(int group, int index);
    void setItemAt(Item item, int group, int index);
    // Replaces every group (announced as a reset).
    void setGroups(std::vector<Item> groups);

    pf::core::Signal<int> onAddGroup;
    pf::core::Signal<int> onRemoveGroup;
    // (group, index) of the item touched.
    pf::core::Signal<int, int> onAddItem;
    pf::core::Signal<int, int> onRemoveItem;
    pf::core::Signal<int, int> onReplaceItem;
    pf::core::Signal<> onReset;

private:
    void checkGroup(const char* what, int group) const;
    void checkItem(const char* what, int group, int index, int limit) const;
    Item& children(int group);

    std::vector<Item> groups_;
    std::string childrenField_ = "children";
};

}  // namespace pf::ui
