/*
 * Checks the hourly coin bonus and the daily pick bonus against a clock that the test moves by
 * hand. The first tests feed times straight into the static calculations. The others set
 * timestamps on a player, call start on the shared controller and read the outcome from the
 * player, the countdown timers and the signals, which the fixture records as short texts. Player
 * timestamps are in server time, so they are set relative to now().
 */
#include "bonus/BonusController.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "player/Player.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

// Durations are doubles in milliseconds, so 60 * kDay, over 5 billion, can't overflow as a 32-bit
// integer would.
constexpr double kHour = 3600000;
constexpr double kDay = 86400000;

// Only full hours count: they add 400, 200, 100 and 100 coins, so the amount stops at 800 after
// four. The increase is what the next full hour will add. At 3.5 hours that gives 700 coins, 100
// more to come and 1800000 ms left.
TEST(BonusControllerAmounts, HourlyAmountIncreaseAndTimeLeftFollowTheFullHours) {
    struct Case {
        const char* name;
        double elapsedMs;
        double amount;
        double increase;
        int64_t msLeft;
    };
    for (const Case& c : {
             // A negative time, from a collection stamped later than the current clock, owes
             // nothing and waits a full hour. On an exact hour below the cap the time left is 0,
             // and 1 ms later it is 3599999. From four hours on it stays 0, as nothing more can be
             // earned.
             Case{.name = "collection ahead of the clock",
            .elapsedMs = -5000,
            .amount = 0,
            .increase = 0,
            .msLeft = 3600000},
             Case{.name = "just collected", .elapsedMs = 0, .amount = 0, .increase = 400, .msLeft = 3600000},
             Case{.name = "just under an hour",
             .elapsedMs = kHour - 1,
             .amount = 0,
             .increase = 400,
             .msLeft = 1},
             Case{.name = "one hour", .elapsedMs = kHour, .amount = 400, .increase = 200, .msLeft = 0},
             Case{.name = "two hours exactly",
             .elapsedMs = 2 * kHour,
             .amount = 600,
             .increase = 100,
             .msLeft = 0},
             Case{.name = "two hours and 1 ms",
             .elapsedMs = 2 * kHour + 1,
             .amount = 600,
             .increase = 100,
             .msLeft = 3599999},
             Case{.name = "three and a half hours",
             .elapsedMs = 3.5 * kHour,
             .amount = 700,
             .increase = 100,
             .msLeft = 1800000},
             Case{.name = "four hours", .elapsedMs = 4 * kHour, .amount = 800, .increase = 0, .msLeft = 0},
             Case{.name = "four hours and 1 ms",
             .elapsedMs = 4 * kHour + 1,
             .amount = 800,
             .increase = 0,
             .msLeft = 0},
             Case{.name = "weeks ago", .elapsedMs = 60 * kDay, .amount = 800, .increase = 0, .msLeft = 0},
         }) {
        const BonusController::HourlyAmount award = BonusController::determineBonusAward(c.elapsedMs);
        EXPECT_EQ(award.amount, c.amount) << c.name;
        EXPECT_EQ(award.increase, c.increase) << c.name;
        EXPECT_EQ(BonusController::timeUntilHourlyStep(c.elapsedMs), c.msLeft) << c.name;
    }
}

// Milliseconds are cut, so 999 still reads as zero seconds and 59999 as 59. Hours run past 24
// without turning into days, as 25:01:01 shows. Negative and NaN input both give the zero text.
TEST(BonusControllerAmounts, ClockTextsHaveTwoDigitsAndUncappedHours) {
    struct Case {
        double ms;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "00:00:00"}, Case{999, "00:00:00"}, Case{59999, "00:00:59"}, Case{3600000, "01:00:00"},
          Case{(25 * 3600 + 60 + 1) * 1000.0, "25:01:01"}, Case{-1000, "00:00:00"}, Case{NAN, "00:00:00"}}) {
        EXPECT_EQ(BonusController::timeText(c.ms), c.text) << c.ms;
    }
}

// Connects to the bonus signals before the controller is started, so that whatever start raises is
// recorded as well. Tests that care about later events clear the lists first.
class BonusControllerTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        player = std::make_shared<Player>();
        ClientConfig::player = player;
        // The amounts become text such as "hourly 600 +100", so that their order relative to
        // "collected" can be compared in one list.
        heard += SlotSignals::hourlyBonusUpdated.add([this](double amount, double increase) {
            events.push_back("hourly " + std::to_string(static_cast<int>(amount)) + " +" +
                             std::to_string(static_cast<int>(increase)));
        });
        heard += SlotSignals::hourlyBonusProgressUpdated.add([this](double, double) { ++hourlyTicks; });
        heard += SlotSignals::dailyBonusUpdated.add(
            [this](double, double msLeft) { dailyLeft.push_back(msLeft); });
        heard += SlotSignals::hourlyBonusCollected.add(
            [this](const pf::json::Value&) { events.push_back("collected"); });
        heard += SlotSignals::cancelNotification.add(
            [this](int32_t id) { notifications.push_back("cancel " + std::to_string(id)); });
        // Notes the id, the time in whole seconds and the title. The message text and the unnamed
        // number are left out.
        heard += SlotSignals::scheduleNotification.add(
            [this](const std::string&, double seconds, const std::string& title, int32_t, int32_t id) {
                notifications.push_back("schedule " + std::to_string(id) + " at " +
                                        std::to_string(static_cast<int64_t>(seconds)) + " " + title);
            });
    }
    void TearDown() override {
        // The signals are static and outlive the fixture, while the listeners capture this. They
        // must be disconnected before it goes.
        heard.disconnectAll();
        ClientConfig::player.reset();
        CoreServicesTest::TearDown();
    }

    // Server time: the test clock less the configured difference. Player timestamps must be built
    // from this, or a non-zero difference would shift each elapsed time.
    double now() const { return static_cast<double>(clock->wallMs()) - ClientConfig::serverTimeDiff; }

    std::shared_ptr<Player> player;
    pf::core::ConnectionSet heard;
    std::vector<std::string> events;
    std::vector<std::string> notifications;
    std::vector<double> dailyLeft;
    int hourlyTicks = 0;
};

TEST_F(BonusControllerTest, ACollectionStartsTheHourAgainWithNothingOwed) {
    // Moves the clock on so that a collection two hours back still lies after the time at which
    // the clock started.
    clock->advance(10 * static_cast<int64_t>(kHour));
    // Two full hours owe 400 + 200 = 600 coins, the amount asserted before collecting.
    player->timeSinceLastBonus = now() - 2 * kHour;
    player->timeToNextFreeSpin = now() + kHour;
    BonusController& bonus = BonusController::getInstance();
    bonus.start(player);
    ASSERT_EQ(bonus.bonusAmount(), 600);

    bonus.collectDone({{"result", "ERROR"}});
    EXPECT_EQ(bonus.bonusAmount(), 600) << "a refused collection changes nothing";

    // Drops what start and the refused attempt have raised, leaving only the events of the
    // successful collection.
    events.clear();
    bonus.collectDone({{"result", "OK"}});
    EXPECT_EQ(bonus.bonusAmount(), 0);
    EXPECT_EQ(bonus.timeUntilHourlyBonus(), 3600000);
    EXPECT_EQ(player->timeSinceLastBonus, now());
    // The collection is announced before the new amount, and the +400 is the gain of the first
    // hour starting over.
    EXPECT_EQ(events, (std::vector<std::string>{"collected", "hourly 0 +400"}));
}

TEST_F(BonusControllerTest, AMissingLastCollectionOwesNothingAndWaitsAFullHour) {
    // timeSinceLastBonus is left at its default, which stands for no known collection and must not
    // be read as one made very long ago, worth 800.
    player->timeToNextFreeSpin = now() + kHour;
    BonusController& bonus = BonusController::getInstance();
    bonus.start(player);
    SlotSignals::syncBonuses.dispatch();
    EXPECT_EQ(bonus.bonusAmount(), 0);
    EXPECT_EQ(bonus.timeUntilHourlyBonus(), 3600000);
    // The increase is 0 here, unlike the 400 reported just after a collection.
    EXPECT_EQ(events.back(), "hourly 0 +0");
}

// With one pick neither a cancel nor a schedule is raised. With two, both ids are cancelled before
// they are scheduled, so a repeated start replaces the reminders and doesn't stack them.
TEST_F(BonusControllerTest, PickRemindersAreScheduledOnlyForMoreThanOnePick) {
    struct Case {
        int32_t nextPicks;
        std::vector<std::string> expected;
    };
    // The opening time is in milliseconds but reminders are in seconds: 1800000000 is the opening
    // itself, so id 1000 falls 300 s (5 minutes) after it and id 1001 falls 72000 s (20 hours)
    // after it.
    const double opens = 1'800'000'000'000;
    for (const Case& c :
         {Case{.nextPicks = 1, .expected = {}},
          Case{.nextPicks = 2,
          .expected = {"cancel 1000", "cancel 1001", "schedule 1001 at 1800072000 Diamond pick bonus",
                       "schedule 1000 at 1800000300 Diamond pick bonus"}}}) {
        // The controller is shared between the two cases, so the record of the first has to be
        // emptied.
        notifications.clear();
        player->nextNumberOfPicks = c.nextPicks;
        player->timeToNextFreeSpin = opens;
        BonusController::getInstance().start(player);
        EXPECT_EQ(notifications, c.expected) << c.nextPicks;
    }
}

// At 800 coins and with the pick open both countdowns have 0 ms left: their timers still wait a
// second between ticks instead of ticking on every pass of the loop.
TEST_F(BonusControllerTest, CountdownsWithNothingLeftTickOncePerSecond) {
    clock->advance(10 * static_cast<int64_t>(kHour));
    // Five hours lie beyond the four at which the amount stops growing, so the hourly countdown
    // has 0 ms left.
    player->timeSinceLastBonus = now() - 5 * kHour;
    // The pick opens in 500 ms, less than the shortest timer delay. The delay is raised to that
    // minimum, so the opening is noticed at the 1000 ms tick.
    player->timeToNextFreeSpin = now() + 500;
    BonusController& bonus = BonusController::getInstance();
    bonus.start(player);
    bonus.lowFrequence();
    EXPECT_EQ(bonus.countdownHourlyTimer().delay(), BonusController::MIN_INTERVAL);
    EXPECT_EQ(bonus.countdownDailyTimer().delay(), BonusController::MIN_INTERVAL);

    // Discards ticks already raised by start and lowFrequence, so the counts cover only the timer
    // steps below.
    hourlyTicks = 0;
    dailyLeft.clear();
    // 999 ms must stay silent and the single millisecond added afterwards must bring one tick of
    // each timer. This pins the interval at 1000 ms from both sides.
    clock->advance(999);
    clock->fireDue();
    EXPECT_EQ(hourlyTicks, 0);
    EXPECT_TRUE(dailyLeft.empty());
    clock->advance(1);
    clock->fireDue();
    EXPECT_EQ(hourlyTicks, 1);
    ASSERT_EQ(dailyLeft.size(), 1u);
    // By this tick the opening is 500 ms in the past, yet the reported time left is 0 and not
    // negative.
    EXPECT_EQ(dailyLeft[0], 0) << "the pick opened";
    EXPECT_TRUE(player->dailyBonusAvailable);
    EXPECT_FALSE(bonus.countdownDailyTimer().running()) << "an open pick stops its countdown";

    // Sets the next opening one day from now and restarts the countdown that the open pick had
    // stopped.
    bonus.updateTimeToNextDailyBonus();
    EXPECT_EQ(player->timeToNextFreeSpin, now() + kDay);
    EXPECT_TRUE(bonus.countdownDailyTimer().running());
}

TEST_F(BonusControllerTest, APickOpenForMoreThanADayLosesTheRunOfPickDays) {
    struct Case {
        double openedAgo;
        int32_t picksAfter;
    };
    // The limit is exclusive: a pick open for exactly one day keeps the 7 picks, and one
    // millisecond more resets them to 0.
    for (const Case& c :
         {Case{.openedAgo = kDay, .picksAfter = 7}, Case{.openedAgo = kDay + 1, .picksAfter = 0}}) {
        // Two days of clock time keep an opening a day back later than the point where the clock
        // stood before.
        clock->advance(static_cast<int64_t>(2 * kDay));
        player->nextNumberOfPicks = 7;
        player->timeToNextFreeSpin = now() - c.openedAgo;
        // The check happens in start, so the player must be fully set up before this call.
        BonusController::getInstance().start(player);
        EXPECT_EQ(player->nextNumberOfPicks, c.picksAfter) << c.openedAgo;
    }
}

}  // namespace
}  // namespace velloran::test
