/*
 * Covers the tab bar's selection by tap and by code, its even layout and the style name its tabs
 * carry. The fixture puts a bar with three labels on the stage and counts changes. Selection is
 * checked by label as well as by index, because adding or removing a tab moves the indices while
 * the chosen label should stay.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Quad.h"
#include "platform/ui/TabBar.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

class TabBarTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Tabs have no look of their own here; give them a size through the tab style name.
        theme->getStyleProviderForKind("ToggleButton")
            .setFunctionForStyleName(TabBar::kDefaultChildStyleNameTab,
                                     styleFunction<ToggleButton>([](ToggleButton& t) {
                                         t.setMinHeight(40);
                                         t.setMinWidth(60);
                                     }));
        tabs = TabBar::create();
        tabs->setDataProvider({"Profile", "Tournaments", "Settings"});
        tabs->setWidth(300);
        tabs->setPosition(0, 10);
        // Added after the labels, so selecting the first tab at the start would not be counted.
        tabs->onChange.add([this] { ++changes; });
        stage->addChild(tabs);
    }
    std::shared_ptr<TabBar> tabs;
    int changes = 0;
};

TEST_F(TabBarTest, TappingATabSelectsItAndSharesTheWidth) {
    // The first tab is selected without a call or a tap.
    EXPECT_EQ(tabs->selectedIndex(), 0);
    tap("tab:Settings");
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(tabs->selectedLabel(), "Settings");
    tap("tab:Settings");
    EXPECT_EQ(changes, 1) << "the selected tab stays selected";
    frame();
    for (int i = 0; i < 3; ++i) {
        // Three tabs share a width of 300, so each is 100 wide and they start at 0, 100 and 200;
        // the minimum of 60 leaves room to grow.
        EXPECT_EQ(tabs->tabs()[static_cast<std::size_t>(i)]->x(), 100 * i);
        EXPECT_EQ(tabs->tabs()[static_cast<std::size_t>(i)]->actualWidth(), 100);
    }
    EXPECT_TRUE(tabs->tabs()[2]->isSelected());
    EXPECT_FALSE(tabs->tabs()[0]->isSelected());
}

TEST_F(TabBarTest, TabsAddedAndRemovedAtRunTimeKeepTheSelectedTab) {
    tabs->setSelectedIndex(1);  // Tournaments
    changes = 0;
    // Tournaments slides from index 1 to 0 here and back to 1 with the insertion below, staying
    // selected both times.
    tabs->removeTabAt(0);
    EXPECT_EQ(tabs->selectedLabel(), "Tournaments");
    tabs->addTabAt("Profile", 0);
    EXPECT_EQ(tabs->selectedLabel(), "Tournaments");
    EXPECT_EQ(tabs->numTabs(), 3);
    tabs->removeTabAt(1);  // the selected one: its neighbour takes over
    EXPECT_EQ(tabs->selectedLabel(), "Settings");
    // A lower bound: at least one event must report the move to Settings, and the exact number is
    // left open.
    EXPECT_GE(changes, 1);
    tap("tab:Profile");
    EXPECT_EQ(tabs->selectedLabel(), "Profile");
}

TEST_F(TabBarTest, TabsCarryTheTabStyleName) {
    auto named = TabBar::create();
    // Set before the labels so that tabs made from them can carry it. The custom name replaces the
    // default one instead of joining it.
    named->customTabStyleName = "MY_TAB";
    named->setDataProvider({"a", "b"});
    for (const auto& t : named->tabs()) {
        EXPECT_TRUE(t->styleNameList().contains("MY_TAB"));
        EXPECT_FALSE(t->styleNameList().contains(TabBar::kDefaultChildStyleNameTab));
    }
}

}  // namespace
}  // namespace pf::ui
