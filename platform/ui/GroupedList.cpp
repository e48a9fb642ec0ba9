/*
 * Turns a collection of groups into header, item and footer renderers and keeps one selected place
 * in step with the data. Signals from the collection reach the handlers set up in watch, which
 * shift or clear the selection at once but only mark the renderers as out of date. The next draw
 * rebuilds them through syncRenderers, then pushes the selected and enabled states into them
 * before the layout runs. Taps travel the other way: a renderer's signal goes through
 * setSelectedLocation to onChange, then to the list's own onTriggered.
 */
#include "platform/ui/GroupedList.h"

#include <stdexcept>
#include <string>

namespace pf::ui {

GroupedList::GroupedList() {
    auto layout = std::make_shared<VerticalLayout>();
    layout->horizontalAlign = HorizontalAlign::Justify;
    setLayout(layout);
}

// The handlers in both sets capture this, and the collection is shared and may outlive the list,
// so they are cut before the members go.
GroupedList::~GroupedList() {
    dataConnections_.disconnectAll();
    rendererConnections_.disconnectAll();
}

// The old collection is unhooked before it is let go, so its later edits no longer reach this
// list. The selection is cleared last, so that onChange listeners already find the new data in
// place and watched.
void GroupedList::setDataProvider(std::shared_ptr<GroupedListCollection> data) {
    dataConnections_.disconnectAll();
    data_ = std::move(data);
    watch();
    invalidate(Invalidation::Data);
    clearSelection();
}

void GroupedList::clearSelection() {
    // Both indexes are -1 together or set together, so testing the group is enough. With nothing
    // selected no event goes out.
    if (selectedGroup_ == -1) return;
    selectedGroup_ = selectedItem_ = -1;
    invalidate(Invalidation::Selected);
    onChange.dispatch();
}

void GroupedList::watch() {
    if (!data_) return;
    dataConnections_ += data_->onAddGroup.add([this](int group) {
        invalidate(Invalidation::Data);
        // A group inserted at or before the selected one pushes it down: with group 2 selected, an
        // insertion at 2 makes it 3, still the same record.
        if (selectedGroup_ >= 0 && group <= selectedGroup_) ++selectedGroup_;
    });
    dataConnections_ += data_->onRemoveGroup.add([this](int group) {
        invalidate(Invalidation::Data);
        // With group 3 selected, removing group 1 makes it 2. Announced indexes are never
        // negative, so an empty selection (-1) matches neither branch.
        if (group < selectedGroup_) {
            --selectedGroup_;
        } else if (group == selectedGroup_) {
            clearSelection();
        }
    });
    dataConnections_ += data_->onAddItem.add([this](int group, int index) {
        invalidate(Invalidation::Data);
        // Items of other groups cannot move the selected one, so the group must match before the
        // indexes are compared.
        if (group == selectedGroup_ && index <= selectedItem_) ++selectedItem_;
    });
    dataConnections_ += data_->onRemoveItem.add([this](int group, int index) {
        invalidate(Invalidation::Data);
        if (group != selectedGroup_) return;
        if (index < selectedItem_) {
            --selectedItem_;
        } else if (index == selectedItem_) {
            clearSelection();
        }
    });
    // The place stays selected when its item is replaced; selectedItem then returns the new value
    // although onChange was not sent.
    dataConnections_ += data_->onReplaceItem.add([this](int, int) { invalidate(Invalidation::Data); });
    dataConnections_ += data_->onReset.add([this] {
        invalidate(Invalidation::Data);
        clearSelection();
    });
}

void GroupedList::setSelectedLocation(int group, int item) {
    if (group == -1 && item == -1) {
        clearSelection();
        return;
    }
    // Without data the count is 0, so group >= groups already holds and the data_ call behind it
    // is not reached.
    const int groups = data_ ? data_->numGroups() : 0;
    if (group < 0 || group >= groups || item < 0 || item >= data_->numItemsInGroup(group)) {
        throw std::out_of_range("GroupedList::setSelectedLocation: item " + std::to_string(item) +
                                " of group " + std::to_string(group) + " (" + std::to_string(groups) +
                                " groups)");
    }
    // Tapping the selected item again ends here, without an event.
    if (group == selectedGroup_ && item == selectedItem_) return;
    selectedGroup_ = group;
    selectedItem_ = item;
    invalidate(Invalidation::Selected);
    onChange.dispatch();
}

GroupedListCollection::Item GroupedList::selectedItem() const {
    if (!data_ || selectedGroup_ < 0) return nullptr;
    return data_->getItemAt(selectedGroup_, selectedItem_);
}

const std::string& GroupedList::itemStyleName(int index, int count) const {
    const std::string* special = nullptr;
    // Tested first because a lone item is both first and last. Of three items, 0 is first, 2 is
    // last and 1 takes the general name, as does a special place whose own name is empty.
    if (count == 1) {
        special = &customSingleItemRendererStyleName;
    } else if (index == 0) {
        special = &customFirstItemRendererStyleName;
    } else if (index == count - 1) {
        special = &customLastItemRendererStyleName;
    }
    return special != nullptr && !special->empty() ? *special : customItemRendererStyleName;
}

// Returns null when the group is not a record, the field is absent or null, or the factory gives
// nothing. The caller stores that null too, so a position in headers_ or footers_ is the group
// index.
std::shared_ptr<GroupedListHeaderOrFooterRenderer> GroupedList::makeHeaderOrFooter(int group,
                                                                                   const std::string& field,
                                                                                   bool footer) {
    const auto& record = data_->getGroupAt(group);
    if (!record.is_object()) return nullptr;
    const auto it = record.find(field);
    if (it == record.end() || it->is_null()) return nullptr;
    const auto& factory = footer ? footerRendererFactory : headerRendererFactory;
    auto renderer = factory ? factory() : GroupedListHeaderOrFooterRenderer::create();
    if (!renderer) return nullptr;
    const std::string& name =
        footer ? (customFooterRendererStyleName.empty() ? kDefaultChildStyleNameFooterRenderer
                                                        : customFooterRendererStyleName)
               : customHeaderRendererStyleName;
    if (!name.empty()) renderer->styleNameList().add(name);
    renderer->setData(*it);
    renderer->setGroupIndex(group);
    // Named by the text it shows (a record by its label member), so that it can be found.
    std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    // A header value {"label": "Fruit"} is named "header:Fruit"; a record without a text label
    // keeps its whole JSON as the name. The field is read from the renderer, so one changed by the
    // factory is respected.
    if (it->is_object()) {
        const auto label = it->find(renderer->contentLabelField);
        if (label != it->end() && label->is_string()) text = label->get<std::string>();
    }
    renderer->setName((footer ? "footer:" : "header:") + text);
    addChild(renderer);
    return renderer;
}

void GroupedList::syncRenderers() {
    // Renderers are remade for the groups (grouped lists of this kit hold few items; none are
    // recycled).
    rendererConnections_.disconnectAll();
    for (auto& r : items_) removeChild(r.get(), true);
    for (auto& r : headers_) {
        if (r) removeChild(r.get(), true);
    }
    for (auto& r : footers_) {
        if (r) removeChild(r.get(), true);
    }
    items_.clear();
    places_.clear();
    headers_.clear();
    footers_.clear();
    const int groups = data_ ? data_->numGroups() : 0;
    // Children are added as header, items, footer, group after group, which is the order the
    // layout receives them in.
    for (int g = 0; g < groups; ++g) {
        headers_.push_back(makeHeaderOrFooter(g, headerField, false));
        const int count = data_->numItemsInGroup(g);
        for (int i = 0; i < count; ++i) {
            auto renderer = itemRendererFactory ? itemRendererFactory() : GroupedListItemRenderer::create();
            // Skipping before both push_backs keeps items_ and places_ parallel. A position in
            // items_ may then differ from a running count of the data's items, so places_ has to
            // be consulted.
            if (!renderer) continue;
            const std::string& name = itemStyleName(i, count);
            if (!name.empty()) renderer->styleNameList().add(name);
            renderer->setData(data_->getItemAt(g, i), i, labelField);
            renderer->setName("item:" + renderer->label());
            // The captured place dates from this rebuild, and the data may have shrunk since, as
            // renderers are remade only at validation. The bounds test keeps setSelectedLocation
            // from throwing then. onTriggered follows the selection change and is sent even when
            // isSelectable is false.
            rendererConnections_ += renderer->onTriggered.add([this, g, i] {
                if (isSelectable && data_ && g < data_->numGroups() && i < data_->numItemsInGroup(g)) {
                    setSelectedLocation(g, i);
                }
                onTriggered.dispatch(g, i);
            });
            addChild(renderer);
            items_.push_back(std::move(renderer));
            places_.emplace_back(g, i);
        }
        footers_.push_back(makeHeaderOrFooter(g, footerField, true));
    }
}

void GroupedList::draw() {
    if (isInvalid(Invalidation::Data)) syncRenderers();
    // Runs on each draw, so a new selection or enabled state needs no rebuild. The empty selection
    // (-1, -1) equals no stored place.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->setIsSelected(places_[i].first == selectedGroup_ && places_[i].second == selectedItem_);
        items_[i]->setIsEnabled(isEnabled());
    }
    for (auto* parts : {&headers_, &footers_}) {
        for (auto& r : *parts) {
            if (r) r->setIsEnabled(isEnabled());
        }
    }
    layoutScroller();
}

void GroupedList::dispose() {
    dataConnections_.disconnectAll();
    rendererConnections_.disconnectAll();
    items_.clear();
    places_.clear();
    headers_.clear();
    footers_.clear();
    ScrollContainer::dispose();
}

}  // namespace pf::ui
