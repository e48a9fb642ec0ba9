/*
 * Plays the idle alert through a real stage: the clock jumps fifteen minutes, a frame runs, and
 * the alert is then looked up by its title. One test answers it by tapping the button, the other
 * has the action logger withdraw it. Signal listeners write their names into one shared list, so
 * the tests can check the order of events as well as their presence. The logger is a process-wide
 * singleton, so it is initialised again for each test with a fresh recording sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ActionLogger.h"
#include "common/LoggedPlayer.h"
#include "common/SlotSignals.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Header.h"
#include "tests/src/StageFixture.h"

namespace velloran::test {
namespace {

// The test clock is advanced in milliseconds, so 15 * MINUTE is 900000.
constexpr int64_t MINUTE = 60000;

// The action log's "Paused" alert, drawn by the kit and answered through the stage.
class PausedAlertOnStageTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself before it uses what the base may not have built.
        if (IsSkipped()) {
            return;
        }
        loggly = std::make_shared<RecordingLoggly>();
        connections += SlotSignals::stopAutoSpin.add([this] { order.push_back("stopAutoSpin"); });
        connections += SlotSignals::inactive.add([this] { order.push_back("inactive"); });
        connections += SlotSignals::resume.add([this] {
            order.push_back("resume");
            // The count is taken inside the listener because by the time tap() returns the alert
            // is gone either way, and the order of closing and resuming could no longer be seen.
            popUpsAtResume = popUps->popUpCount();
        });
        LoggedPlayer::install({.id = {}, .group = {}, .setLastActivity = [](double) {}, .lastActivity = {}});
        installPlayerRecord();
        ActionLogger::instance().init(loggly);
    }

    void TearDown() override {
        // The listeners capture this and one reads popUps, while the signals are static and
        // outlive the fixture. They are therefore disconnected before the base takes its own parts
        // down.
        connections.disconnectAll();
        StageTest::TearDown();
    }

    std::shared_ptr<RecordingLoggly> loggly;
    std::vector<std::string> order;
    // Starts at a count the tests never expect, so a resume listener that did not run cannot pass
    // for one that saw zero pop-ups.
    std::size_t popUpsAtResume = 99;
    pf::core::ConnectionSet connections;
};

TEST_F(PausedAlertOnStageTest, ResumeTappedOnStageClosesTheAlertAndResumes) {
    clock->advance(15 * MINUTE);
    frame();
    const auto alert = find<pf::ui::Alert>("Paused");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->header()->title(), "Paused");
    EXPECT_EQ(alert->message(), "Click to resume playing");
    ASSERT_EQ(alert->buttonGroup()->buttons().size(), 1u);
    EXPECT_EQ(alert->buttonGroup()->buttons()[0]->label(), "Resume");
    EXPECT_TRUE(popUps->isModal(alert.get()));
    EXPECT_EQ(order, (std::vector<std::string>{"stopAutoSpin", "inactive"}));

    tap("Resume");
    EXPECT_EQ(order, (std::vector<std::string>{"stopAutoSpin", "inactive", "resume"}));
    EXPECT_EQ(popUpsAtResume, 0u) << "the alert closes itself before the game resumes";
    EXPECT_EQ(find("Paused"), nullptr);
    EXPECT_FALSE(ActionLogger::instance().pausedAlertShown());
    // Exactly one entry after the whole round: going idle sent nothing to the log, and only the
    // tap on the button did.
    ASSERT_EQ(loggly->sent.size(), 1u);
    EXPECT_EQ(loggly->sent[0].payload["message"], "resume - button");
}

// Here the alert goes without an answer. The stage and the logger's own flag have to agree before
// and after, or a later idle spell would start from a wrong state.
TEST_F(PausedAlertOnStageTest, ResetInactivityTakesTheAlertOffTheStage) {
    clock->advance(15 * MINUTE);
    frame();
    ASSERT_TRUE(find("Paused"));
    EXPECT_TRUE(ActionLogger::instance().pausedAlertShown());
    ActionLogger::instance().resetInactivity();
    frame();
    EXPECT_EQ(find("Paused"), nullptr);
    EXPECT_EQ(popUps->popUpCount(), 0u);
    EXPECT_FALSE(ActionLogger::instance().pausedAlertShown());
}

}  // namespace
}  // namespace velloran::test
