/*
 * Runs the kit's pop-up manager with signals attached on a real stage and checks that arrivals and
 * departures are announced whoever causes them. Pop-ups are added through the kit's singleton,
 * which the fixture has replaced with the signaling one. They leave by themselves, through the
 * kit, through the signaling side or by a tapped button, and each departure reports how many are
 * left. The last test goes one layer lower, to the host that translates between opaque pop-up
 * handles and display objects.
 */
#include "common/SignalingKitPopUpManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/PopUpManagerHost.h"
#include "platform/display/Quad.h"
#include "platform/ui/Alert.h"
#include "tests/src/StageFixture.h"

namespace velloran::test {
namespace {

// SignalingPopUpManager's signals for real pop-ups, whichever way they come and go.
class SignalingKitPopUpManagerTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The base may skip the test without building a stage; its skip does not end this
        // function.
        if (IsSkipped()) {
            return;
        }
        SignalingPopUpManager::addedPopUp.add([this] {
            ++added;
            // Records the count at the moment of the signal, to show whether the pop-up was
            // already up when listeners heard of it.
            onStageAtAdded = popUps->popUpCount();
        });
        SignalingPopUpManager::removedPopUp.add([this](int32_t left) { remaining.push_back(left); });
    }

    // A plain quad is enough, since the kit accepts display objects and not just dialogs.
    static std::shared_ptr<pf::display::Quad> box() { return pf::display::Quad::create(60, 40, 0x3366CC); }

    int added = 0;
    std::size_t onStageAtAdded = 0;
    std::vector<int32_t> remaining;
};

TEST_F(SignalingKitPopUpManagerTest, AnnouncesPopUpsAddedThroughTheKitAndEachWayOfLeaving) {
    pf::ui::PopUpManager& kit = pf::ui::PopUpManager::getInstance();
    // The calls below go through the singleton, so the test means nothing unless that is the
    // fixture's own manager.
    ASSERT_EQ(&kit, popUps.get());
    auto dialog = box();
    auto callout = box();
    auto picker = box();
    kit.addPopUp(dialog);
    kit.addPopUp(callout, false, false);
    kit.addPopUp(picker);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(onStageAtAdded, 3u) << "addedPopUp comes after the pop-up is up";
    EXPECT_EQ(dialog->stage(), stage.get());
    EXPECT_TRUE(kit.isModal(dialog.get()));
    EXPECT_FALSE(kit.isModal(callout.get()));

    callout->removeFromParent();          // left the stage by itself
    kit.removePopUp(picker.get(), true);  // removed through the kit
    popUps->signaling().removePopUp(PopUpManagerHost::popUpOf(dialog));
    // The number sent is the count after the departure, so three pop-ups leaving one by one give
    // 2, 1, 0. A missed or doubled signal would change the list.
    EXPECT_EQ(remaining, (std::vector<int32_t>{2, 1, 0}));
    // The true passed to the kit's removePopUp asks for disposal along with the removal.
    EXPECT_TRUE(picker->disposed());
    EXPECT_EQ(kit.popUpCount(), 0u);
    EXPECT_EQ(stage->numChildren(), 0) << "the overlays went with their pop-ups";
}

// One announcement for two adds has to be matched by one for the removal, or listeners that keep
// their own count would drift.
TEST_F(SignalingKitPopUpManagerTest, AddingAPopUpThatIsUpAlreadyIsNotAnnouncedAgain) {
    auto dialog = box();
    pf::ui::PopUpManager::getInstance().addPopUp(dialog);
    pf::ui::PopUpManager::getInstance().addPopUp(dialog);
    EXPECT_EQ(added, 1);
    pf::ui::PopUpManager::getInstance().removePopUp(dialog.get());
    EXPECT_EQ(remaining, (std::vector<int32_t>{0}));
}

TEST_F(SignalingKitPopUpManagerTest, AnAlertTappedAwayReportsNoPopUpsLeft) {
    const auto alert = pf::ui::Alert::show("Click YES to logout", "Do you want to logout?", {{"YES", {}}});
    // The signal comes with show itself; no frame has run yet.
    EXPECT_EQ(added, 1);
    frame();
    ASSERT_TRUE(alert->buttonGroup());
    // Gives the button the name that tap looks for. It has no handler of its own, and the tap
    // closes the alert all the same.
    alert->buttonGroup()->buttons()[0]->setName("YES");
    tap("YES");
    EXPECT_EQ(remaining, (std::vector<int32_t>{0}));
}

TEST_F(SignalingKitPopUpManagerTest, ACustomOverlayReachesTheKit) {
    auto cover = box();
    auto dialog = box();
    // The last argument is a factory that supplies the overlay for this one call; the next pop-up
    // gets the kit's default again.
    pf::ui::PopUpManager::getInstance().addPopUp(dialog, true, true, [cover] { return cover; });
    EXPECT_EQ(pf::ui::PopUpManager::getInstance().overlayOf(dialog.get()), cover);
    auto plain = box();
    pf::ui::PopUpManager::getInstance().addPopUp(plain);
    EXPECT_NE(pf::ui::PopUpManager::getInstance().overlayOf(plain.get()), cover)
        << "a custom overlay is used once";
}

// A handle is an opaque shared pointer, so the compiler accepts one to an int. The host has to
// notice at run time: it logs an error, adds nothing and returns an unconnected connection, and
// removing the stranger must do no harm.
TEST_F(SignalingKitPopUpManagerTest, HostRefusesWhatIsNoWrappedDisplayObject) {
    PopUpManagerHost host(*popUps);
    const IPopUpHost::PopUp stranger = std::make_shared<int>(7);
    host.addPopUp(stranger, true, true);
    EXPECT_EQ(popUps->popUpCount(), 0u);
    EXPECT_TRUE(log->has("ERROR", "refused a pop-up")) << log->all();
    EXPECT_FALSE(host.whenRemoved(stranger, [] {}).connected());
    host.removePopUp(stranger);

    auto dialog = box();
    const IPopUpHost::PopUp wrapped = PopUpManagerHost::popUpOf(dialog);
    EXPECT_EQ(PopUpManagerHost::displayObjectOf(wrapped), dialog.get());
    host.addPopUp(wrapped, false, true);
    EXPECT_EQ(popUps->popUpCount(), 1u);
    EXPECT_EQ(added, 0) << "the host alone announces nothing";
    // The handle is requested anew instead of reusing wrapped; the removal must find the pop-up by
    // the display object behind it.
    host.removePopUp(PopUpManagerHost::popUpOf(dialog));
    EXPECT_EQ(popUps->popUpCount(), 0u);
}

}  // namespace
}  // namespace velloran::test
