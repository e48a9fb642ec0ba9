// The rating flow on a real stage: when the app asks, the stars with their hover preview, Submit,
// Not now, the feedback dialog's links, and the signals every close sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "asset/AssetBundle.h"
#include "asset/UIAssetsFactory.h"
#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/dialogs/RatingController.h"
#include "components/dialogs/RatingDialog.h"
#include "components/dialogs/SupportLinks.h"
#include "platform/display/Touch.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ToggleButton.h"
#include "player/Player.h"
#include "preferences/UserPreferences.h"
#include "tests/src/ui/UiTestSupport.h"
#include "ui/ThemedButton.h"

namespace velloran::test {
namespace {

// Each refusing row breaks a single condition of the first row: 2 sessions instead of 3, already
// rated, or the prompt switched off. The row with 40 sessions shows that three is a lower bound
// and not an exact match.
TEST(RatingRuleTest, AskedOnlyWhenNotRatedTheRatingPromptIsOnAndThreeSessionsArePlayed) {
    const struct {
        bool hasRated;
        bool prompt;
        int32_t sessions;
        bool asks;
    } rows[] = {
        {.hasRated = false, .prompt = true, .sessions = 3, .asks = true},
        {.hasRated = false, .prompt = true, .sessions = 40, .asks = true},
        {.hasRated = false, .prompt = true, .sessions = 2, .asks = false},
        {.hasRated = true, .prompt = true, .sessions = 3, .asks = false},
        {.hasRated = false, .prompt = false, .sessions = 3, .asks = false},
    };
    // The same Player serves every row, so each pass has to set all the inputs again before it
    // asks.
    Player player;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.sessions));
        player.hasRated = row.hasRated;
        player.numberOfSessions = row.sessions;
        UserPreferences::getInstance().askForRating(row.prompt);
        EXPECT_EQ(player.shouldAskForRating(), row.asks);
    }
    // The preferences are a singleton that outlives this test, and the last row left the prompt
    // off. Without this line a later test in the same process would start with a prompt that never
    // asks.
    UserPreferences::getInstance().askForRating(true);
}

// Collects what the signals, the dialog's send callback and the URL handler report into plain
// members, so a test can compare the whole sequence of events after the taps. The dialogs are
// built from assets loaded once per test in SetUp.
class RatingFlowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this override has to stop
        // by itself before it touches the stage or the loader.
        if (IsSkipped()) return;
        ClientConfig::player = std::make_shared<Player>();
        ClientConfig::player->id = "p7";
        auto loaded = startLoader(
            {std::make_shared<AssetBundle>(DialogAssets::ASSET_NAME, DialogAssets::DialogAsset, 1.0)}, 1.0);
        dialogAssets = DialogsAssetFactory::create(loaded.loader, DialogAssets::ASSET_NAME);
        // Three sessions and no rating yet is the smallest state in which the rule says yes, so a
        // test can turn the answer round by changing one value.
        ClientConfig::player->numberOfSessions = 3;
        ClientConfig::player->hasRated = false;
        // These slots capture the fixture, while the signals are shared by the whole process. The
        // connection set is what lets TearDown take them all off again.
        connections +=
            SlotSignals::askForRating.add([this](const std::string& context) { asked.push_back(context); });
        connections += SlotSignals::rated.add([this](int32_t stars) { rated.push_back(stars); });
        connections += UpstartSignals::showSplashComplete.add([this] { ++splashCompletes; });
        pf::runtime::Runtime::instance().setUrlHandler(
            [this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // The runtime's handler captures the fixture as well, so it is replaced by an empty one
        // before the fixture goes away. The signal slots follow for the same reason, and the
        // assets are released before the base class tears down.
        pf::runtime::Runtime::instance().setUrlHandler({});
        connections.disconnectAll();
        dialogAssets.reset();
        UiTest::TearDown();
    }

    // The dialog reports a submitted rating through the callback given here, which files stars and
    // context in sent. The rated signal is recorded separately, so a test can tell the two reports
    // apart.
    std::shared_ptr<RatingDialog> open(const std::string& context) {
        auto dialog = std::make_shared<RatingDialog>(
            *dialogAssets, context,
            [this](int32_t stars, const std::string& c) { sent.emplace_back(stars, c); });
        dialog->show();
        frame();
        return dialog;
    }
    pf::display::Point middleOf(const std::string& name) {
        frame();
        auto control = find<pf::ui::Control>(name);
        EXPECT_NE(control, nullptr) << name;
        // The middle is taken in the control's own coordinates and then mapped to the stage, so
        // the scale and position of its parents are accounted for.
        return control->localToGlobal({control->actualWidth() / 2, control->actualHeight() / 2});
    }
    void hover(const std::string& name) {
        const pf::display::Point at = middleOf(name);
        // Only a Hover phase is sent, with no press or release, so this can move the preview but
        // is no tap.
        stage->dispatchTouch(pf::display::TouchPhase::Hover, at.x, at.y);
    }
    // Returns one flag for each star from left to right, index 0 first, so that a comparison also
    // catches a gap in the lit run.
    static std::vector<bool> lit(const RatingDialog& dialog) {
        std::vector<bool> out;
        for (int i = 0; i < RatingDialog::STARS; ++i) out.push_back(dialog.starLit(i));
        return out;
    }
    static bool showing(const pf::display::DisplayObject& dialog) {
        return pf::ui::PopUpManager::getInstance().isPopUp(&dialog);
    }

    std::shared_ptr<AssetFactory> dialogAssets;
    std::vector<std::string> asked;
    std::vector<int32_t> rated;
    std::vector<std::pair<int32_t, std::string>> sent;
    std::vector<std::string> opened;
    int splashCompletes = 0;
    pf::core::ConnectionSet connections;
};

TEST_F(RatingFlowTest, TheControllerAsksAfterAPurchaseAndAfterTheFifteenthPickOnlyWhileTheRuleHolds) {
    // The test never calls the controller. It only has to be alive while the signals below are
    // dispatched.
    RatingController controller;
    // The neighbours 14 and 16 come first and must stay silent. If the controller asked from 15
    // upwards instead of at exactly 15, the pass with 16 would add a second "diamondPick" to the
    // list.
    for (const int32_t picks : {14, 16, 15}) {
        ClientConfig::player->nextNumberOfPicks = picks;
        SlotSignals::pickingsPerformed.dispatch();
    }
    SlotSignals::hidePurchaseSuccessView.dispatch();
    EXPECT_EQ(asked, (std::vector<std::string>{"diamondPick", "purchase"}));
    // The pick count is still 15 from the loop, so both signals would ask again if the session
    // count did not forbid it. The list therefore stays at its two entries.
    ClientConfig::player->numberOfSessions = 2;
    SlotSignals::pickingsPerformed.dispatch();
    SlotSignals::hidePurchaseSuccessView.dispatch();
    EXPECT_EQ(asked.size(), 2u) << "a player in the second session is never asked";
}

TEST_F(RatingFlowTest, HoverPreviewsTheStarsATouchChoosesAndSubmitSendsTheRatingWithItsContext) {
    auto dialog = open("gameSelector");
    EXPECT_EQ(lit(*dialog), std::vector<bool>(5, false));
    EXPECT_FALSE(dialog->submitButton()->isEnabled());

    // The names count from zero: star3 is the fourth star, so the preview lights four.
    hover("star3");
    EXPECT_EQ(lit(*dialog), (std::vector<bool>{true, true, true, true, false})) << "a preview up to the star";
    EXPECT_FALSE(dialog->submitButton()->isEnabled()) << "hovering chooses nothing";
    // Hovering over another control is how the pointer leaves the stars here. The preview then
    // gives way to the last choice, which is still none.
    hover("notNowButton");
    EXPECT_EQ(lit(*dialog), std::vector<bool>(5, false)) << "back to the last choice: none";

    tap("star2");
    EXPECT_EQ(dialog->selectedStarIndex(), 2);
    EXPECT_TRUE(dialog->submitButton()->isEnabled());
    // With index 2 chosen, a hover over the last star lights all five. Moving on to another
    // control brings back the three chosen stars, so a preview never overwrites the choice.
    hover("star4");
    EXPECT_EQ(lit(*dialog), std::vector<bool>(5, true));
    hover("neverButton");
    EXPECT_EQ(lit(*dialog), (std::vector<bool>{true, true, true, false, false})) << "back to three stars";

    // The index is turned into a number of stars on the way out: index 2 is sent as 3, and the
    // callback, the signal and the logged action all carry that 3.
    tap("submitButton");
    EXPECT_EQ(sent, (std::vector<std::pair<int32_t, std::string>>{{3, "gameSelector"}}));
    EXPECT_EQ(rated, std::vector<int32_t>{3});
    EXPECT_TRUE(ClientConfig::player->hasRated);
    EXPECT_FALSE(showing(*dialog));
    EXPECT_EQ(splashCompletes, 1);
    EXPECT_EQ(actions(), std::vector<std::string>{"rating dialog - submit 3"});
    // The session count still satisfies the rule, so the refusal comes from hasRated, which Submit
    // has just set.
    EXPECT_FALSE(ClientConfig::player->shouldAskForRating()) << "no dialog again until the record is loaded";
}

TEST_F(RatingFlowTest, NotNowMarksThePlayerAndWithTheCheckTurnsThePromptOff) {
    for (const bool never : {false, true}) {
        SCOPED_TRACE(never);
        // Not now sets hasRated and the second pass switches the prompt off, so each pass starts
        // by restoring both.
        ClientConfig::player->hasRated = false;
        UserPreferences::getInstance().askForRating(true);
        auto dialog = open("startup");
        if (never) tap("neverButton");
        tap("notNowButton");
        EXPECT_FALSE(showing(*dialog));
        EXPECT_TRUE(ClientConfig::player->hasRated);
        // Without the check the preference stays true and only the player is marked. With it the
        // preference turns false, so the two ways of declining differ in what they leave behind.
        EXPECT_EQ(UserPreferences::getInstance().askForRating(), !never);
        // The action list keeps growing over both passes, so only its last entry belongs to this
        // one.
        EXPECT_EQ(actions().back(), never ? "rating dialog - never" : "rating dialog - not now");
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(rated.empty());
    EXPECT_EQ(splashCompletes, 2) << "every close";
    UserPreferences::getInstance().askForRating(true);
}

TEST_F(RatingFlowTest, TheFeedbackDialogOpensTheStorePageOrASupportMail) {
    using P = FeedbackDialog::Platform;
    // Four stars and more lead to the store page of a mobile platform and to no link elsewhere.
    // Three and fewer lead to a support mail on whatever platform, with the player id and the
    // rating in the subject.
    const struct {
        int32_t rating;
        P platform;
        std::string link;
    } rows[] = {
        {.rating = 4, .platform = P::Android, .link = "market://details?id=com.velloran.slots"},
        {.rating = 5, .platform = P::IOS, .link = "itms-apps://itunes.apple.com/app/id1000000000"},
        {.rating = 4, .platform = P::Other, .link = ""},
        {.rating = 3,
         .platform = P::Android,
         .link =
             "mailto:support@velloran.invalid?subject=Feedback%20%28my%20id%3Ap7%2C%20rating%3A%20%203%29"},
        {.rating = 1,
         .platform = P::Other,
         .link =
             "mailto:support@velloran.invalid?subject=Feedback%20%28my%20id%3Ap7%2C%20rating%3A%20%201%29"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.link);
        EXPECT_EQ(FeedbackDialog::linkFor(row.rating, row.platform, "p7"), row.link);
    }
    // Both blanks survive into the links above, where they appear as %20%20 in front of the
    // rating.
    EXPECT_EQ(FeedbackDialog::feedbackSubject("p7", 3), "Feedback (my id:p7, rating:  3)") << "two blanks";
    // Characters with a meaning of their own in a link, and the line break, become their byte
    // values in hex, as & becomes %26 and the line break %0A. The text thus stays a single field
    // value.
    EXPECT_EQ(SupportLinks::percentEncode("a&b=c?d\nBcc: x"), "a%26b%3Dc%3Fd%0ABcc%3A%20x");

    // On the desktop a low rating's Yes hands the mail link to the runtime; a high one opens nothing.
    for (const int32_t stars : {2, 5}) {
        auto dialog = std::make_shared<FeedbackDialog>(*dialogAssets, stars);
        dialog->show();
        tap("yesButton");
        EXPECT_FALSE(showing(*dialog));
    }
    // Two dialogs were answered with Yes but only one link was opened: for five stars linkFor
    // gives an empty link on the desktop. The size is asserted because the next line reads the
    // first element.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], FeedbackDialog::linkFor(2, P::Other, ClientConfig::player->getId()));
    auto no = std::make_shared<FeedbackDialog>(*dialogAssets, 1);
    no->show();
    tap("noButton");
    EXPECT_FALSE(showing(*no));
    EXPECT_EQ(actions(), (std::vector<std::string>{"feedback dialog - yes", "feedback dialog - yes",
                                                   "feedback dialog - no"}));
    // Still the one link from the two-star dialog: No closes and is logged, but opens nothing even
    // for a low rating.
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace velloran::test
