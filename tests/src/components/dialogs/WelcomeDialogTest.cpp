// The first session's welcome dialog on a real stage: the bonus counted out and the coin display
// counted in on the manual clock, the close, and what it leaves alone (the real balance).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/dialogs/DialogOpeners.h"
#include "components/dialogs/WelcomeDialog.h"
#include "components/ui/UIDialogOpeners.h"
#include "platform/ui/PopUpManager.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "tests/src/ui/UiTestSupport.h"
#include "ui/AlignableLabel.h"
#include "ui/BalanceContainer.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

// Counts the signals around the dialog and gives the player a balance that differs from the bonus,
// so a test can tell which of the two a label shows.
class WelcomeDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped()) return;
        ClientConfig::player = std::make_shared<Player>();
        ClientConfig::player->id = "p7";
        BalanceContainerFactory::getInstance().init(uiFactory, SoundPlayer::getInstance(),
                                                    UIAssets::NUMBER_FIELD);
        // 73,500 cannot be mistaken for the bonus of 4,000 or for the zero the coin display starts
        // from.
        Balance::currentBalance()->set(73500);
        connections += SlotSignals::setTopBarBalance.add([this](double) { ++topBarBalances; });
        connections += UpstartSignals::welcomeScreenShown.add([this] {
            ++shownSignals;
            // Whether the dialog is still a pop-up is read inside the handler, because only there
            // can the order of removal and signal be seen. The flag starts as true, so a signal
            // that never comes cannot pass for a correct order.
            stillAPopUp = dialog && pf::ui::PopUpManager::getInstance().isPopUp(dialog.get());
        });
    }
    void TearDown() override {
        // The handler above reads the dialog member, so the slots are taken off before that member
        // is released.
        connections.disconnectAll();
        dialog.reset();
        // open() installs the openers in a table shared by all tests, so it is reset here.
        UIDialogOpeners::resetForTests();
        UiTest::TearDown();
    }

    // Opens the dialog the way the screen hub does and finds it on the stage.
    void open() {
        installDialogOpeners();
        UIDialogOpeners::table().welcome(*uiFactory);
        dialog = find<WelcomeDialog>("welcomeDialog");
        // ASSERT_NE needs a function that returns void, which is why the dialog is handed over
        // through the member.
        ASSERT_NE(dialog, nullptr);
    }
    std::string bonus() const { return dialog->bonusLabel()->text(); }
    std::string coins() const { return dialog->balanceContainer()->balanceLabel()->text(); }

    std::shared_ptr<WelcomeDialog> dialog;
    int shownSignals = 0;
    int topBarBalances = 0;
    bool stillAPopUp = true;
    pf::core::ConnectionSet connections;
};

TEST_F(WelcomeDialogTest, CollectCountsTheBonusOutAndTheCoinsInThenTheDialogShrinksAway) {
    open();
    EXPECT_TRUE(pf::ui::PopUpManager::getInstance().isPopUp(dialog.get()));
    EXPECT_EQ(bonus(), "4,000");
    EXPECT_EQ(coins(), "0") << "whatever the player's balance is";

    tap("collectButton");
    EXPECT_FALSE(dialog->collectButton()->isEnabled());
    // After 2 s both counts have reached their ends, yet the dialog must stay: its close is timed
    // from the tap and not from the end of the counting.
    run(2000);
    EXPECT_EQ(bonus(), "0");
    EXPECT_EQ(coins(), "4,000");
    EXPECT_TRUE(pf::ui::PopUpManager::getInstance().isPopUp(dialog.get())) << "waits until 3 s after the tap";
    EXPECT_EQ(shownSignals, 0);

    // 2000 + 1080 = 3080 ms after the tap falls between the start of the shrinking at 3 s and its
    // end at 3.1 s. The next 40 ms bring it to 3120 ms, just past the end.
    run(1080);
    EXPECT_TRUE(pf::ui::PopUpManager::getInstance().isPopUp(dialog.get())) << "shrinking";
    EXPECT_LT(dialog->scaleX(), 1);
    run(40);
    EXPECT_FALSE(pf::ui::PopUpManager::getInstance().isPopUp(dialog.get()))
        << "gone 3.1 s after the tap (one frame)";
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(shownSignals, 1);
    EXPECT_FALSE(stillAPopUp) << "dispatched after the pop-up was removed";
    EXPECT_EQ(actions(), std::vector<std::string>{"collect welcome bonus"});

    run(5000);
    EXPECT_EQ(shownSignals, 1) << "once";
}

TEST_F(WelcomeDialogTest, ASecondTapOnCollectDoesNothing) {
    open();
    tap("collectButton");
    // The second tap falls into the middle of the counting. The 3 s that follow leave time for the
    // whole close, so a restarted or doubled sequence would show as a second action or signal.
    run(500);
    tap("collectButton");
    run(3000);
    EXPECT_EQ(actions(), std::vector<std::string>{"collect welcome bonus"});
    EXPECT_EQ(shownSignals, 1);
}

TEST_F(WelcomeDialogTest, TheRealBalanceIsLeftAloneAndTheCoinDisplayHearsNothingAfterTheClose) {
    open();
    // This pointer keeps the coin display alive beyond the close, so its state can still be
    // examined afterwards.
    const std::shared_ptr<BalanceContainer> coinsShown = dialog->balanceContainer();
    SlotSignals::updateBalance.dispatch(90000, "init");
    EXPECT_EQ(coins(), "0") << "the display counts the bonus in, not the balance";
    tap("collectButton");
    run(3200);
    EXPECT_EQ(topBarBalances, 0) << "the top bar never shows the dialog's count";
    EXPECT_DOUBLE_EQ(Balance::currentBalance()->getValue(), 73500);
    EXPECT_EQ(coinsShown->parent(), nullptr) << "taken out of the dialog";
    EXPECT_FALSE(coinsShown->disposed()) << "its frame is the shared texture cache's";
    // The text is remembered and compared after both signals and 5 s of clock time, so a count
    // that merely starts late would be noticed too.
    const std::string before = coinsShown->balanceLabel()->text();
    SlotSignals::updateBalance.dispatch(120000, "purchase");
    SlotSignals::showWinnings.dispatch(500, 1);
    run(5000);
    EXPECT_EQ(coinsShown->balanceLabel()->text(), before) << "unhooked";
    EXPECT_EQ(topBarBalances, 0);
}

TEST_F(WelcomeDialogTest, TheOverlayOnlyBlocksTouches) {
    open();
    frame();
    // The point lies close to the stage corner, on the overlay and outside the dialog.
    stage->tap(3, 3);
    // Four seconds is longer than the 3.1 s a close takes, so a close begun by the tap would have
    // finished by now.
    run(4000);
    EXPECT_TRUE(pf::ui::PopUpManager::getInstance().isPopUp(dialog.get())) << "only COLLECT leads out";
    EXPECT_EQ(shownSignals, 0);
}

TEST_F(WelcomeDialogTest, AtUiScaleTwoTheContentCentreStandsFiftyFourPixelsBelowTheStageCentre) {
    // The scale is set before open(), so the dialog is built and placed with it.
    SizeConfig::UI_SCALE_FACTOR = 2;
    open();
    // The bounds are taken in stage coordinates, and the middle of that box is compared with the
    // middle of the stage.
    const pf::display::Rectangle box = dialog->getBounds(stage.get());
    EXPECT_NEAR(box.x + box.width / 2, SizeConfig::STAGE_WIDTH / 2.0, 0.5);
    EXPECT_NEAR(box.y + box.height / 2, SizeConfig::STAGE_HEIGHT / 2.0 + 54, 0.5);
}

}  // namespace
}  // namespace velloran::test
