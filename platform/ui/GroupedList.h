#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/GroupedListCollection.h"
#include "platform/ui/GroupedListHeaderOrFooterRenderer.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/ScrollContainer.h"

namespace pf::ui {

// A scrolling list of groups (kind "GroupedList"): for each group its header renderer (when the
// group's headerField member is present and not null), one item renderer per item, and its footer
// renderer (likewise by footerField), laid out in that order by the list's layout (a vertical layout
// stretching them to the width unless replaced).
//
// Style names given to the parts, set before the list first validates (its style may set them):
// item renderers carry customItemRendererStyleName, and the first, last and only item of a group
// carry customFirstItemRendererStyleName, customLastItemRendererStyleName and
// customSingleItemRendererStyleName in its place when those are set; headers carry
// customHeaderRendererStyleName when set (else none, so the default header style applies); footers
// carry customFooterRendererStyleName when set, else the kit's footer name.
//
// Selection is by group and item index, (-1, -1) for none. A tap on an item selects it (when
// isSelectable) and announces onTriggered with its place; onChange follows every change of the
// selection, by tap or by code. Edits of the groups re-map the selection without an event; removing
// the selected item or its group, a reset and a new data provider clear it (with an event).
class GroupedList : public ScrollContainer {
public:
    static inline const std::string kDefaultChildStyleNameFooterRenderer = "pf-grouped-list-footer-renderer";
    // The inset variant of the list, and the names it gives its parts.
    static inline const std::string kAlternateStyleNameInsetGroupedList = "pf-grouped-list-inset";
    static inline const std::string kAlternateChildStyleNameInsetItemRenderer =
        "pf-grouped-list-inset-item-renderer";
    static inline const std::string kAlternateChildStyleNameInsetFirstItemRenderer =
        "pf-grouped-list-inset-first-item-renderer";
    static inline const std::string kAlternateChildStyleNameInsetLastItemRenderer =
        "pf-grouped-list-inset-last-item-renderer";
    static inline const std::string kAlternateChildStyleNameInsetSingleItemRenderer =
        "pf-grouped-list-inset-single-item-renderer";
    static inline const std::string kAlternateChildStyleNameInsetHeaderRenderer =
        "pf-grouped-list-inset-header-renderer";
    static inline const std::string kAlternateChildStyleNameInsetFooterRenderer =
        "pf-grouped-list-inset-footer-renderer";

    GroupedList();
    ~GroupedList() override;
    static std::shared_ptr<GroupedList> create() { return std::make_shared<GroupedList>(); }
    std::string_view styleKind() const override { return "GroupedList"; }

    const std::shared_ptr<GroupedListCollection>& dataProvider() const { return data_; }
    void setDataProvider(std::shared_ptr<GroupedListCollection> data);

    std::string labelField = "label";
    std::string headerField = "header";
    std::string footerField = "footer";

    // Null factories make the kit's own renderers.
    std::function<std::shared_ptr<ListItemRenderer>()> itemRendererFactory;
    std::function<std::shared_ptr<GroupedListHeaderOrFooterRenderer>()> headerRendererFactory;
    std::function<std::shared_ptr<GroupedListHeaderOrFooterRenderer>()> footerRendererFactory;
    std::string customItemRendererStyleName;
    std::string customFirstItemRendererStyleName;
    std::string customLastItemRendererStyleName;
    std::string customSingleItemRendererStyleName;
    std::string customHeaderRendererStyleName;
    std::string customFooterRendererStyleName;
    bool isSelectable = true;

    int selectedGroupIndex() const { return selectedGroup_; }
    int selectedItemIndex() const { return selectedItem_; }
    // (-1, -1) clears the selection; any other place outside the groups raises std::out_of_range.
    void setSelectedLocation(int group, int item);
    // Null (a JSON null) when nothing is selected.
    GroupedListCollection::Item selectedItem() const;

    // The renderers now shown (made at validation): items group by group, headers and footers by
    // group (null for a group without one).
    const std::vector<std::shared_ptr<ListItemRenderer>>& itemRenderers() const { return items_; }
    const std::vector<std::shared_ptr<GroupedListHeaderOrFooterRenderer>>& headerRenderers() const {
        return headers_;
    }
    const std::vector<std::shared_ptr<GroupedListHeaderOrFooterRenderer>>& footerRenderers() const {
        return footers_;
    }
    // Makes the renderers now (validates).
    void refreshRenderers() { validate(); }

    pf::core::Signal<> onChange;
    // (group, item) of the tapped item.
    pf::core::Signal<int, int> onTriggered;

    void dispose() override;

protected:
    void draw() override;

private:
    void watch();
    void syncRenderers();
    void clearSelection();
    const std::string& itemStyleName(int index, int count) const;
    std::shared_ptr<GroupedListHeaderOrFooterRenderer> makeHeaderOrFooter(int group, const std::string& field,
                                                                          bool footer);

    std::shared_ptr<GroupedListCollection> data_;
    pf::core::ConnectionSet dataConnections_;
    std::vector<std::shared_ptr<ListItemRenderer>> items_;
    // (group, item) of each item renderer.
    std::vector<std::pair<int, int>> places_;
    std::vector<std::shared_ptr<GroupedListHeaderOrFooterRenderer>> headers_;
    std::vector<std::shared_ptr<GroupedListHeaderOrFooterRenderer>> footers_;
    pf::core::ConnectionSet rendererConnections_;
    int selectedGroup_ = -1;
    int selectedItem_ = -1;
};

}  // namespace pf::ui
