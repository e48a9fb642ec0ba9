// The dialog bases on a real offscreen stage: overlay and panel taps, toggling, the adding that
// waits for the foreground, the tab dialogs' list and signals, the message pop-up, and the hold of
// a promotion background fetched from the stand-in content server.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/Signals.h"
#include "common/SlotSignals.h"
#include "components/ActionDialogBase.h"
#include "components/MessagePopup.h"
#include "components/TabDialogBase.h"
#include "events/PlayerEvent.h"
#include "platform/display/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Header.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "tests/src/ui/UiTestSupport.h"
#include "tests/support/DevServer.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

// The protected operations that concrete dialogs use, opened for the tests.
class TestActionDialog : public ActionDialogBase {
public:
    using ActionDialogBase::ActionDialogBase;
    using DialogBase::setBackgroundFromEvent;
};

// A closable dialog small enough for the test stage.
class SmallDialog : public DialogBase {
public:
    // Passes true for closable, so a tap on the overlay may close it. At 220 by 140 and centred,
    // the panel leaves the stage's corner free for a tap beside it, and the name is what
    // tap("smallDialog") looks up.
    SmallDialog() : DialogBase(true) {
        setSize(220, 140);
        setName("smallDialog");
    }
};

class TestPopupDialog : public PopupDialog {
public:
    using DialogBase::setBackgroundFromEvent;
};

class DialogTest : public UiTest {
protected:
    // The tournament switch is a static that outlives the fixture. It is turned off again here so
    // that a test that switched it on cannot change which tabs the next test's dialog lists.
    void TearDown() override {
        ClientConfig::enableTournaments = false;
        UiTest::TearDown();
    }

    pf::ui::PopUpManager& popUpManager() { return pf::ui::PopUpManager::getInstance(); }

    // Builds a dialog but does not show it. Tests that need a second one call this again, because
    // a destroyed dialog ignores show().
    std::shared_ptr<TestActionDialog> actionDialog(bool closable = true) {
        auto dialog = std::make_shared<TestActionDialog>(closable, "BONUS", "", "COLLECT");
        dialog->setDescription("Your bonus is ready.");
        return dialog;
    }

    // Presses and releases at a stage point.
    void tapAt(double x, double y) {
        // The frame comes first so that a dialog just shown has been laid out before the point is
        // tested against it.
        frame();
        stage->tap(x, y);
    }

    // Compares whole entries, not parts of them, so the suffix that tells an overlay close from a
    // button close has to match too.
    static bool hasAction(const std::vector<std::string>& all, const std::string& text) {
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};

TEST_F(DialogTest, AClosableDialogClosesOnTheOverlayButNotOnItsPanel) {
    const auto dialog = std::make_shared<SmallDialog>();
    dialog->show();
    EXPECT_TRUE(dialog->isShowing());
    // The size and position checks below need a drawn frame, since centring is read from the
    // laid-out dialog.
    frame();
    ASSERT_TRUE(popUpManager().isPopUp(dialog.get()));
    ASSERT_TRUE(dialog->overlay());
    EXPECT_NEAR(dialog->x() + dialog->width() / 2, kStageW / 2, 1) << "centred on the stage";
    EXPECT_NEAR(dialog->y() + dialog->height() / 2, kStageH / 2, 1);

    // A tap on the panel must not reach the overlay behind it. The dialog has to survive this step
    // for the next tap to prove anything.
    tap("smallDialog");
    EXPECT_TRUE(popUpManager().isPopUp(dialog.get())) << "a tap on the dialog itself";
    EXPECT_FALSE(dialog->isDestroyed());

    // The point lies near the stage's corner, outside the centred panel, so the overlay receives
    // it. All the effects are checked without another frame: removal, destruction and the showing
    // flag change within the tap.
    tapAt(4, 4);
    EXPECT_FALSE(popUpManager().isPopUp(dialog.get()));
    EXPECT_TRUE(dialog->isDestroyed());
    EXPECT_FALSE(dialog->isShowing());
    // The logged name is the full C++ type name, anonymous namespace included. Renaming
    // SmallDialog or moving it to another namespace changes the expected text here and in the
    // close button's test.
    EXPECT_TRUE(hasAction(actions(), "close velloran::test::(anonymous namespace)::SmallDialog - overlay"))
        << ::testing::PrintToString(actions());
    // Draws once more while the test still holds the destroyed dialog, so a stage that kept using
    // it would show up here.
    frame();
}

TEST_F(DialogTest, TheCloseButtonLogsAndCloses) {
    const auto dialog = std::make_shared<SmallDialog>();
    dialog->show();
    // The button is found by name on the stage. The action it logs ends in "button" where the
    // overlay's ends in "overlay", and it must be the last entry.
    tap("closeButton");
    EXPECT_TRUE(dialog->isDestroyed());
    EXPECT_EQ(popUpManager().popUpCount(), 0u);
    ASSERT_FALSE(actions().empty());
    EXPECT_EQ(actions().back(), "close velloran::test::(anonymous namespace)::SmallDialog - button");
}

TEST_F(DialogTest, WithoutCloseButtonOrPlaceholderTheHeaderHasNoRightItemAndTheOverlayStays) {
    // The first argument is closable, the second asks for a placeholder where the close button
    // would be. With both false the header's right side stays empty.
    const auto dialog = std::make_shared<DialogBase>(false, false);
    dialog->setSize(200, 120);
    dialog->show();
    frame();
    ASSERT_TRUE(dialog->header());
    EXPECT_TRUE(dialog->header()->rightItems().empty());
    EXPECT_FALSE(dialog->overlay()) << "the theme's default overlay";
    // The same corner tap that closes a closable dialog has no effect here, as this dialog has no
    // overlay of its own to listen for it.
    tapAt(4, 4);
    EXPECT_TRUE(popUpManager().isPopUp(dialog.get()));

    // This dialog is never shown. Its header factory is called directly, so the check covers just
    // what the factory builds: one right item as wide as PLACEHOLDER_SIZE.
    const auto placeholder = std::make_shared<DialogBase>(false, true);
    ASSERT_TRUE(placeholder->headerFactory);
    ASSERT_EQ(placeholder->headerFactory()->rightItems().size(), 1u);
    EXPECT_DOUBLE_EQ(placeholder->headerFactory()->rightItems()[0]->width(), DialogBase::PLACEHOLDER_SIZE);
}

TEST_F(DialogTest, ToggleShowsAndThenClosesAndDestroys) {
    const auto dialog = actionDialog();
    dialog->toggle();
    frame();
    EXPECT_TRUE(popUpManager().isPopUp(dialog.get()));
    // The second toggle sees a showing dialog and takes the closing path. It also destroys the
    // dialog, which makes toggle a one-time pair: the show() that follows leaves isShowing()
    // false.
    dialog->toggle();
    EXPECT_FALSE(popUpManager().isPopUp(dialog.get()));
    EXPECT_TRUE(dialog->isDestroyed());
    dialog->show();
    EXPECT_FALSE(dialog->isShowing()) << "a destroyed dialog is not shown again";
}

TEST_F(DialogTest, ADialogClosedWhileWaitingForTheForegroundIsNeverAdded) {
    const auto dialog = actionDialog();
    // Deactivating before show() is what makes the adding wait. The showing flag is set at once
    // all the same, so the later toggle() closes the dialog instead of asking for it a second
    // time.
    pf::runtime::Runtime::instance().notifyDeactivate();
    dialog->show();
    EXPECT_TRUE(dialog->isShowing()) << "marked showing at once";
    EXPECT_FALSE(popUpManager().isPopUp(dialog.get()));
    dialog->toggle();
    // The return to the foreground would run the waiting add. The count must stay at zero, since
    // the dialog was closed in the meantime.
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_EQ(popUpManager().popUpCount(), 0u);

    // The counterpart without a close: the same wait ends with the dialog added during
    // notifyActivate() itself, with no frame needed.
    const auto waiting = actionDialog();
    pf::runtime::Runtime::instance().notifyDeactivate();
    waiting->show();
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_TRUE(popUpManager().isPopUp(waiting.get())) << "added on the return";
}

class TabDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so each derived SetUp has to
        // test for it before it goes on.
        if (IsSkipped()) return;
        // Makes a listener that appends its signal's name. All six share one vector, so the vector
        // also keeps the order in which different signals were sent.
        const auto record = [this](const char* name) { return [this, name] { signals.emplace_back(name); }; };
        listeners += SlotSignals::hideTournamentDialog.add(record("hideTournamentDialog"));
        listeners += SlotSignals::closeSettingsDialog.add(record("closeSettingsDialog"));
        listeners += SlotSignals::showUserDialog.add(record("showUserDialog"));
        listeners += SlotSignals::closeUserDialog.add(record("closeUserDialog"));
        listeners += SlotSignals::showTournamentDialog.add(record("showTournamentDialog"));
        listeners += SlotSignals::showSettingsDialog.add(record("showSettingsDialog"));
    }
    void TearDown() override {
        // The listeners capture this fixture, and the signals are static. They are disconnected
        // first so that nothing sent during the rest of the teardown is recorded.
        listeners.disconnectAll();
        DialogTest::TearDown();
    }

    std::vector<std::string> signals;
    pf::core::ConnectionSet listeners;
};

TEST_F(TabDialogTest, WithTournamentsOffTheSettingsDialogShowsTwoTabsAndProfileSwitches) {
    ClientConfig::enableTournaments = false;
    const auto dialog = std::make_shared<TabDialogBase>(true, TabDialogBase::SETTINGS);
    EXPECT_EQ(dialog->tabs()->dataProvider(), (std::vector<std::string>{"Profile", "Settings"}));
    // Picks a foreign tab before show(). It sends nothing, and show() then selects the dialog's
    // own tab, so "Settings" is the chosen label below despite this call.
    dialog->tabs()->setSelectedIndex(0);
    EXPECT_TRUE(signals.empty()) << "changes before show are not heard";

    dialog->show();
    frame();
    EXPECT_EQ(dialog->tabs()->selectedLabel(), "Settings");
    EXPECT_TRUE(signals.empty());
    ASSERT_TRUE(dialog->closeButton());
    EXPECT_NEAR(dialog->closeButton()->x() + dialog->closeButton()->width(), dialog->width(), 1)
        << "the close button at the right edge";

    // The signal is sent once with the switch still off and once with it on. The full list is
    // expected after the second, and neither may count as a choice of tab.
    SlotSignals::enableTournaments.dispatch();
    ClientConfig::enableTournaments = true;
    SlotSignals::enableTournaments.dispatch();
    EXPECT_EQ(dialog->tabs()->dataProvider(), TabDialogBase::fullTabList());
    EXPECT_EQ(dialog->tabs()->selectedLabel(), "Settings") << "its own tab stays chosen";
    EXPECT_TRUE(signals.empty()) << "switching the list is not a choice";
    // Switching back restores the starting condition before the user's choice is imitated. Index 0
    // is "Profile" in the two-tab list checked at the start.
    ClientConfig::enableTournaments = false;
    SlotSignals::disableTournaments.dispatch();

    dialog->tabs()->setSelectedIndex(0);
    // Compares the whole sequence: the other two dialogs are told to go before the chosen one is
    // told to open, and no further signal may be sent.
    EXPECT_EQ(signals,
              (std::vector<std::string>{"hideTournamentDialog", "closeSettingsDialog", "showUserDialog"}));
    ASSERT_FALSE(actions().empty());
    EXPECT_EQ(actions().back(), "show profile - tab");
}

// One row per tab: the label to choose, the action expected last in the log, and the exact signals
// in their order.
struct TabCase {
    const char* label;
    const char* action;
    std::vector<std::string> signals;
};

class TabChoices : public TabDialogTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabChoices, LogAndSendTheirSignalsInOrder) {
    ClientConfig::enableTournaments = true;
    const auto& c = GetParam();
    // The dialog must start on a tab other than the one tested, or choosing it would be no change.
    // "Profile" is therefore tested from the settings dialog, and the other two from the profile
    // dialog.
    const int own = std::string(c.label) == "Profile" ? TabDialogBase::SETTINGS : TabDialogBase::PROFILE;
    const auto dialog = std::make_shared<TabDialogBase>(true, own);
    dialog->show();
    frame();
    const std::vector<std::string> tabs = dialog->tabs()->dataProvider();
    // Looks the index up by label, so the rows do not depend on the order of the tabs. The assert
    // protects the subtraction below from a missing label.
    const auto at = std::find(tabs.begin(), tabs.end(), c.label);
    ASSERT_NE(at, tabs.end());
    dialog->tabs()->setSelectedIndex(static_cast<int>(at - tabs.begin()));
    EXPECT_EQ(signals, c.signals);
    ASSERT_FALSE(actions().empty());
    EXPECT_EQ(actions().back(), c.action);
}

// The last argument names each case after its label, as in
// Tabs/TabChoices.LogAndSendTheirSignalsInOrder/Profile. GoogleTest needs these names to be unique
// and made of letters, digits or underscores, so a label with a space would not do.
INSTANTIATE_TEST_SUITE_P(
    Tabs, TabChoices,
    ::testing::Values(TabCase{"Profile",
                              "show profile - tab",
                              {"hideTournamentDialog", "closeSettingsDialog", "showUserDialog"}},
                      TabCase{"Tournaments",
                              "show tournament - tab",
                              {"closeUserDialog", "closeSettingsDialog", "showTournamentDialog"}},
                      TabCase{"Settings",
                              "show setting - tab",
                              {"closeUserDialog", "hideTournamentDialog", "showSettingsDialog"}}),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(DialogTest, TheMessagePopUpStacksItsLinesUntilClosed) {
    const auto popup = std::make_shared<MessagePopup>();
    popup->show("Processing purchase...");
    popup->show("Still working");
    frame();
    ASSERT_TRUE(popup->label());
    // Each show() adds a line break and then its text, which is why the label starts with an empty
    // line.
    EXPECT_EQ(popup->label()->text(), "\nProcessing purchase...\nStill working");
    EXPECT_EQ(popUpManager().popUpCount(), 1u) << "one pop-up for both messages";

    // Closing by the signal also empties the label. Without that, the next show() would stack
    // "Again" under the two old lines.
    Signals::closeMessagePopup.dispatch();
    EXPECT_EQ(popup->label()->text(), "");
    EXPECT_FALSE(popup->isShown());

    popup->show("Again");
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->label()->text(), "\nAgain");
}

TEST_F(DialogTest, ACloseWhileAShowWaitsForTheForegroundKeepsThePopUpDown) {
    const auto popup = std::make_shared<MessagePopup>();
    pf::runtime::Runtime::instance().notifyDeactivate();
    // This show() can't open anything yet. The close that follows must cancel the wait, or the
    // pop-up would appear on return with nothing left to close it.
    popup->show("Processing purchase...");
    Signals::closeMessagePopup.dispatch();  // the purchase ended while the app was away
    pf::runtime::Runtime::instance().notifyActivate();
    frame();
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(popUpManager().popUpCount(), 0u);

    // A show after the close opens it again.
    pf::runtime::Runtime::instance().notifyDeactivate();
    popup->show("Again");
    pf::runtime::Runtime::instance().notifyActivate();
    EXPECT_TRUE(popup->isShown());
    ASSERT_TRUE(popup->label());
    // Just the new line is expected: the text of the cancelled show() must not come back with it.
    EXPECT_EQ(popup->label()->text(), "\nAgain");
    popup->close();
}

// Promotion backgrounds from the generated content tree on the stand-in content server.
class PromotionBackgroundTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        server =
            std::make_unique<DevServer>(DevServerOptions{.contentDir = DevServer::generatedContentDir()});
        // Points the loader at the local server, so paths for event pictures resolve below its
        // /content folder. It has to run before a test asks for a background.
        LoadUtil::getInstance()->init(server->baseUrl() + "/content");
        event.id = "summer";
        event.graphics = "summer_event";
        // This list decides whether a load is tried at all. "store_v2" loads, "splash_v2" is
        // listed but its load fails, and "dailyoffer_v2", used by the last test, is not listed.
        event.graphicsResources = {"ui.pack", "store_v2.png", "splash_v2.png"};
    }
    // Goes from user to used: the stage and its dialogs first, then the HTTP client, and the
    // server last, so that requests never outlive the server they were sent to.
    void TearDown() override {
        DialogTest::TearDown();
        pf::net::HttpClient::setInstance(nullptr);
        server.reset();
    }

    // Polls the network and draws frames until `done` holds, for a few seconds of real time.
    bool pumpUntil(const std::function<bool()>& done) {
        // A steady clock keeps the limit independent of changes to the system time. The condition
        // is tested before the deadline, so one that already holds returns true without any
        // polling.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pf::net::HttpClient::instance().poll();
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame lays out what the last poll brought in, before the caller looks at it.
        frame();
        return true;
    }

    std::unique_ptr<DevServer> server;
    PlayerEvent event;
};

TEST_F(PromotionBackgroundTest, ShowWaitsForThePictureAndTheArrivalShowsTheDialog) {
    const auto dialog = std::make_shared<TestPopupDialog>();
    ASSERT_TRUE(dialog->backgroundImage()) << "the embedded picture";
    // The picture is named without its extension; the loader's address carries the full
    // "store_v2.png". The embedded picture is hidden in the meantime.
    dialog->setBackgroundFromEvent(event, "store_v2");
    EXPECT_TRUE(dialog->backgroundOverrideInProgress());
    EXPECT_FALSE(dialog->backgroundImage()->visible());
    ASSERT_TRUE(dialog->eventGraphicsLoader());
    // Matches the middle of the address alone, because the part before it comes from the running
    // server and the invalidation value after it is not fixed here.
    EXPECT_NE(dialog->eventGraphicsLoader()->source().find(
                  "/event_resources/summer_event/store_v2.png?invalidation="),
              std::string::npos)
        << dialog->eventGraphicsLoader()->source();

    dialog->show();
    // Differs from the wait for the foreground, where isShowing() is true at once: while a picture
    // loads, show() leaves the flag unset.
    EXPECT_FALSE(dialog->isShowing()) << "held while the picture loads";
    frame();
    EXPECT_FALSE(popUpManager().isPopUp(dialog.get()));

    ASSERT_TRUE(pumpUntil([&] { return popUpManager().isPopUp(dialog.get()); }));
    EXPECT_FALSE(dialog->backgroundOverrideInProgress());
    EXPECT_TRUE(dialog->eventGraphicsLoader()->isLoaded());
    EXPECT_NE(log->all().find("backgroundLoadedFromEvent"), std::string::npos) << log->all();
    EXPECT_TRUE(errors->reports.empty());
}

TEST_F(PromotionBackgroundTest, APictureArrivingBeforeShowShowsTheDialogAtOnce) {
    const auto dialog = std::make_shared<TestPopupDialog>();
    dialog->setBackgroundFromEvent(event, "store_v2");
    // Waits on the override flag and not on the pop-up, so the dialog's appearance stays a result
    // to check. show() is not called in this test.
    ASSERT_TRUE(pumpUntil([&] { return !dialog->backgroundOverrideInProgress(); }));
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_TRUE(popUpManager().isPopUp(dialog.get()));
}

TEST_F(PromotionBackgroundTest, AFailedPictureFallsBackToTheEmbeddedOneAndTheDialogShows) {
    const auto dialog = std::make_shared<TestPopupDialog>();
    // The event lists this picture, so a load starts and show() is held as usual. The failure has
    // to release the hold, or the dialog would never appear.
    dialog->setBackgroundFromEvent(event, "splash_v2");
    dialog->show();
    ASSERT_TRUE(pumpUntil([&] { return popUpManager().isPopUp(dialog.get()); }));
    EXPECT_FALSE(dialog->backgroundOverrideInProgress());
    EXPECT_FALSE(dialog->eventGraphicsLoader());
    EXPECT_TRUE(dialog->backgroundImage()->visible());
    // One failed picture gives one report, and it is not fatal, because the dialog can still open
    // with its embedded background.
    ASSERT_EQ(errors->reports.size(), 1u);
    EXPECT_EQ(errors->reports[0].errorId, ContentEventImageLoader::ERROR_ID);
    EXPECT_FALSE(errors->reports[0].fatal);
    EXPECT_NE(errors->reports[0].url.find("splash_v2.png"), std::string::npos);
}

TEST_F(PromotionBackgroundTest, AnEventWithoutThePictureShowsTheEmbeddedBackgroundAtOnce) {
    const auto dialog = std::make_shared<TestPopupDialog>();
    // With the picture missing from the event's list no loader is created, so there is nothing to
    // hold show() and a single frame is enough.
    dialog->setBackgroundFromEvent(event, "dailyoffer_v2");
    EXPECT_FALSE(dialog->backgroundOverrideInProgress());
    EXPECT_FALSE(dialog->eventGraphicsLoader());
    dialog->show();
    frame();
    EXPECT_TRUE(popUpManager().isPopUp(dialog.get()));
    EXPECT_TRUE(dialog->backgroundImage()->visible());
}

}  // namespace
}  // namespace velloran::test
