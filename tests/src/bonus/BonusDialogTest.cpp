/*
 * Checks the bonus dialog in two ways: the texts of its cards through static functions fed from
 * tables, and the live dialog opened over a test clock and a test player. For the live part the
 * fixture writes the player's bonus times, starts the shared BonusController with that player and
 * then builds and shows the dialog, in that order. Button presses are simulated by dispatching
 * `onTriggered`, and the signals they cause land by name in `asked`, so a test can compare both
 * what was requested and in which order. Server answers are played by calling the controller or
 * dispatching the answer's signal directly.
 */
#include "bonus/BonusDialog.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bonus/BonusController.h"
#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "platform/ui/LayoutGroup.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "tests/src/ui/UiTestSupport.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran::test {
namespace {

using Json = pf::json::Value;

// The counts 4 and 15 are shown as they are, while 0, -2 and 16 fall back to the baseline: 16 with
// a baseline of 5 gives "5x". The fallback therefore covers a count that is too large as well as a
// missing one.
TEST(BonusDialogTexts, PickCountCompletionAndLevelBonus) {
    struct Pick {
        int32_t next;
        double baseline;
        const char* text;
    };
    for (const Pick& c : {Pick{0, 1, "1x"}, Pick{0, 3, "3x"}, Pick{4, 3, "4x"}, Pick{15, 1, "15x"},
                          Pick{16, 1, "1x"}, Pick{16, 5, "5x"}, Pick{-2, 1, "1x"}}) {
        EXPECT_EQ(BonusDialog::pickCountText(c.next, c.baseline), c.text) << c.next << " " << c.baseline;
    }
    // The percentage is cut down, not rounded: 0.999 gives 99.9 and shows 99, so "100% COMPLETE"
    // cannot appear before the level is really full. NaN counts as no progress.
    struct Completion {
        double progress;
        const char* text;
    };
    for (const Completion& c : {Completion{0, "0% COMPLETE"}, Completion{0.999, "99% COMPLETE"},
                                Completion{1, "100% COMPLETE"}, Completion{NAN, "0% COMPLETE"}}) {
        EXPECT_EQ(BonusDialog::completionText(c.progress), c.text) << c.progress;
    }
    // Pending bonuses win over the next one and drop the "NEXT" prefix. Their amounts are added up
    // whether they come as numbers or as strings, here 2000 + "4000" = 6000. With nothing pending
    // and a NaN next bonus the text is empty.
    struct Level {
        const char* name;
        Json pending;
        double nextBonus;
        const char* text;
    };
    for (const Level& c : {
             Level{
                 .name = "nothing pending", .pending = Json::array(), .nextBonus = 4000, .text = "NEXT 4000"},
             Level{.name = "two pending",
             .pending = Json::array({{{"level", 2}, {"amount", 2000}}, {{"level", 3}, {"amount", "4000"}}}),
             .nextBonus = 6000,
             .text = "6000"},
             Level{.name = "highest level", .pending = Json::array(), .nextBonus = NAN, .text = ""},
         }) {
        EXPECT_EQ(BonusDialog::levelBonusText(c.pending, c.nextBonus), c.text) << c.name;
    }
}

// Holds what the live dialog needs and records the requests it makes. The player, the balance and
// the signals are global, so each test gets new values in SetUp and the listeners have to be
// removed again in TearDown.
class BonusDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip raised in the base set-up ends just that function, so it has to be checked here
        // before anything is built on top of it.
        if (IsSkipped()) return;
        dialogAssets = startDialogs();
        player = std::make_shared<Player>();
        player->level = 4;
        ClientConfig::player = player;
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(10000);
        // These listeners capture the fixture while the signals outlive it. Holding the
        // connections in `heard` lets TearDown cut them all before the fixture is destroyed.
        heard += SlotSignals::collectHourlyBonus.add([this] { asked.push_back("collectHourlyBonus"); });
        heard += SlotSignals::checkPickingGame.add([this] { asked.push_back("checkPickingGame"); });
        heard += SlotSignals::hideBonusDialog.add([this] { asked.push_back("hideBonusDialog"); });
        // Records the length of the list too, which shows that all pending bonuses are handed over
        // in one request.
        heard += SlotSignals::collectLevelUpBonus.add([this](const Json& list) {
            asked.push_back("collectLevelUpBonus " + std::to_string(list.size()));
        });
    }
    void TearDown() override {
        heard.disconnectAll();
        dialogAssets.reset();
        ClientConfig::player.reset();
        UiTest::TearDown();
    }

    // A player whose hourly bonus was last collected `hoursAgo` hours ago and whose pick opens
    // in `pickInMs`.
    std::shared_ptr<BonusDialog> openWith(double hoursAgo, double pickInMs) {
        // The player's times are in server time, so the local clock is corrected by the known
        // difference first.
        const double now = static_cast<double>(clock->wallMs()) - ClientConfig::serverTimeDiff;
        player->timeSinceLastBonus = now - hoursAgo * 3600000;
        // A negative `pickInMs` puts the opening in the past, which means the pick is already due.
        player->timeToNextFreeSpin = now + pickInMs;
        BonusController::getInstance().start(player);
        auto dialog = std::make_shared<BonusDialog>(dialogAssets);
        dialog->show();
        return dialog;
    }

    std::shared_ptr<AssetFactory> dialogAssets;
    std::shared_ptr<Player> player;
    pf::core::ConnectionSet heard;
    // Requests in the order they were dispatched, so comparing the whole vector also catches a
    // repeated or an extra one.
    std::vector<std::string> asked;
};

TEST_F(BonusDialogTest, HourlyCardShowsTheAmountTheNextStepAndTheCountdown) {
    // Moves a day on first, so that a collection up to five hours ago does not fall before the
    // time the clock started at.
    clock->advance(24 * 3600000);
    struct Case {
        const char* name;
        double hoursAgo;
        bool nextShown;
        const char* increase;
        bool amountShown;
        bool collect;
        const char* clock;
    };
    // The clock counts down to the next full hour and `increase` is what that hour adds. After 2.5
    // hours, 30 minutes are left until the third hour, which adds 100. After half an hour nothing
    // can be collected yet, and the first hour will bring 400. After five hours there is no
    // further step, so the row is hidden and the clock stands at zero.
    for (const Case& c : {
             Case{.name = "half an hour",
            .hoursAgo = 0.5,
            .nextShown = true,
            .increase = "400",
            .amountShown = false,
            .collect = false,
            .clock = "00:30:00"},
             Case{.name = "two and a half hours",
             .hoursAgo = 2.5,
             .nextShown = true,
             .increase = "100",
             .amountShown = true,
             .collect = true,
             .clock = "00:30:00"},
             Case{.name = "five hours",
             .hoursAgo = 5,
             .nextShown = false,
             .increase = "0",
             .amountShown = true,
             .collect = true,
             .clock = "00:00:00"},
         }) {
        auto dialog = openWith(c.hoursAgo, 3600000);
        EXPECT_EQ(dialog->nextRow()->visible(), c.nextShown) << c.name;
        EXPECT_EQ(dialog->increaseLabel()->text(), c.increase) << c.name;
        EXPECT_EQ(dialog->amountRow()->visible(), c.amountShown) << c.name;
        EXPECT_EQ(dialog->hourlyCollect()->isEnabled(), c.collect) << c.name;
        EXPECT_EQ(dialog->hourlyClock()->text(), c.clock) << c.name;
        EXPECT_EQ(BonusController::getInstance().countdownHourlyTimer().delay(), 1000)
            << "ticks every second";
    }
}

TEST_F(BonusDialogTest, HourlyCollectAsksOnceAndTheAnswerResetsTheCard) {
    clock->advance(24 * 3600000);
    auto dialog = openWith(2, 3600000);
    // Two full hours are worth 600: 400 for the first and 200 for the second.
    EXPECT_EQ(dialog->amountLabel()->text(), "600");
    dialog->hourlyCollect()->onTriggered.dispatch();
    // The button goes dead at the press itself, before any answer, so a second press cannot send a
    // second request.
    EXPECT_FALSE(dialog->hourlyCollect()->isEnabled());
    EXPECT_EQ(asked, (std::vector<std::string>{"collectHourlyBonus"}));
    // Plays the server's answer. The open dialog has to follow it without being reopened, going
    // back to the first hour's step of 400 with nothing to collect.
    BonusController::getInstance().collectDone({{"result", "OK"}});
    EXPECT_EQ(dialog->increaseLabel()->text(), "400");
    EXPECT_FALSE(dialog->amountRow()->visible());
    EXPECT_FALSE(dialog->hourlyCollect()->isEnabled());
}

TEST_F(BonusDialogTest, DailyCardOpensThePickWhenItIsDue) {
    struct Case {
        const char* name;
        double pickInMs;
        int32_t nextPicks;
        const char* clock;
        bool collect;
        double alpha;
        const char* count;
    };
    // The wait is (25 * 3600 + 61) seconds, that is 25:01:01, so the hours run past 24 instead of
    // wrapping into days. In the second case 20 picks are beyond the accepted range and the label
    // falls back to "1x". The count is dimmed to half until the pick is due.
    for (const Case& c : {
             Case{.name = "a day to go",
            .pickInMs = (25 * 3600 + 61) * 1000.0,
            .nextPicks = 4,
            .clock = "25:01:01",
            .collect = false,
            .alpha = 0.5,
            .count = "4x"},
             Case{.name = "open",
             .pickInMs = -5000,
             .nextPicks = 20,
             .clock = "00:00:00",
             .collect = true,
             .alpha = 1,
             .count = "1x"},
         }) {
        player->nextNumberOfPicks = c.nextPicks;
        auto dialog = openWith(0, c.pickInMs);
        EXPECT_EQ(dialog->dailyClock()->text(), c.clock) << c.name;
        EXPECT_EQ(dialog->dailyCollect()->isEnabled(), c.collect) << c.name;
        EXPECT_EQ(dialog->pickCountLabel()->text(), c.count) << c.name;
        EXPECT_DOUBLE_EQ(dialog->pickCountLabel()->parent()->alpha(), c.alpha) << c.name;
    }
    // Starts from an empty record, so that what follows belongs to the one press below.
    asked.clear();
    auto dialog = openWith(0, -5000);
    dialog->dailyCollect()->onTriggered.dispatch();
    // The pick is requested before the dialog asks to be hidden. The test's own pointer keeps the
    // object readable after it has been destroyed.
    EXPECT_EQ(asked, (std::vector<std::string>{"checkPickingGame", "hideBonusDialog"}));
    EXPECT_TRUE(dialog->isDestroyed());
}

TEST_F(BonusDialogTest, LevelCardSumsPendingBonusesAndNeverShowsNaN) {
    auto dialog = openWith(0, 3600000);
    // Level 4 with a next bonus of 8000 and 0.999 progress. The last argument is NaN, which must
    // not reach any of the labels.
    SlotSignals::updateNextLevelBonus.dispatch(4, 8000, 0.999, 100, 200, NAN);
    EXPECT_EQ(dialog->completionLabel()->text(), "99% COMPLETE");
    EXPECT_EQ(dialog->levelBonusLabel()->text(), "NEXT 8000");
    EXPECT_EQ(dialog->levelCaption()->text(), "LEVEL 4 BONUS");
    EXPECT_FALSE(dialog->levelCollect()->isEnabled());

    SlotSignals::levelUpBonus.dispatch(
        Json::array({{{"level", 3}, {"amount", 4000}}, {{"level", 4}, {"amount", 6000}}}));
    // 4000 + 6000 = 10000. The caption loses its level number now that the sum covers two levels.
    EXPECT_EQ(dialog->levelBonusLabel()->text(), "10000");
    EXPECT_EQ(dialog->levelCaption()->text(), "LEVEL BONUS");
    EXPECT_TRUE(dialog->levelCollect()->isEnabled());
    EXPECT_DOUBLE_EQ(dialog->levelBonusRow()->alpha(), 1);
    dialog->levelCollect()->onTriggered.dispatch();
    EXPECT_EQ(asked, (std::vector<std::string>{"collectLevelUpBonus 2"}));

    // The pending list has to be emptied first, since pending bonuses take precedence over the
    // next one. Only then does the NaN of the highest level decide the text, which must be empty
    // with the row dimmed.
    SlotSignals::levelUpBonusCollected.dispatch(Json::array());
    SlotSignals::updateNextLevelBonus.dispatch(10, NAN, 1, 45000, NAN, NAN);
    EXPECT_EQ(dialog->levelBonusLabel()->text(), "") << "no next level: no NEXT NaN";
    EXPECT_FALSE(dialog->levelCollect()->isEnabled());
    EXPECT_DOUBLE_EQ(dialog->levelBonusRow()->alpha(), 0.5);
}

}  // namespace
}  // namespace velloran::test
