#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ImageLoader.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/ToggleButton.h"

namespace pf::ui {

// The text an item shows: a text item itself, a record's member named by labelField (texts as they
// are, other values as JSON), anything else as JSON.
std::string itemToLabel(const ListCollection::Item& item, const std::string& labelField);

// The default item renderer of lists (kind "ListItemRenderer"): a toggle-like button showing one
// item's label, an optional icon (left of the label) and an optional accessory (at the far edge,
// accessoryGap from the label; infinite puts it at the edge, at least minAccessoryGap away). Its
// selection is the list's: a tap reports to the list instead of toggling.
//
// Pictures by URL: when iconSourceField (or accessorySourceField) is set and the item is a record
// whose member of that name is a text, the icon (or accessory) is an image loader for that URL,
// made by iconLoaderFactory (accessoryLoaderFactory; ImageLoader::create when unset). The fields are
// read when the renderer validates, so a style function may set them after the data.
class ListItemRenderer : public ToggleButton {
public:
    ListItemRenderer();
    static std::shared_ptr<ListItemRenderer> create() { return std::make_shared<ListItemRenderer>(); }
    std::string_view styleKind() const override { return "ListItemRenderer"; }

    const ListCollection::Item& data() const { return data_; }
    void setData(ListCollection::Item data, int index, const std::string& labelField);
    int index() const { return index_; }

    const std::shared_ptr<display::DisplayObject>& accessory() const { return accessory_; }
    void setAccessory(std::shared_ptr<display::DisplayObject> accessory);
    double accessoryGap = std::numeric_limits<double>::infinity();
    double minAccessoryGap = 0;

    std::string iconSourceField;
    ImageLoaderFactory iconLoaderFactory;
    std::string accessorySourceField;
    ImageLoaderFactory accessoryLoaderFactory;

protected:
    void draw() override;
    void layoutContent() override;

private:
    ListCollection::Item data_;
    int index_ = -1;
    std::shared_ptr<display::DisplayObject> accessory_;
    std::string iconSource_;
    std::string accessorySource_;
};

// The item renderer of grouped lists (kind "GroupedListItemRenderer"), styled apart from plain lists.
class GroupedListItemRenderer : public ListItemRenderer {
public:
    static std::shared_ptr<GroupedListItemRenderer> create() {
        return std::make_shared<GroupedListItemRenderer>();
    }
    std::string_view styleKind() const override { return "GroupedListItemRenderer"; }
};

}  // namespace pf::ui
