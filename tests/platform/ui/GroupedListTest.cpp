/*
 * Tests a list that shows groups of items with optional headers and footers: the order and size of
 * its parts, their styles, selection, scrolling and the collection behind it. Styles are
 * registered first, then the list is built on a three-group collection and put on the stage. A
 * frame turns the data into named parts such as "item:Music", which the tests look up, tap or
 * measure. Edits go straight into the collection, and the list has to follow. Change events are
 * counted in the fixture, so a test either knows how many it caused or resets the count first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/ui/GroupedList.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

using Item = GroupedListCollection::Item;

text::ElementFormat format(uint32_t color) {
    return {text::FontDescription{"Oswald"}, 16, color, 1.0};
}

// Settings: a group with a header, three items and a footer; a group whose header is a record and
// whose only item has no footer; a group with a footer and no header. Items are at least 30 tall,
// headers and footers 20, so that positions are easy to reason about.
class GroupedListTest : public test::UiFixture {
protected:
    // The base fixture goes first because the theme and stage used here come from it. The style
    // functions are in place before the list is created.
    void SetUp() override {
        UiFixture::SetUp();
        theme->getStyleProviderForKind("GroupedListItemRenderer")
            .setDefaultStyleFunction(styleFunction<ListItemRenderer>([](ListItemRenderer& r) {
                r.setMinHeight(30);
                r.setDefaultLabelFormat(format(0xE5E5E5));
            }));
        auto& parts = theme->getStyleProviderForKind("GroupedListHeaderOrFooterRenderer");
        parts.setDefaultStyleFunction(styleFunction<GroupedListHeaderOrFooterRenderer>([](auto& r) {
            r.setMinHeight(20);
            r.paddingLeft = 10;
            r.horizontalAlign = HorizontalAlign::Left;
            r.setContentLabelFormat(format(0xE5E5E5));
            r.setDisabledContentLabelFormat(format(0x8A8A8A));
            r.setBackgroundSkin(display::Quad::create(1, 1, 0x2E2A26));
        }));
        // Footers share the headers' renderer kind and get their own look through this style name.
        // Their colour differs from the headers' and they set no left padding, so a centred text
        // has its middle at half the list's width.
        parts.setFunctionForStyleName(GroupedList::kDefaultChildStyleNameFooterRenderer,
                                      styleFunction<GroupedListHeaderOrFooterRenderer>([](auto& r) {
                                          r.setMinHeight(20);
                                          r.horizontalAlign = HorizontalAlign::Center;
                                          r.setContentLabelFormat(format(0xBABABA));
                                      }));
        data = std::make_shared<GroupedListCollection>(std::vector<Item>{
            {{"header", "Sound"}, {"footer", "Applies at once"}, {"children", {"Music", "Effects", "Voice"}}},
            {{"header", {{"label", "Account"}}}, {"children", {"Logout"}}},
            {{"footer", "End"}, {"children", {"Help", "About"}}},
        });
        list = GroupedList::create();
        list->setDataProvider(data);
        list->setWidth(300);
        list->onChange.add([this] { ++changes; });
        stage->addChild(list);
    }

    // Names of the list's parts from top to bottom.
    std::vector<std::string> namesTopToBottom() {
        frame();
        std::vector<std::pair<double, std::string>> parts;
        for (const auto& child : list->children()) {
            if (list->isRawChild(child.get())) continue;
            parts.emplace_back(child->y(), child->name());
        }
        // Child order need not match the order on screen, hence the sort. Pairs compare by y first
        // and by name on equal y, so two parts at the same height would come out alphabetically.
        std::stable_sort(parts.begin(), parts.end());
        std::vector<std::string> names;
        for (auto& p : parts) names.push_back(p.second);
        return names;
    }

    std::shared_ptr<GroupedListCollection> data;
    std::shared_ptr<GroupedList> list;
    int changes = 0;
};

// At their minimum heights the ten parts come to 6 x 30 + 4 x 20 = 260. The test adds up the
// measured heights instead, so a font that makes a part taller doesn't break it.
TEST_F(GroupedListTest, EachGroupShowsItsHeaderItemsAndFooterInOrder) {
    const std::vector<std::string> expected = {
        "header:Sound",   "item:Music",  "item:Effects", "item:Voice", "footer:Applies at once",
        "header:Account", "item:Logout", "item:Help",    "item:About", "footer:End"};
    EXPECT_EQ(namesTopToBottom(), expected);
    EXPECT_EQ(list->headerRenderers()[1]->label(), "Account") << "a record header shows its label field";
    // The renderer lists have a slot for each group, null where the group has no such part, so
    // their indexes match group indexes: group 2 has no header, group 1 no footer.
    EXPECT_EQ(list->headerRenderers()[2], nullptr);
    EXPECT_EQ(list->footerRenderers()[1], nullptr);
    // Stacked without gaps and stretched to the list's width.
    double bottom = 0;
    for (const auto& name : expected) {
        auto part = find<Control>(name);
        ASSERT_TRUE(part) << name;
        EXPECT_DOUBLE_EQ(part->y(), bottom) << name;
        EXPECT_DOUBLE_EQ(part->actualWidth(), 300) << name;
        bottom += part->actualHeight();
    }
    EXPECT_DOUBLE_EQ(list->actualHeight(), bottom);
}

TEST_F(GroupedListTest, HeadersAndFootersTakeTheirOwnStylesAndTheListsEnabledState) {
    frame();
    auto header = find<GroupedListHeaderOrFooterRenderer>("header:Sound");
    auto footer = find<GroupedListHeaderOrFooterRenderer>("footer:Applies at once");
    ASSERT_TRUE(header && footer);
    // These are references into the renderers. headerText is read again after the list is
    // disabled, so the same header renderer has to survive that frame.
    const auto& headerText = header->contentLabelRenderer();
    const auto& footerText = footer->contentLabelRenderer();
    EXPECT_DOUBLE_EQ(headerText.x(), 10) << "headers: left, after the padding";
    // Half of 300 is 150. With the headers' left padding of 10 the middle would move to 10 + 290 /
    // 2 = 155, far outside the tolerance of half a unit.
    EXPECT_NEAR(footerText.x() + footerText.actualWidth() / 2, 150, 0.5) << "footers: centred";
    EXPECT_EQ(footerText.currentFormat().color, 0xBABABAu);
    ASSERT_TRUE(header->backgroundSkin());
    EXPECT_DOUBLE_EQ(header->backgroundSkin()->width(), 300) << "the background is stretched";
    EXPECT_DOUBLE_EQ(header->backgroundSkin()->height(), header->actualHeight());

    list->setIsEnabled(false);
    frame();
    EXPECT_EQ(headerText.currentFormat().color, 0x8A8A8Au);
    EXPECT_FALSE(find<ListItemRenderer>("item:Music")->isEnabled());
}

// The inset variant names every part; each name's function leaves a distinct height.
TEST_F(GroupedListTest, TheInsetVariantNamesFirstMiddleLastAndSingleItemsAndItsHeadersAndFooters) {
    // Naming works in two steps: the list's own style name selects this function, which writes
    // child style names into the list's fields, and those names select the height functions below
    // for the renderers.
    theme->getStyleProviderForKind("GroupedList")
        .setFunctionForStyleName(
            GroupedList::kAlternateStyleNameInsetGroupedList, styleFunction<GroupedList>([](GroupedList& l) {
                l.customItemRendererStyleName = GroupedList::kAlternateChildStyleNameInsetItemRenderer;
                l.customFirstItemRendererStyleName =
                    GroupedList::kAlternateChildStyleNameInsetFirstItemRenderer;
                l.customLastItemRendererStyleName =
                    GroupedList::kAlternateChildStyleNameInsetLastItemRenderer;
                l.customSingleItemRendererStyleName =
                    GroupedList::kAlternateChildStyleNameInsetSingleItemRenderer;
                l.customHeaderRendererStyleName = GroupedList::kAlternateChildStyleNameInsetHeaderRenderer;
                l.customFooterRendererStyleName = GroupedList::kAlternateChildStyleNameInsetFooterRenderer;
            }));
    auto height = [](double h) { return styleFunction<Control>([h](Control& c) { c.setMinHeight(h); }); };
    auto& items = theme->getStyleProviderForKind("GroupedListItemRenderer");
    items.setFunctionForStyleName(GroupedList::kAlternateChildStyleNameInsetItemRenderer, height(41));
    items.setFunctionForStyleName(GroupedList::kAlternateChildStyleNameInsetFirstItemRenderer, height(42));
    items.setFunctionForStyleName(GroupedList::kAlternateChildStyleNameInsetLastItemRenderer, height(43));
    items.setFunctionForStyleName(GroupedList::kAlternateChildStyleNameInsetSingleItemRenderer, height(44));
    auto& parts = theme->getStyleProviderForKind("GroupedListHeaderOrFooterRenderer");
    parts.setFunctionForStyleName(GroupedList::kAlternateChildStyleNameInsetHeaderRenderer, height(58));
    parts.setFunctionForStyleName(GroupedList::kAlternateChildStyleNameInsetFooterRenderer, height(59));

    auto inset = GroupedList::create();
    inset->styleNameList().add(GroupedList::kAlternateStyleNameInsetGroupedList);
    inset->setDataProvider(data);
    // The fixture's list shows the same data under the same part names. It has to leave the stage,
    // or a lookup by name could find its parts instead of the inset ones.
    list->removeFromParent();
    stage->addChild(inset);
    frame();
    // The place in the group picks the name: Music is first, Effects middle and Voice last of
    // three. Help and About, in a group of two, are first and last with no middle. Logout, alone
    // in its group, takes the single style rather than first or last.
    const std::vector<std::pair<std::string, double>> cases = {
        {"item:Music", 42}, {"item:Effects", 41}, {"item:Voice", 43},   {"item:Logout", 44},
        {"item:Help", 42},  {"item:About", 43},   {"header:Sound", 58}, {"footer:Applies at once", 59},
        {"footer:End", 59},
    };
    for (const auto& [name, h] : cases) {
        auto part = find<Control>(name);
        ASSERT_TRUE(part) << name;
        EXPECT_DOUBLE_EQ(part->actualHeight(), h) << name;
    }
}

TEST_F(GroupedListTest, ATapSelectsByGroupAndItemAndTheSameTapAgainIsNoChange) {
    std::vector<std::pair<int, int>> triggered;
    list->onTriggered.add([&](int g, int i) { triggered.emplace_back(g, i); });
    tap("item:About");
    EXPECT_EQ(list->selectedGroupIndex(), 2);
    EXPECT_EQ(list->selectedItemIndex(), 1);
    EXPECT_EQ(list->selectedItem(), "About");
    frame();
    EXPECT_TRUE(find<ListItemRenderer>("item:About")->isSelected());
    tap("item:Effects");
    frame();
    EXPECT_FALSE(find<ListItemRenderer>("item:About")->isSelected());
    EXPECT_TRUE(find<ListItemRenderer>("item:Effects")->isSelected());
    tap("item:Effects");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(triggered, (std::vector<std::pair<int, int>>{{2, 1}, {0, 1}, {0, 1}}));

    // That the header tap triggered nothing shows in the final count: 4 is the three item taps
    // before it plus the tap on Logout.
    tap("header:Sound");
    EXPECT_EQ(list->selectedGroupIndex(), 0) << "headers are not items";
    list->isSelectable = false;
    tap("item:Logout");
    EXPECT_EQ(list->selectedGroupIndex(), 0);
    EXPECT_EQ(triggered.size(), 4u) << "an unselectable list still reports the tap";
}

TEST_F(GroupedListTest, CodeSelectsAndClearsAndRefusesPlacesOutsideTheGroups) {
    list->setSelectedLocation(1, 0);
    list->setSelectedLocation(1, 0);
    EXPECT_EQ(changes, 1);
    list->setSelectedLocation(-1, -1);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(list->selectedItem().is_null());
    // Each place is just outside. Group 1 has one item, so item 1 is past its end, and with three
    // groups of which the first has three items, 3 is too far for either index. A single -1 is
    // refused, since clearing takes both.
    for (auto [g, i] : std::vector<std::pair<int, int>>{{1, 1}, {3, 0}, {-1, 0}, {0, -1}, {0, 3}}) {
        EXPECT_THROW(list->setSelectedLocation(g, i), std::out_of_range) << g << "," << i;
    }
    EXPECT_EQ(changes, 2);
}

TEST_F(GroupedListTest, EditsAroundTheSelectionReMapItWithoutAnEvent) {
    list->setSelectedLocation(0, 1);  // "Effects"
    changes = 0;
    struct Step {
        const char* what;
        std::function<void()> edit;
        int group;
        int item;
    };
    // The steps build on each other, so their order matters. Group 0 starts as Music, Effects,
    // Voice; Ambience in front moves the selection to 2, and its removal moves it back to 1. Then
    // Voice goes, and the last step leaves Tunes, Effects. In between, the added group pushes
    // group 0 to 1 until it is removed again.
    const std::vector<Step> steps = {
        {"insert above in its group", [&] { data->addItemAt("Ambience", 0, 0); }, 0, 2},
        {"remove above in its group", [&] { data->removeItemAt(0, 0); }, 0, 1},
        {"remove below in its group", [&] { data->removeItemAt(0, 2); }, 0, 1},
        {"edit another group", [&] { data->removeItemAt(2, 0); }, 0, 1},
        {"insert a group above",
         [&] {
             data->addGroupAt({{"header", "New"}, {"children", {"X"}}}, 0);
         },
         1, 1},
        {"remove a group above", [&] { data->removeGroupAt(0); }, 0, 1},
        {"replace another item", [&] { data->setItemAt("Tunes", 0, 0); }, 0, 1},
    };
    // No frame runs between the edits, so the list must re-map its indexes during the collection
    // call and not wait for validation.
    for (const auto& s : steps) {
        s.edit();
        EXPECT_EQ(list->selectedGroupIndex(), s.group) << s.what;
        EXPECT_EQ(list->selectedItemIndex(), s.item) << s.what;
        EXPECT_EQ(list->selectedItem(), "Effects") << s.what;
    }
    EXPECT_EQ(changes, 0);
    frame();
    EXPECT_TRUE(find<ListItemRenderer>("item:Effects")->isSelected()) << "renderers follow the edits";
    EXPECT_TRUE(find<ListItemRenderer>("item:Tunes"));

    // The edits reach the data field through the fixture, so each one works on the provider the
    // loop has put there just before.
    const std::vector<std::pair<const char*, std::function<void()>>> clearing = {
        {"the item itself", [&] { data->removeItemAt(0, 1); }},
        {"its group", [&] { data->removeGroupAt(0); }},
        {"a reset", [&] { data->setGroups({}); }},
        {"a new provider", [&] { list->setDataProvider(std::make_shared<GroupedListCollection>()); }},
    };
    for (const auto& [what, edit] : clearing) {
        list->setDataProvider(
            std::make_shared<GroupedListCollection>(std::vector<Item>{{{"children", {"Tunes", "Effects"}}}}));
        data = list->dataProvider();
        list->setSelectedLocation(0, 1);
        // Replacing the provider clears an earlier selection, and selecting is a change as well,
        // so the count restarts right before the edit. One event must follow, even when a whole
        // group goes.
        changes = 0;
        edit();
        EXPECT_EQ(list->selectedGroupIndex(), -1) << what;
        EXPECT_EQ(changes, 1) << what;
    }
}

TEST_F(GroupedListTest, AMaximumHeightMakesTheListScrollUnlessItsPolicyIsOff) {
    list->setMaxHeight(100);
    frame();
    EXPECT_DOUBLE_EQ(list->actualHeight(), 100);
    EXPECT_GT(list->maxVerticalScrollPosition(), 0);
    // Scrolling moves the parts themselves, so a scroll position of 40 shows as a y that is 40
    // smaller.
    const double before = find<Control>("item:Music")->y();
    const auto p = centreOf("item:Music");
    // The touch begins on Music and moves up by 40 before it ends. The list has to follow one to
    // one, without drifting on after the release, and the item must not take the touch as a tap.
    stage->dispatchTouch(display::TouchPhase::Began, p.x, p.y);
    moveTo(p.x, p.y - 40);
    releaseAt(p.x, p.y - 40);
    frame();
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 40);
    EXPECT_DOUBLE_EQ(find<Control>("item:Music")->y(), before - 40);
    EXPECT_EQ(list->selectedGroupIndex(), -1) << "a drag is not a tap";

    list->verticalScrollPolicy = ScrollPolicy::Off;
    list->setVerticalScrollPosition(0);
    stage->dispatchTouch(display::TouchPhase::Began, p.x, p.y);
    moveTo(p.x, p.y - 40);
    releaseAt(p.x, p.y - 40);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
}

TEST(GroupedListCollectionTest, GroupsWithoutItemsAndPlacesOutsideTheGroupsAreTold) {
    GroupedListCollection groups({{{"header", "Empty"}}, "not a record", {{"children", {"A"}}}});
    EXPECT_EQ(groups.numItemsInGroup(0), 0);
    EXPECT_EQ(groups.numItemsInGroup(1), 0);
    groups.addItemAt("First", 0, 0);
    EXPECT_EQ(groups.getItemAt(0, 0), "First") << "a record without items gets its array";
    EXPECT_THROW(groups.addItemAt("X", 1, 0), std::invalid_argument);
    // The limits follow from the counts at this point. Group 2 has one item, so reading at 1
    // fails, and inserting at 2 skips the place right after the last item. With three groups, 4
    // skips the end in the same way. Group 1 is a plain text and counts as empty.
    const std::vector<std::pair<const char*, std::function<void()>>> outside = {
        {"item past the end", [&] { (void)groups.getItemAt(2, 1); }},
        {"group past the end", [&] { (void)groups.getItemAt(3, 0); }},
        {"insert past the end", [&] { groups.addItemAt("X", 2, 2); }},
        {"remove from an empty group", [&] { groups.removeItemAt(1, 0); }},
        {"group insert past the end", [&] { groups.addGroupAt({}, 4); }},
        {"negative group", [&] { groups.removeGroupAt(-1); }},
    };
    for (const auto& [what, call] : outside) EXPECT_THROW(call(), std::out_of_range) << what;
    EXPECT_EQ(groups.numGroups(), 3);
    EXPECT_EQ(groups.numItemsInGroup(2), 1);
}

// A header or footer on its own: what its data shows.
TEST_F(GroupedListTest, AHeaderShowsATextARecordsLabelOrARecordsPicture) {
    std::vector<std::string> loaded;
    struct Case {
        Item data;
        std::string label;
        std::string source;
    };
    // A source takes precedence over a label, so the record with both shows no text. A number is
    // turned into its text, and a record with neither field shows nothing.
    const std::vector<Case> cases = {
        {"Sound", "Sound", ""},
        {{{"label", "Account"}}, "Account", ""},
        {{{"label", "ignored"}, {"source", "http://127.0.0.1:9/h.png"}}, "", "http://127.0.0.1:9/h.png"},
        {42, "42", ""},
        {{{"other", 1}}, "", ""},
    };
    for (const auto& c : cases) {
        auto renderer = GroupedListHeaderOrFooterRenderer::create();
        // Set before the data and the validation, since the renderer asks for its loader during
        // one of those two calls.
        renderer->contentLoaderFactory = [&loaded] {
            auto loader = ImageLoader::create();
            loaded.push_back("made");
            return loader;
        };
        renderer->setData(c.data);
        renderer->validate();
        EXPECT_EQ(renderer->label(), c.label) << c.data.dump();
        EXPECT_EQ(renderer->contentLabelRenderer().visible(), !c.label.empty()) << c.data.dump();
        ASSERT_EQ(renderer->contentImage() != nullptr, !c.source.empty()) << c.data.dump();
        if (renderer->contentImage()) {
            EXPECT_EQ(renderer->contentImage()->source(), c.source);
        }
        renderer->dispose();
    }
    EXPECT_EQ(loaded.size(), 1u) << "pictures come from the renderer's loader factory";
}

}  // namespace
}  // namespace pf::ui
