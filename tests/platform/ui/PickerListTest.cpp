/*
 * Checks how a picker list keeps its selection, its change events and its pop-up in step. The
 * fixture hands the picker four amounts and counts change events; the tests then alter the
 * selection through code, through edits of the shared collection and through taps on the open
 * list. Opening goes through the pop-up manager, so the tests read its count as well as the
 * picker's own state. Two tests swap in a content manager before opening, because that object
 * decides where the list appears.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/display/Quad.h"
#include "platform/ui/PickerList.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

// The bet list: amounts high to low; the picker is never put on the stage.
class PickerListTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Item renderers have no look here, so this default style gives them a size of at least
        // 100 x 30 and the taps by name have something to hit.
        theme->getStyleProviderForKind("ListItemRenderer")
            .setDefaultStyleFunction(styleFunction<ListItemRenderer>([](ListItemRenderer& r) {
                r.setMinHeight(30);
                r.setMinWidth(100);
            }));
        picker = PickerList::create();
        picker->setDataProvider(std::make_shared<ListCollection>(
            std::vector<ListCollection::Item>{"1,000", "500", "200", "100"}));
        // Attached after the data provider is set, so an event from that first assignment would
        // not be counted.
        picker->onChange.add([this] { ++changes; });
    }
    std::shared_ptr<PickerList> picker;
    int changes = 0;
};

TEST_F(PickerListTest, ProgramSelectionReportsAChangeButNeverForTheSameIndex) {
    picker->setSelectedIndex(1);
    EXPECT_EQ(changes, 1);
    picker->setSelectedIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->selectedItem(), "500");
    picker->setSelectedIndex(-1);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(picker->selectedItem().is_null());
    // Four items make 0 to 3 the valid indices, with -1 for no selection; 4 is the first index
    // past the end.
    EXPECT_THROW(picker->setSelectedIndex(4), std::out_of_range);
}

TEST_F(PickerListTest, EditsAroundTheSelectionReMapItWithoutAnEvent) {
    auto data = picker->dataProvider();
    picker->setSelectedIndex(1);  // "500"
    // Drops the event of the selection just made, so that the count covers the edits alone.
    changes = 0;
    struct Step {
        const char* what;
        std::function<void()> edit;
        int index;
    };
    // The steps build on one another, so their order matters. Both removals leave "1,000", "500";
    // the appends restore the four items; "2,000" at the front pushes "500" from index 1 to 2, and
    // removing it brings "500" back to 1.
    const std::vector<Step> steps = {
        {"remove below", [&] { data->removeItem("100"); }, 1},
        {"remove below", [&] { data->removeItem("200"); }, 1},
        {"append below", [&] { data->addItem("200"); }, 1},
        {"append below", [&] { data->addItem("100"); }, 1},
        {"insert above", [&] { data->addItemAt("2,000", 0); }, 2},
        {"remove above", [&] { data->removeItemAt(0); }, 1},
        {"replace another", [&] { data->setItemAt("5,000", 0); }, 1},
    };
    for (const auto& s : steps) {
        s.edit();
        EXPECT_EQ(picker->selectedIndex(), s.index) << s.what;
        EXPECT_EQ(picker->selectedItem(), "500") << s.what;
    }
    EXPECT_EQ(changes, 0);
    // Losing the selected item is a real change: the selection clears rather than passing to a
    // neighbour, and one event reports it.
    data->removeItem("500");
    EXPECT_EQ(picker->selectedIndex(), -1) << "the selected item itself went";
    EXPECT_EQ(changes, 1);
}

TEST_F(PickerListTest, OpensAsAPopUpOffStageAndAPickSelectsAndCloses) {
    int opens = 0;
    int closes = 0;
    picker->onOpen.add([&] { ++opens; });
    picker->onClose.add([&] { ++closes; });
    ASSERT_EQ(picker->stage(), nullptr);
    picker->openList();
    EXPECT_TRUE(picker->isOpen());
    EXPECT_EQ(PopUpManager::getInstance().popUpCount(), 1u);
    EXPECT_EQ(opens, 1);
    tap("item:200");
    EXPECT_EQ(picker->selectedIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(PopUpManager::getInstance().popUpCount(), 0u);

    picker->openList();
    tap("item:200");  // the same item again: closes, no change
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(picker->isOpen());
}

TEST_F(PickerListTest, TheCentredPopUpKeepsItsMarginsAndATapOutsideCloses) {
    auto centred = std::make_shared<VerticalCenteredPopUpContentManager>();
    centred->setMargin(20);
    picker->setPopUpContentManager(centred);
    picker->openList();
    frame();
    auto list = picker->list();
    EXPECT_LE(list->width(), kStageW - 40);
    // The list is centred in the space inside the margins. With a stage height of 600 and a list
    // height of 200, y would be 20 + (560 - 200) / 2 = 200.
    EXPECT_DOUBLE_EQ(list->y(), 20 + (kStageH - 40 - list->height()) / 2);
    EXPECT_DOUBLE_EQ(list->x(), 20 + (kStageW - 40 - list->width()) / 2);
    // The list starts at x = 20 or further right, so x = 5 is sure to miss it.
    stage->tap(5, 5);  // on the overlay
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(changes, 0);
}

TEST_F(PickerListTest, TheButtonShowsTheLabelFieldOrThePromptAndOpensACallout) {
    auto items = std::make_shared<ListCollection>(std::vector<ListCollection::Item>{
        {{"name", "None"}, {"index", -1}}, {{"name", "Cherry"}, {"index", 0}}});
    picker->setDataProvider(items);
    picker->setLabelField("name");
    picker->setPrompt("None");
    picker->setPopUpContentManager(std::make_shared<CalloutPopUpContentManager>());
    picker->setPosition(200, 250);
    picker->button()->setDefaultIcon(display::Quad::create(60, 30));
    stage->addChild(picker);
    frame();
    EXPECT_EQ(picker->button()->label(), "None");
    tap("pf-picker-list-button");
    ASSERT_TRUE(picker->isOpen());
    frame();
    const auto listBounds = picker->list()->getBounds(stage.get());
    // The button's top is at y = 250; the half pixel allows for rounding in the layout.
    EXPECT_LE(listBounds.bottom(), 250 + 0.5) << "the callout opens above its button";
    tap("item:Cherry");
    // This is the record's own "index" field; Cherry's position in the collection is 1.
    EXPECT_EQ(picker->selectedItem()["index"], 0);
    frame();
    EXPECT_EQ(picker->button()->label(), "Cherry");
    EXPECT_FALSE(picker->isOpen());
}

}  // namespace
}  // namespace pf::ui
