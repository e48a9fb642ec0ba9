// The Settings and Profile tabs on a real stage: the six check boxes as stored preferences, the
// profile's level and loyalty lines, its sound and music buttons, logout, and closed dialogs that
// stay deaf.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "asset/Scale9Asset.h"
#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/sound/SoundManager.h"
#include "components/dialogs/DialogOpeners.h"
#include "components/dialogs/SettingsDialog.h"
#include "components/dialogs/UserDialog.h"
#include "components/ui/UIDialogOpeners.h"
#include "platform/ext/SocialNetwork.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ButtonGroup.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ToggleButton.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "tests/src/ui/UiTestSupport.h"
#include "tournaments/ProfilePictureCache.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"

namespace velloran::test {
namespace {

using Tiers = std::vector<Promotion>;

TEST(UserDialogTiersTest, TheDiamondColumnReadsTheEntryAtOrBelowTheLevelAndTheOneAbove) {
    // Entries run from the highest level down. At level 25 the entry for 50 is still ahead and the
    // one for 20 applies, giving 5 picks now and 7 next. Level 50 itself already counts as
    // reached.
    const Tiers diamonds = {{"pick", 50, 7}, {"pick", 20, 5}, {"pick", 1, 3}};
    const struct {
        double level;
        std::string current, next;
    } rows[] = {
        {.level = 25, .current = "5 Picks", .next = "Next: 7 picks at Level 50"},
        {.level = 60, .current = "7 Picks", .next = "Maximum Diamond Baseline"},
        {.level = 50, .current = "7 Picks", .next = "Maximum Diamond Baseline"},
        {.level = 1, .current = "3 Picks", .next = "Next: 5 picks at Level 20"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        const UserDialog::TierLines lines = UserDialog::diamondTier(diamonds, row.level);
        EXPECT_EQ(lines.current, row.current);
        EXPECT_EQ(lines.next, row.next);
    }
    // No entry applies: no baseline, and the lowest entry is the next tier; an empty list shows none.
    EXPECT_EQ(UserDialog::diamondTier({{"pick", 10, 4}}, 3).current, "No Baseline");
    EXPECT_EQ(UserDialog::diamondTier({{"pick", 10, 4}}, 3).next, "Next: 4 picks at Level 10");
    // With an empty list the current line still reads as no baseline, but there is no next tier to
    // name, so that line is empty.
    EXPECT_EQ(UserDialog::diamondTier({}, 3).current, "No Baseline");
    EXPECT_EQ(UserDialog::diamondTier({}, 3).next, "");
}

// The stored value is a multiplier, and the column shows its excess over 1 as a whole percentage:
// 1.2 reads 20%, 1.0449 is 4.49 and reads 4%, 1.335 is 33.5 and reads 34%. An entry of exactly 1
// and no applicable entry both read 0%.
TEST(UserDialogTiersTest, TheCoinColumnShowsRoundedPercentages) {
    const Tiers coins = {{"coin", 30, 1.2}, {"coin", 1, 1}};
    const struct {
        Tiers tiers;
        double level;
        std::string current, next;
    } rows[] = {
        {.tiers = coins, .level = 10, .current = "0%", .next = "Next: 20% at Level 30"},
        {.tiers = coins, .level = 30, .current = "20%", .next = "Maximum Coin Discount"},
        {.tiers = {{"coin", 40, 1.335}, {"coin", 5, 1.0449}},
         .level = 6,
         .current = "4%",
         .next = "Next: 34% at Level 40"},
        {.tiers = {{"coin", 5, 1.5}}, .level = 2, .current = "0%", .next = "Next: 50% at Level 5"},
        {.tiers = {}, .level = 2, .current = "0%", .next = ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.current + " at " + std::to_string(row.level));
        const UserDialog::TierLines lines = UserDialog::coinTier(row.tiers, row.level);
        EXPECT_EQ(lines.current, row.current);
        EXPECT_EQ(lines.next, row.next);
    }
}

// Opens the real dialogs through the opener table and records the signals they send. The player,
// balance, promotions and level answer are fixed here, so the texts expected in the tests can be
// traced back to SetUp.
class TabDialogsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it must be checked again
        // here before the stage is touched.
        if (IsSkipped()) return;
        ClientConfig::player = std::make_shared<Player>();
        // This id comes back percent-encoded in the contact mail's subject.
        ClientConfig::player->id = "p7";
        // The tabbed dialogs at scale 1 on a stage of the reference size.
        pf::ui::PopUpManager::resetForTests();
        // The old pop-up manager is let go before its stage is disposed, and a new one is
        // installed only once the replacement stage and the scale factors are in place.
        popUps.reset();
        stage->dispose();
        stage = std::make_shared<pf::display::Stage>(1024, 768, 0xFFFFFF);
        stage->setDrawableSize(OffscreenGl::kWidth, OffscreenGl::kHeight);
        SizeConfig::setStageSize(1024, 768);
        // Set after the stage size, so the factors are 1 whatever the call above does to them.
        // Expected widths can then be read as plain stage units.
        SizeConfig::DIALOG_SCALE_FACTOR = SizeConfig::UI_SCALE_FACTOR = 1;
        popUps = SignalingKitPopUpManager::install(stage.get());
        installDialogOpeners();
        Balance::currentBalance()->set(123456);
        // The fake starts without a profile, which makes the player a guest. Tests that need a
        // social login set `currentProfile` before they open the dialog.
        social = std::make_shared<pf::ext::FakeSocialNetwork>();
        pf::ext::SocialNetwork::setInstance(social);
        // The recorders append to `signals` in sending order, so a test can compare both which
        // signals were sent and their sequence.
        connections += SlotSignals::muteSound.add([this] { signals.push_back("muteSound"); });
        connections += SlotSignals::unmuteSound.add([this] { signals.push_back("unmuteSound"); });
        connections += SlotSignals::muteMusic.add([this] { signals.push_back("muteMusic"); });
        connections += SlotSignals::unmuteMusic.add([this] { signals.push_back("unmuteMusic"); });
        connections += SlotSignals::logout.add([this] { signals.push_back("logout"); });
        connections += SlotSignals::stopAutoSpin.add([this] { signals.push_back("stopAutoSpin"); });
        // Opening a profile asks for the level data, and this reply is sent from within that
        // request, so the fields are filled by the time openProfile returns.
        connections += SlotSignals::syncNextLevelBonus.add([] {
            // The level controller's answer: level 25, half way to 26.
            SlotSignals::updateNextLevelBonus.dispatch(25, 52000, 0.5, 1500, 3000, 54000);
        });
        // At the answered level 25 these lists give 5 picks with 7 next at 50, and a 0% discount
        // with 20% next at 30.
        ClientConfig::diamondPromotions = {{"pick", 50, 7}, {"pick", 20, 5}, {"pick", 1, 3}};
        ClientConfig::coinPromotions = {{"coin", 30, 1.2}, {"coin", 1, 1}};
    }
    void TearDown() override {
        // The recorders capture the fixture, and the signals outlive it, so they must be
        // disconnected before it goes away.
        connections.disconnectAll();
        pf::ext::SocialNetwork::setInstance(nullptr);
        UIDialogOpeners::resetForTests();
        UiTest::TearDown();
    }

    // Goes through the opener table as the app does, then looks the dialog up on the stage by
    // name. The tests check for null before using the result.
    std::shared_ptr<UserDialog> openProfile() {
        UIDialogOpeners::table().user(nullptr);
        frame();
        return find<UserDialog>("userDialog");
    }
    std::shared_ptr<SettingsDialog> openSettings() {
        UIDialogOpeners::table().settings();
        frame();
        return find<SettingsDialog>("settingsDialog");
    }
    // Names in row order. Tests index into it: 1 is the sound button, 2 the music button and 3 the
    // logout button when there is one.
    static std::vector<std::string> rowNames(const UserDialog& dialog) {
        std::vector<std::string> names;
        for (const auto& button : dialog.buttonRow()) names.push_back(button->name());
        return names;
    }
    // Asks the pop-up manager rather than the dialog, because a test's own pointer keeps a closed
    // dialog alive.
    static bool showing(const pf::display::DisplayObject& dialog) {
        return pf::ui::PopUpManager::getInstance().isPopUp(&dialog);
    }

    std::shared_ptr<pf::ext::FakeSocialNetwork> social;
    std::vector<std::string> signals;
    pf::core::ConnectionSet connections;
};

// What one check box must show when the dialog opens and what a single tap on it must store, log
// and send.
struct CheckRow {
    const char* name;
    const char* label;
    // Reads the stored preference, not the box. For the rating box the two are opposites: ticking
    // it makes `askForRating` false.
    std::function<bool(const UserPreferences&)> stored;
    bool checkedAtStart;
    // After the first toggle (which unchecks the boxes that start checked).
    bool storedAfter;
    const char* logged;
    const char* signal;  // or empty
};

TEST_F(TabDialogsTest, EachSettingsCheckStoresLogsAndAnnouncesItsChange) {
    const CheckRow rows[] = {
        {"soundCheck", "Enable sound", [](const UserPreferences& p) { return p.soundEnabled(); }, true, false,
         "settings - mute sound", "muteSound"},
        {"musicCheck", "Enable music", [](const UserPreferences& p) { return p.musicEnabled(); }, true, false,
         "settings - mute music", "muteMusic"},
        {"winAnimationCheck", "Enable win animtion for tournaments",
         [](const UserPreferences& p) { return p.showTournamentWinAnimation(); }, true, false,
         "settings - enable tournament win animation false", ""},
        {"ratingCheck", "Disable rating prompt", [](const UserPreferences& p) { return p.askForRating(); },
         false, false, "settings - enable rating prompt false", ""},
        {"stopAutospinOnJackpotCheck", "Stop auto spin on jackpot win",
         [](const UserPreferences& p) { return p.stopAutospinOnJackpot(); }, true, false,
         "settings - stop auto spin on jeckpot false", ""},
        {"stopInactivityTimerOnAutospinCheck", "Stop inactivity timer on auto spin",
         [](const UserPreferences& p) { return p.stopInactivityTimerOnAutospin(); }, true, false,
         "settings - stop inactivity timer on auto spin false", ""},
    };
    UserPreferences& preferences = UserPreferences::getInstance();
    // These two are set before the dialog is opened, since the boxes take their starting state
    // from the stored preferences and the rows expect both to start checked.
    preferences.stopAutospinOnJackpot(true);
    preferences.stopInactivityTimerOnAutospin(true);
    auto dialog = openSettings();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> order;
    for (const auto& child : dialog->children()) {
        // Unnamed children are passed over, so the comparison covers just the named boxes and
        // their order.
        if (!child->name().empty()) order.push_back(child->name());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"soundCheck", "musicCheck", "winAnimationCheck", "ratingCheck",
                                        "stopAutospinOnJackpotCheck", "stopInactivityTimerOnAutospinCheck"}));
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto check = find<pf::ui::ToggleButton>(row.name);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->label(), row.label);
        EXPECT_TRUE(check->styleNameList().contains("BIG_CHECK"));
        EXPECT_EQ(check->isSelected(), row.checkedAtStart);
        // Cleared for each row, so the comparison below sees only what this tap sent.
        signals.clear();
        const std::size_t logged = actions().size();
        tap(row.name);
        EXPECT_EQ(row.stored(preferences), row.storedAfter);
        // Exactly one new log entry is allowed per tap. A box that fired its change twice would
        // fail here even if the stored value came out right.
        ASSERT_EQ(actions().size(), logged + 1);
        EXPECT_EQ(actions().back(), row.logged);
        // An empty `signal` demands that nothing was sent at all: such a box only stores and logs.
        EXPECT_EQ(signals, row.signal[0] ? std::vector<std::string>{row.signal} : std::vector<std::string>{});
    }
    // Unchecking "Disable rating prompt" turns the prompt back on.
    tap("ratingCheck");
    EXPECT_TRUE(preferences.askForRating());
    EXPECT_EQ(actions().back(), "settings - enable rating prompt true");

    // The local pointer keeps the dialog alive after it leaves the screen. The box is then changed
    // directly, as it can no longer be tapped, to show that its change handler is cut off.
    SlotSignals::closeSettingsDialog.dispatch();
    EXPECT_FALSE(showing(*dialog));
    const std::size_t logged = actions().size();
    dialog->soundCheck()->setIsSelected(!dialog->soundCheck()->isSelected());
    EXPECT_EQ(actions().size(), logged) << "a closed dialog's boxes write nothing";
}

TEST_F(TabDialogsTest, AGuestsProfileShowsTheRecordTheLevelAndTheTiers) {
    auto dialog = openProfile();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameField()->text(), "Guest player");
    EXPECT_EQ(dialog->picture()->name(), "guestPicture");
    EXPECT_EQ(dialog->playerIdField()->text(), ClientConfig::player->getId());
    EXPECT_EQ(dialog->coinsField()->text(), "123,456");
    EXPECT_EQ(rowNames(*dialog),
              (std::vector<std::string>{"contactButton", "muteSoundButton", "muteMusicButton"}))
        << "no Logout without a social login";
    // These values come from the fixture's reply: level 25, a bonus of 52000, and 1500 of 3000 XP.
    EXPECT_EQ(dialog->levelField()->text(), "25");
    EXPECT_EQ(dialog->nextLevelField()->text(), "26");
    EXPECT_EQ(dialog->nextBonusField()->text(), "52000 Coins");
    EXPECT_EQ(dialog->levelProgressField()->text(), "1500/3000");
    EXPECT_EQ(dialog->diamondBaseLineField()->text(), "5 Picks");
    EXPECT_EQ(dialog->nextDiamondBaseLineField()->text(), "Next: 7 picks at Level 50");
    EXPECT_EQ(dialog->coinDiscountField()->text(), "0%");
    EXPECT_EQ(dialog->nextCoinDiscountField()->text(), "Next: 20% at Level 30");

    ASSERT_NE(dialog->progressBar(), nullptr);
    EXPECT_TRUE(dialog->progressBar()->visible());
    // The width of the fill at progress 0.5, which the next update takes to 0.
    EXPECT_DOUBLE_EQ(dialog->progressBar()->width(), 204 * SizeConfig::DIALOG_SCALE_FACTOR);
    // Level 30 meets the coin entry for 30 exactly, so the discount moves to 20% and no higher
    // tier is left.
    SlotSignals::updateNextLevelBonus.dispatch(30, 0, 0, 3000, 6000, 0);
    EXPECT_FALSE(dialog->progressBar()->visible()) << "progress 0 hides the fill";
    EXPECT_EQ(dialog->coinDiscountField()->text(), "20%");
    EXPECT_EQ(dialog->nextCoinDiscountField()->text(), "Maximum Coin Discount");

    // NaN as the XP goal marks the last level. The progress is 0 as in the update before, yet the
    // bar is shown this time, so the missing goal overrides the rule that hides an empty fill.
    SlotSignals::updateNextLevelBonus.dispatch(60, 0, 0, 90000, std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ(dialog->nextLevelField()->text(), "MAX") << "the top of the XP table has no next level";
    EXPECT_EQ(dialog->nextBonusField()->text(), "Maximum level reached");
    EXPECT_EQ(dialog->levelProgressField()->text(), "90000 XP");
    EXPECT_TRUE(dialog->progressBar()->visible());
    EXPECT_EQ(dialog->diamondBaseLineField()->text(), "7 Picks");
    EXPECT_EQ(dialog->nextDiamondBaseLineField()->text(), "Maximum Diamond Baseline");

    // An open profile follows the balance signal itself; the stored balance isn't touched here.
    SlotSignals::updateBalance.dispatch(777, "spin");
    EXPECT_EQ(dialog->coinsField()->text(), "777");

    // Contact support: a mail whose subject carries the player's id, percent-encoded, handed to the
    // runtime's URL navigation.
    std::vector<std::string> opened;
    // The handler holds a reference to the local `opened`, so it has to be removed before this
    // test returns.
    pf::runtime::Runtime::instance().setUrlHandler([&](const std::string& url) { opened.push_back(url); });
    tap("contactButton");
    EXPECT_EQ(opened,
              std::vector<std::string>{
                  "mailto:support@velloran.invalid?subject=I%20have%20a%20question%20%28my%20id%3Ap7%29"});
    EXPECT_EQ(actions().back(), "contact support - profile");
    pf::runtime::Runtime::instance().setUrlHandler({});
}

TEST_F(TabDialogsTest, TheSoundAndMusicButtonsSwapOnlyOnTheMuteSignals) {
    // The dialog's buttons only send signals. This object listens for them and writes the
    // preference, so it must exist before the first tap.
    SoundManager soundManager;
    auto dialog = openProfile();
    ASSERT_NE(dialog, nullptr);
    tap("muteSoundButton");
    EXPECT_EQ(signals, std::vector<std::string>{"muteSound"});
    EXPECT_EQ(actions().back(), "mute sound");
    EXPECT_EQ(rowNames(*dialog)[1], "unmuteSoundButton") << "the signal swapped it";
    EXPECT_FALSE(UserPreferences::getInstance().soundEnabled()) << "stored by the sound manager";

    // Sound is already muted at this point, so a repeated signal must neither swap the button back
    // nor add another to the row.
    SlotSignals::muteSound.dispatch();
    EXPECT_EQ(rowNames(*dialog),
              (std::vector<std::string>{"contactButton", "unmuteSoundButton", "muteMusicButton"}))
        << "a matching signal changes nothing";
    // Sent without a tap: the row follows the signal, so a change made elsewhere shows up here
    // too.
    SlotSignals::unmuteSound.dispatch();
    EXPECT_EQ(rowNames(*dialog)[1], "muteSoundButton") << "whoever sends it";

    tap("muteMusicButton");
    EXPECT_EQ(rowNames(*dialog)[2], "unmuteMusicButton");
    tap("unmuteMusicButton");
    EXPECT_EQ(rowNames(*dialog)[2], "muteMusicButton");
    EXPECT_EQ(actions().back(), "unmute music");

    // The settings tab then opens with sound as the profile left it.
    tap("muteSoundButton");
    // The profile is closed first, so the settings dialog can learn of the mute only from the
    // stored preference.
    dialog->closeButton()->onTriggered.dispatch();
    auto settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->soundCheck()->isSelected());
}

TEST_F(TabDialogsTest, ASocialPlayersPictureComesFromThePictureCacheAndOutlivesTheDialog) {
    // An empty profile is enough to count as a social login. The player id set next is the key
    // under which the picture is cached.
    social->currentProfile = pf::ext::SocialNetwork::Profile{};
    ClientConfig::player->init("10203");
    auto dialog = openProfile();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->picture(), nullptr);
    EXPECT_EQ(dialog->picture()->name(), "userPic");
    // Asking the cache for the same id and size must give back the very object the dialog shows,
    // not a second loader.
    const std::shared_ptr<pf::ui::ImageLoader> cached =
        ProfilePictureCache::getInstance().getProfilePicture("10203", 1, 1);
    EXPECT_EQ(dialog->picture(), cached);
    EXPECT_NE(find("guestPicture"), nullptr) << "the placeholder stays under it";
    dialog->closeButton()->onTriggered.dispatch();
    frame();
    // Closing must detach the picture from the dialog without disposing it. If it were disposed
    // along with the other children, the next profile would get a dead picture from the cache.
    EXPECT_EQ(cached->parent(), nullptr);
    EXPECT_FALSE(cached->disposed()) << "the cache hands it out again";
}

TEST_F(TabDialogsTest, ASocialPlayersLogoutAsksAndYesLogsOutAndEndsTheApp) {
    social->currentProfile = pf::ext::SocialNetwork::Profile{};
    ClientConfig::player->name = "Ada";
    auto dialog = openProfile();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameField()->text(), "Ada");
    // Must hold before index 3 is read: the logout button is the fourth, after the three a guest
    // has.
    ASSERT_EQ(rowNames(*dialog).size(), 4u);
    EXPECT_EQ(rowNames(*dialog)[3], "logoutButton");

    // Taps Logout and answers the question by button index, 0 for CANCEL and 1 for YES. A failed
    // ASSERT in here leaves only the lambda, and the test itself goes on.
    auto answer = [&](int index) {
        tap("logoutButton");
        ASSERT_NE(dialog->alert(), nullptr);
        EXPECT_EQ(dialog->alert()->message(), "Click YES to logout or CANCEL to continue playing");
        frame();
        const auto& buttons = dialog->alert()->buttonGroup()->buttons();
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0]->label(), "CANCEL");
        EXPECT_EQ(buttons[1]->label(), "YES");
        // Taps go by name, so the chosen button is given one that `tap` can find.
        buttons[static_cast<std::size_t>(index)]->setName("answer");
        tap("answer");
    };
    answer(0);
    // Cancelling sends no `logout`, but auto spin has been stopped all the same.
    EXPECT_EQ(signals, std::vector<std::string>{"stopAutoSpin"});
    EXPECT_TRUE(showing(*dialog)) << "CANCEL leaves the profile open";
    EXPECT_EQ(find("logoutAlert"), nullptr);
    EXPECT_FALSE(pf::runtime::Runtime::instance().exitRequested());

    // Drops the cancelled round's signal, so the next comparison covers the YES round alone.
    signals.clear();
    answer(1);
    EXPECT_EQ(signals, (std::vector<std::string>{"stopAutoSpin", "logout"}));
    EXPECT_FALSE(showing(*dialog));
    EXPECT_EQ(find("logoutAlert"), nullptr);
    EXPECT_TRUE(pf::runtime::Runtime::instance().exitRequested());
    const std::vector<std::string> logged = actions();
    // Guards the `end() - 4` below, which would be out of range on a shorter log. Only the tail is
    // compared, so earlier entries don't matter.
    ASSERT_GE(logged.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(logged.end() - 4, logged.end()),
              (std::vector<std::string>{"logout", "logout - cancel", "logout", "logout - confirm"}));
}

TEST_F(TabDialogsTest, ClosedProfileDialogsReactToNothing) {
    // Sums the listeners of the signals a profile might react to. The fixture's own recorders are
    // among them, so the total is compared with `before` and not with zero.
    const auto listeners = [] {
        return SlotSignals::updateBalance.numListeners() + SlotSignals::updateNextLevelBonus.numListeners() +
               SlotSignals::closeUserDialog.numListeners() + SlotSignals::muteSound.numListeners() +
               SlotSignals::unmuteSound.numListeners() + SlotSignals::muteMusic.numListeners() +
               SlotSignals::unmuteMusic.numListeners();
    };
    const std::size_t before = listeners();
    // Keeps the closed dialogs alive, so the listener count can drop only because closing
    // disconnects them, not because they were destroyed.
    std::vector<std::shared_ptr<UserDialog>> closed;
    for (int i = 0; i < 3; ++i) {
        auto dialog = openProfile();
        ASSERT_NE(dialog, nullptr);
        EXPECT_GT(listeners(), before);
        // The first round closes by signal and the other two by the close button, as both ways
        // must disconnect the dialog.
        if (i == 0) {
            SlotSignals::closeUserDialog.dispatch();
        } else {
            dialog->closeButton()->onTriggered.dispatch();
        }
        EXPECT_FALSE(showing(*dialog));
        EXPECT_TRUE(dialog->isDestroyed());
        closed.push_back(dialog);
    }
    EXPECT_EQ(listeners(), before) << "every closed profile stopped listening";
    auto settings = openSettings();
    ASSERT_NE(settings, nullptr);
    // With the closed profiles still in memory, these would reach any that was still connected.
    tap("soundCheck");
    SlotSignals::updateBalance.dispatch(5, "spin");
    SlotSignals::updateNextLevelBonus.dispatch(2, 1, 0.2, 1, 2, 1);
    SlotSignals::unmuteSound.dispatch();
    // The open settings dialog adds no listeners to these signals either.
    EXPECT_EQ(listeners(), before);
}

}  // namespace
}  // namespace velloran::test
