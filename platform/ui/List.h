#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ListCollection.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/ScrollContainer.h"

namespace pf::ui {

// A scrolling list of items, one renderer per item (kind "List"). Renderers come from
// itemRendererFactory and carry customItemRendererStyleName when set; they are laid out by the
// list's layout (a vertical layout stretching them to the width unless replaced). A tap on an item
// selects it (when isSelectable) and announces onTriggered with its index; onChange follows every
// change of the selected index, by tap or by code. Edits of the items re-map the selection without
// an event; removing the selected item clears it (with an event).
class List : public ScrollContainer {
public:
    List();
    static std::shared_ptr<List> create() { return std::make_shared<List>(); }
    std::string_view styleKind() const override { return "List"; }
    ~List() override;

    const std::shared_ptr<ListCollection>& dataProvider() const { return data_; }
    void setDataProvider(std::shared_ptr<ListCollection> data);

    std::string labelField = "label";
    std::function<std::shared_ptr<ListItemRenderer>()> itemRendererFactory;
    std::string customItemRendererStyleName;
    // Icons and accessories made per item (each call a new object, owned by its renderer).
    std::function<std::shared_ptr<display::DisplayObject>(const ListCollection::Item&)> iconFunction;
    std::function<std::shared_ptr<display::DisplayObject>(const ListCollection::Item&)> accessoryFunction;
    bool isSelectable = true;

    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    // Null (a JSON null) when nothing is selected.
    ListCollection::Item selectedItem() const;

    // The renderers now shown, in item order (made at validation).
    const std::vector<std::shared_ptr<ListItemRenderer>>& itemRenderers() const { return renderers_; }
    // Makes the renderers now (validates).
    void refreshRenderers() { validate(); }

    pf::core::Signal<> onChange;
    pf::core::Signal<int> onTriggered;

    void dispose() override;

protected:
    void draw() override;

private:
    void watch();
    void syncRenderers();

    std::shared_ptr<ListCollection> data_;
    pf::core::ConnectionSet dataConnections_;
    std::vector<std::shared_ptr<ListItemRenderer>> renderers_;
    pf::core::ConnectionSet rendererConnections_;
    int selectedIndex_ = -1;
};

namespace detail {

// Keeps selectedIndex on the same item of data while the items are edited, for the controls that
// select from a collection: an item added at or before the selection moves it on, one removed
// before it moves it back, and removing the selected item or replacing all items clears it (then
// onChange runs). Every edit invalidates owner's data. The listeners go into connections; owner
// holds selectedIndex, onChange and connections alike, so they live as long as the listeners.
void followSelection(ListCollection& data, int& selectedIndex, Control& owner, pf::core::Signal<>& onChange,
                     pf::core::ConnectionSet& connections);

}  // namespace detail

}  // namespace pf::ui
