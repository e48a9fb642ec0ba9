/*
 * Exercises the shared pop-up manager and the alerts shown through it. The fixture lays a button
 * over the whole stage, so a touch that gets past a pop-up shows up as a tap on that button, and
 * it counts the manager's added and removed notifications. The tests follow a pop-up from being
 * added, through overlay and centring, to each way of leaving. The alert tests reuse the same
 * fixture and check the order of callbacks, the single removal and the factories that build an
 * alert's parts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "tests/platform/ui/UiFixture.h"

namespace pf::ui {
namespace {

// A button "below" on the stage and a 100 x 50 box to show as a pop-up.
class PopUpTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        below = Button::create();
        below->setName("below");
        // The icon is as large as the stage, which makes the button cover every point the tests
        // touch.
        below->setDefaultIcon(display::Quad::create(kStageW, kStageH));
        below->onTriggered.add([this] { ++belowTaps; });
        stage->addChild(below);
        frame();
        box = display::Quad::create(100, 50, 0xFFFFFF);
        box->setName("box");
        auto& manager = PopUpManager::getInstance();
        // Both listeners capture the fixture, so they may run only while the current test object
        // is alive.
        manager.onPopUpAdded.add([this](const auto&) { ++added; });
        manager.onPopUpRemoved.add([this](const auto&) { ++removed; });
    }
    PopUpManager& manager() { return PopUpManager::getInstance(); }

    std::shared_ptr<Button> below;
    std::shared_ptr<display::Quad> box;
    int belowTaps = 0;
    int added = 0;
    int removed = 0;
};

TEST_F(PopUpTest, AModalPopUpTakesEveryTouchBelowIt) {
    // The second argument makes the pop-up modal and the third centres it.
    manager().addPopUp(box, true, true);
    frame();
    stage->tap(10, 10);  // on the overlay, away from the box
    EXPECT_EQ(belowTaps, 0);
    EXPECT_TRUE(manager().isModal(box.get()));
    manager().removePopUp(box.get());
    frame();
    stage->tap(10, 10);
    EXPECT_EQ(belowTaps, 1) << "the overlay left with its pop-up";
}

TEST_F(PopUpTest, ANonModalPopUpLetsTouchesThroughAroundIt) {
    manager().addPopUp(box, false, true);
    stage->tap(10, 10);
    EXPECT_EQ(belowTaps, 1);
    // Without modality there is no overlay, and the lookup answers null instead of failing.
    EXPECT_EQ(manager().overlayOf(box.get()), nullptr);
}

TEST_F(PopUpTest, CountsAndNotificationsFollowEveryWayOfLeaving) {
    auto second = display::Quad::create(10, 10);
    auto third = display::Quad::create(10, 10);
    manager().addPopUp(box);
    manager().addPopUp(second, false);
    manager().addPopUp(third);
    // Adding the same object twice is ignored: the count stays at 3 and no fourth notification is
    // sent.
    manager().addPopUp(third);  // already a pop-up
    EXPECT_EQ(manager().popUpCount(), 3u);
    EXPECT_EQ(added, 3);

    int boxGone = 0;
    // A start value that three pop-ups can't produce, so the later check for 2 also proves that
    // the callback ran.
    std::size_t countWhenGone = 99;
    manager().whenRemoved(box.get(), [&] {
        ++boxGone;
        countWhenGone = manager().popUpCount();
    });
    manager().removePopUp(box.get());
    // The second removal finds nothing to remove, so the callback does not run again.
    manager().removePopUp(box.get());
    EXPECT_EQ(boxGone, 1);
    EXPECT_EQ(countWhenGone, 2u) << "the count no longer includes the one that left";

    // The manager notices a pop-up that leaves through the display tree. Box and second make two
    // removals, and third is the one left.
    second->removeFromParent();  // leaves the stage without the manager
    EXPECT_FALSE(manager().isPopUp(second.get()));
    EXPECT_EQ(manager().popUpCount(), 1u);
    EXPECT_EQ(removed, 2);
    EXPECT_TRUE(manager().isTopLevelPopUp(third.get()));
}

TEST_F(PopUpTest, CentredPopUpsStayCentredWhenTheStageChanges) {
    manager().addPopUp(box, true, true);
    EXPECT_EQ(box->x(), (kStageW - 100) / 2);
    EXPECT_EQ(box->y(), (kStageH - 50) / 2);
    // The new size must reach both the box and its overlay: (800 - 100) / 2 = 350 and (600 - 50) /
    // 2 = 275, with the overlay stretched to 800 x 600.
    stage->setStageSize(800, 600);
    frame();
    EXPECT_EQ(box->x(), 350);
    EXPECT_EQ(box->y(), 275);
    auto overlay = manager().overlayOf(box.get());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->width(), 800);
    EXPECT_EQ(overlay->height(), 600);
}

TEST_F(PopUpTest, AReplacedOverlayFactoryMakesTheOverlays) {
    // The default factory serves calls that bring none of their own. The distinct alpha of 0.8
    // shows which factory made an overlay.
    PopUpManager::setDefaultOverlayFactory([] {
        auto quad = display::Quad::create(100, 100, 0x29241E);
        quad->setAlpha(0.8);
        quad->setName("themed overlay");
        return quad;
    });
    manager().addPopUp(box);
    EXPECT_EQ(manager().overlayOf(box.get())->alpha(), 0.8);
    auto custom = display::Quad::create(10, 10);
    // A factory passed with the call takes precedence over the default for this one pop-up, hence
    // the plain alpha of 1.0.
    manager().addPopUp(custom, true, false, [] { return display::Quad::create(1, 1, 0x000000); });
    EXPECT_EQ(manager().overlayOf(custom.get())->alpha(), 1.0);
}

// Adds nothing to the fixture; it gives the alert tests a suite name of their own.
class AlertTest : public PopUpTest {};

TEST_F(AlertTest, ButtonsStandInOrderRunTheirCallbackAndCloseTheAlert) {
    std::vector<std::string> calls;
    auto alert = Alert::show(
        "Click YES to logout", "Do you want to logout?",
        {{"CANCEL", [&] { calls.push_back("cancel"); }}, {"YES", [&] { calls.push_back("yes"); }}});
    alert->onClose.add([&](int index) { calls.push_back("close " + std::to_string(index)); });
    frame();
    auto group = alert->buttonGroup();
    // These two assertions end the test early, because the lines below index into the group's
    // buttons.
    ASSERT_TRUE(group);
    ASSERT_EQ(group->buttons().size(), 2u);
    EXPECT_EQ(group->buttons()[0]->label(), "CANCEL");
    EXPECT_EQ(group->buttons()[1]->label(), "YES");
    EXPECT_LT(group->buttons()[0]->x(), group->buttons()[1]->x());
    // The tap helper finds its target by name, so the button needs one first.
    group->buttons()[1]->setName("yes");
    tap("yes");
    // The button's own callback runs before onClose, which receives the button's index, 1 for YES.
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "close 1"}));
    EXPECT_EQ(manager().popUpCount(), 0u);
    EXPECT_TRUE(alert->disposed());
}

TEST_F(AlertTest, AnAlertRemovedByItsOwnCallbackClosesOnce) {
    // Declared apart from its assignment so the callback can capture it by reference; it is read
    // only at the tap, when the alert is already stored.
    std::shared_ptr<Alert> alert;
    alert = Alert::show("m", "t", {{"OK", [&] { manager().removePopUp(alert.get(), true); }}});
    frame();
    alert->buttonGroup()->buttons()[0]->setName("ok");
    tap("ok");
    // The callback removes the alert before the alert's own closing gets its turn; together they
    // must still cause just one removal notification.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(manager().popUpCount(), 0u);
}

TEST_F(AlertTest, TheAlertFactoryAndItsButtonGroupFactoryAreUsed) {
    int madeButtons = 0;
    // The factories nest: the alert's makes the group's, which makes the buttons. Each captures
    // the local counter by reference, so none may be called after this test ends.
    Alert::setAlertFactory([&] {
        auto alert = Alert::create();
        alert->buttonGroupFactory = [&] {
            auto group = ButtonGroup::create();
            group->buttonFactory = [&] {
                ++madeButtons;
                return Button::create();
            };
            return group;
        };
        return alert;
    });
    auto alert = Alert::show("Click to resume playing", "Paused", {{"Resume", {}}});
    frame();
    EXPECT_EQ(madeButtons, 1);
    // The style names are present although the custom factories never add them, so a theme can
    // still style parts made this way.
    EXPECT_TRUE(alert->buttonGroup()->buttons()[0]->styleNameList().contains(
        ButtonGroup::kDefaultChildStyleNameButton));
    EXPECT_TRUE(alert->buttonGroup()->styleNameList().contains(Alert::kDefaultChildStyleNameButtonGroup));
    EXPECT_TRUE(alert->header()->styleNameList().contains(Alert::kDefaultChildStyleNameHeader));
    EXPECT_EQ(alert->header()->title(), "Paused");
    // Centring rounds to whole pixels: 301 pixels of spare width would give 150.5 and so x = 151.
    EXPECT_EQ(alert->x(), std::round((kStageW - alert->width()) / 2));
    // The factory is shared by all alerts and refers to a local of this test, so it is cleared
    // before that local goes out of scope.
    Alert::setAlertFactory(nullptr);
}

}  // namespace
}  // namespace pf::ui
