/*
 * Tests radios tied together by a toggle group, and checks that stand alone. The fixture places
 * three radios on the stage, adds them to one group and counts the group's changes. Selection can
 * come from a tap, from the group or from a member's own setter, and the tests demand that the
 * three routes agree: at most one member is selected, and one change is reported for each move.
 * The checks use the same tap path without a group, so they can be switched off again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/ui/ToggleButton.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

// Three radios "r0".."r2" in a row, in one group; counts the group's changes.
class ToggleTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto radio = Radio::create();
            radio->setName("r" + std::to_string(i));
            radio->setDefaultIcon(display::Quad::create(30, 30));
            // The radios start at x = 10, 60 and 110; icons 30 wide leave gaps of 20, so a tap on
            // one can't hit its neighbour.
            radio->setPosition(10 + 50 * i, 10);
            stage->addChild(radio);
            group.addItem(radio);
            radios.push_back(radio);
        }
        // Listening begins after the radios have joined, so the count starts with the test's own
        // actions.
        group.onChange.add([this] { ++changes; });
    }
    std::vector<std::shared_ptr<Radio>> radios;
    // Declared after the radios, so it is destroyed first, while this vector still keeps its
    // members alive.
    ToggleGroup group;
    int changes = 0;
};

TEST_F(ToggleTest, TappingRadiosSelectsOneAtATime) {
    tap("r1");
    EXPECT_EQ(group.selectedIndex(), 1);
    EXPECT_TRUE(radios[1]->isSelected());
    tap("r2");
    EXPECT_EQ(group.selectedIndex(), 2);
    EXPECT_FALSE(radios[1]->isSelected());
    tap("r2");
    EXPECT_EQ(group.selectedIndex(), 2) << "a tap on the selected radio keeps it";
    // Three taps give two changes, since the last one lands on the radio already selected.
    EXPECT_EQ(changes, 2);
}

TEST_F(ToggleTest, CodeSetsAndClearsTheSelectionWithOneChangeEach) {
    group.setSelectedIndex(0);
    group.setSelectedIndex(0);
    EXPECT_EQ(changes, 1) << "the same index again is no change";
    // -1 is the one negative index allowed and clears the selection; -2 and 3 lie just outside the
    // valid range on either side.
    group.setSelectedIndex(-1);
    EXPECT_EQ(changes, 2);
    for (const auto& r : radios) EXPECT_FALSE(r->isSelected());
    EXPECT_THROW(group.setSelectedIndex(3), std::out_of_range);
    EXPECT_THROW(group.setSelectedIndex(-2), std::out_of_range);
}

TEST_F(ToggleTest, SelectingAMemberDirectlyMovesTheGroupSelection) {
    radios[2]->setIsSelected(true);
    EXPECT_EQ(group.selectedIndex(), 2);
    // Selecting r0 also deselects r2, yet the group reports this as one change. With the first
    // selection and the final clearing that makes three.
    radios[0]->setIsSelected(true);
    EXPECT_EQ(group.selectedIndex(), 0);
    EXPECT_FALSE(radios[2]->isSelected());
    radios[0]->setIsSelected(false);
    EXPECT_EQ(group.selectedIndex(), -1);
    EXPECT_EQ(changes, 3);
}

TEST_F(ToggleTest, RemovingItemsKeepsTheSelectedToggle) {
    group.setSelectedIndex(2);
    // The selection follows the toggle and not the number: with r0 gone, r2 moves from index 2 to
    // 1.
    group.removeItem(radios[0].get());
    EXPECT_EQ(group.selectedIndex(), 1);
    EXPECT_EQ(group.selectedItem(), radios[2]);
    group.removeItem(radios[2].get());
    EXPECT_EQ(group.selectedIndex(), -1);
    // A removed toggle must no longer point at the group it left.
    EXPECT_EQ(radios[2]->toggleGroup(), nullptr);
}

TEST_F(ToggleTest, AMemberSelectedBeforeItJoinsIsTheSelectionOnlyWhenTheGroupHasNone) {
    struct Case {
        const char* what;
        int selectedBefore;  // the group's selection when the member joins
        int selectedAfter;
        bool memberStaysSelected;
        int changeEvents;
    };
    // The three radios hold indices 0 to 2, so the late one joins at 3. In the first case it
    // becomes the selection with one event; in the second it is deselected on joining and the
    // group stays silent.
    const Case cases[] = {
        {"a group with no selection takes it", -1, 3, true, 1},
        {"a group with a selection keeps its own", 1, 1, false, 0},
    };
    for (const auto& c : cases) {
        // -1 needs no call, because the group has no selection at the start of a case.
        if (c.selectedBefore >= 0) group.setSelectedIndex(c.selectedBefore);
        changes = 0;
        auto late = Radio::create();
        late->setIsSelected(true);
        group.addItem(late);
        EXPECT_EQ(group.selectedIndex(), c.selectedAfter) << c.what;
        EXPECT_EQ(late->isSelected(), c.memberStaysSelected) << c.what;
        EXPECT_EQ(changes, c.changeEvents) << c.what;
        int selected = 0;
        // Counts over the members themselves, which would expose a second selected radio that the
        // group's index can't show.
        for (int i = 0; i < group.numItems(); ++i) selected += group.getItemAt(i)->isSelected() ? 1 : 0;
        EXPECT_EQ(selected, 1) << c.what << ": one selected member";
        // Takes the group back to three unselected radios, as the next case expects index 3 to be
        // free.
        group.removeItem(late.get());
        group.setSelectedIndex(-1);
    }
}

TEST_F(ToggleTest, ACheckTogglesOnEveryTapAndReportsEachChange) {
    auto check = Check::create();
    check->setName("check");
    check->setDefaultIcon(display::Quad::create(20, 20));
    check->setPosition(10, 100);
    stage->addChild(check);
    int checkChanges = 0;
    check->onChange.add([&] { ++checkChanges; });
    tap("check");
    EXPECT_TRUE(check->isSelected());
    tap("check");
    EXPECT_FALSE(check->isSelected());
    // The check is already off, so this call reports nothing and the count stays at the two taps.
    check->setIsSelected(false);
    EXPECT_EQ(checkChanges, 2);
}

TEST_F(ToggleTest, SelectedIconAndLabelFormatFollowTheSelection) {
    auto tick = display::Quad::create(20, 20);
    auto box = display::Quad::create(20, 20);
    auto check = Check::create();
    check->setDefaultIcon(box);
    check->setDefaultSelectedIcon(tick);
    check->setLabel("Sound");
    // The two formats differ only in colour, so the colour tells which one is in use.
    check->setDefaultLabelFormat({{"Oswald"}, 20, 0x111111});
    check->setDefaultSelectedLabelFormat({{"Oswald"}, 20, 0x222222});
    check->gap = 6;
    check->validate();
    EXPECT_EQ(check->currentIcon(), box);
    EXPECT_EQ(check->labelRenderer().currentFormat().color, 0x111111u);
    check->setIsSelected(true);
    // The icon and format are read after validating again, which applies the new selection to
    // them.
    check->validate();
    EXPECT_EQ(check->currentIcon(), tick);
    EXPECT_EQ(check->labelRenderer().currentFormat().color, 0x222222u);
    // The icon is 20 wide and the gap is 6, so the label starts at 26.
    EXPECT_EQ(check->labelRenderer().x(), 26) << "the label stands right of the icon, a gap away";
}

}  // namespace
}  // namespace pf::ui
