/*
 * Checks, on a manually advanced clock, how player actions feed a 15-minute inactivity timer and
 * what its expiry does. The fixture plays the slot machine's part: it listens to the slot signals,
 * notes their order, and answers a stop request while auto-spin runs. Activity times reported to
 * the player record land in a list, and alerts and sent events are captured by recording doubles.
 * A test calls init before it moves the clock, since the deadlines are counted from there.
 */
#include "common/ActionLogger.h"

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/LoggedPlayer.h"
#include "common/SlotSignals.h"
#include "preferences/UserPreferences.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

constexpr int64_t MINUTE = 60000;

class ActionLoggerTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        loggly = std::make_shared<RecordingLoggly>();
        connections += SlotSignals::stopAutoSpin.add([this] {
            // Noted before the answer goes out, so anything the answer triggers comes later in the
            // list.
            order.push_back("stopAutoSpin");
            // The slot machine answers a stop of a running auto-spin.
            if (autoSpinning) {
                autoSpinning = false;
                SlotSignals::autoSpinStopped.dispatch();
            }
        });
        connections += SlotSignals::inactive.add([this] { order.push_back("inactive"); });
        connections += SlotSignals::resume.add([this] { order.push_back("resume"); });
        LoggedPlayer::install({.id = {},
                               .group = {},
                               .setLastActivity = [this](double ms) { stamped.push_back(ms); },
                               .lastActivity = {}});
    }

    void TearDown() override {
        // The listeners capture this fixture, so they are cut before the rest of the teardown
        // runs.
        connections.disconnectAll();
        CoreServicesTest::TearDown();
    }

    ActionLogger& logger() { return ActionLogger::instance(); }

    void startAutoSpin() {
        autoSpinning = true;
        SlotSignals::autoSpinStarted.dispatch();
    }

    // Counts every Paused alert shown so far, closed ones included, so the number only grows until
    // a test clears the list.
    std::size_t pausedAlerts() const {
        std::size_t count = 0;
        for (const auto& alert : alerts->shown) {
            count += alert->spec.title == "Paused" ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<RecordingLoggly> loggly;
    std::vector<std::string> order;
    std::vector<double> stamped;
    bool autoSpinning = false;
    pf::core::ConnectionSet connections;
};

TEST_F(ActionLoggerTest, ActionsBeforeThePlayerRecordDoNothing) {
    logger().init(loggly);
    clock->advance(10 * MINUTE);
    logger().logAction("start spin - button");
    EXPECT_TRUE(loggly->sent.empty());
    EXPECT_TRUE(stamped.empty());
    EXPECT_FALSE(log->has("DEBUG", "start spin - button"));
    // 10 + 5 minutes reach the deadline counted from init. Had the ignored action restarted the
    // timer, the alert would not be due until minute 25.
    clock->advance(5 * MINUTE);
    EXPECT_EQ(pausedAlerts(), 1u) << "the action did not restart the timer";
}

TEST_F(ActionLoggerTest, LoggedActionIsSentStampedAndRestartsTheTimer) {
    installPlayerRecord();
    logger().init(loggly);
    clock->advance(10 * MINUTE);
    logger().logAction("settings - stop auto spin on jeckpot true");

    ASSERT_EQ(loggly->sent.size(), 1u);
    EXPECT_EQ(loggly->sent[0].action, "playerAction");
    EXPECT_EQ(loggly->sent[0].payload,
              (pf::json::Value{{"message", "settings - stop auto spin on jeckpot true"}}));
    // Exact equality holds because the manual clock has not moved since the action was logged.
    EXPECT_EQ(stamped, std::vector<double>{static_cast<double>(clock->wallMs())});
    EXPECT_EQ(logger().lastActivity(), static_cast<double>(clock->wallMs()));
    EXPECT_TRUE(log->has("DEBUG", "\"settings - stop auto spin on jeckpot true\""));

    // The action at minute 10 moves the deadline from minute 15 to minute 25. This step stops one
    // millisecond short of it, and the next one lands on it.
    clock->advance(15 * MINUTE - 1);
    EXPECT_EQ(pausedAlerts(), 0u);
    clock->advance(1);
    EXPECT_EQ(pausedAlerts(), 1u);
}

TEST_F(ActionLoggerTest, ExpiryPausesTheGameUntilResume) {
    installPlayerRecord();
    logger().init(loggly);
    clock->advance(15 * MINUTE);

    ASSERT_EQ(alerts->shown.size(), 1u);
    const AlertSpec& spec = alerts->shown[0]->spec;
    EXPECT_EQ(spec.title, "Paused");
    EXPECT_EQ(spec.text, "Click to resume playing");
    EXPECT_EQ(alerts->labels(0), std::vector<std::string>{"Resume"});
    // The stop request is sent even though no auto-spin is running, and it precedes the inactive
    // signal.
    EXPECT_EQ(order, (std::vector<std::string>{"stopAutoSpin", "inactive"}));
    EXPECT_TRUE(logger().pausedAlertShown());

    alerts->press(0, "Resume");
    EXPECT_EQ(order, (std::vector<std::string>{"stopAutoSpin", "inactive", "resume"}));
    // One event in total means that the expiry itself sent nothing; only the Resume tap counts as
    // an action.
    ASSERT_EQ(loggly->sent.size(), 1u);
    EXPECT_EQ(loggly->sent[0].payload["message"], "resume - button");
    EXPECT_FALSE(logger().pausedAlertShown());
    clock->advance(15 * MINUTE);
    EXPECT_EQ(pausedAlerts(), 2u) << "the Resume tap restarted the timer";
}

TEST_F(ActionLoggerTest, AutoSpinHoldsTheTimerOnlyWithThePreference) {
    installPlayerRecord();
    for (bool preference : {false, true}) {
        SCOPED_TRACE(preference);
        UserPreferences::getInstance().stopInactivityTimerOnAutospin(preference);
        // Starts each pass from zero, so the counts and alert index 0 refer to this pass alone.
        alerts->shown.clear();
        logger().init(loggly);
        startAutoSpin();
        logger().logAction("change betlevel 500");
        // One minute past the limit, counted from the bet change, which is itself a logged action.
        clock->advance(16 * MINUTE);
        if (!preference) {
            EXPECT_EQ(pausedAlerts(), 1u);
            EXPECT_FALSE(autoSpinning) << "the pause stops auto-spin";
            alerts->press(0, "Resume");
            continue;
        }
        clock->advance(600 * MINUTE);
        EXPECT_EQ(pausedAlerts(), 0u) << "auto-spin may run for any time";
        // The test ends the auto-spin by hand here, so the flag is cleared first; otherwise the
        // later expiry would make the fixture announce a second stop.
        autoSpinning = false;
        SlotSignals::autoSpinStopped.dispatch();
        // The full 15 minutes run from the end of auto-spin, not from the bet change 616 minutes
        // earlier.
        clock->advance(15 * MINUTE);
        EXPECT_EQ(pausedAlerts(), 1u);
    }
}

TEST_F(ActionLoggerTest, PausedAlertLeftUpBringsASecondOneAfterTheStopOfAutoSpin) {
    installPlayerRecord();
    logger().init(loggly);
    startAutoSpin();
    clock->advance(15 * MINUTE);
    ASSERT_EQ(pausedAlerts(), 1u);
    // The pause stopped auto-spin, and that stop restarted the timer.
    clock->advance(15 * MINUTE);
    EXPECT_EQ(pausedAlerts(), 2u);
    // Two alerts were shown but one is open, so the first was closed by the time the second came
    // up.
    EXPECT_EQ(alerts->open().size(), 1u) << "one Paused alert is up at a time";
}

TEST_F(ActionLoggerTest, ReturnToTheForegroundAfterALongAbsenceRefreshesWithoutAnAlert) {
    installPlayerRecord();
    logger().init(loggly);
    logger().logAction("start spin - tap");

    clock->advance(10 * MINUTE);
    // Ten minutes away is under the limit, so the check reports false and sends no signals.
    EXPECT_FALSE(logger().checkReturnToForeground());
    EXPECT_TRUE(order.empty());

    clock->advance(5 * MINUTE);  // the timer runs out: "Paused" is up
    ASSERT_TRUE(logger().pausedAlertShown());
    // Drops the signals of the expiry, leaving just those that the return sends.
    order.clear();
    clock->advance(5 * MINUTE);
    EXPECT_TRUE(logger().checkReturnToForeground());
    // Twenty minutes after the last action the return sends the pair at once, with no stop request
    // for auto-spin, unlike an expiry.
    EXPECT_EQ(order, (std::vector<std::string>{"inactive", "resume"}));
    EXPECT_FALSE(logger().pausedAlertShown()) << "the Paused alert is taken down";
    EXPECT_EQ(pausedAlerts(), 1u) << "no new alert";
    clock->advance(15 * MINUTE - 1);
    EXPECT_EQ(pausedAlerts(), 1u) << "the timer was restarted by the refresh";
    clock->advance(1);
    EXPECT_EQ(pausedAlerts(), 2u);
}

TEST_F(ActionLoggerTest, ReturnToTheForegroundUsesTheRecordsLastActivity) {
    installPlayerRecord();
    // Twenty minutes ago, past the limit, while this test logs no action of its own; the verdict
    // has to come from the record.
    const double recorded = static_cast<double>(clock->wallMs()) - 20 * MINUTE;
    LoggedPlayer::install({.id = {}, .group = {}, .setLastActivity = {}, .lastActivity = [recorded] {
                               return std::optional<double>(recorded);
                           }});
    logger().init(loggly);
    EXPECT_TRUE(logger().checkReturnToForeground());
    // The callback still reports the same old time, so the missing player record alone turns the
    // answer to false.
    ClientConfig::player.reset();
    EXPECT_FALSE(logger().checkReturnToForeground()) << "no record, no rule";
}

}  // namespace
}  // namespace velloran::test
