/*
 * Checks how the app root turns a reported screen size into layout values, and how it reacts when
 * the runtime reports deactivation, activation, exit or an uncaught error. The size cases come
 * from a table and read the static values that one measuring call leaves behind. The lifecycle
 * cases record slot signals by name as they fire, so they check order as well as presence. Sizes
 * and signals are static and outlive a test, which is why the fixtures reset them on teardown.
 */
#include "VelloranMobile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ClientConfig.h"
#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "platform/runtime/Runtime.h"
#include "player/Player.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

// The first two numbers are the size as reported; the rest are the values expected after
// measuring, with downscale being the call's return value.
struct ScreenCase {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t longSide;
    int32_t shortSide;
    double uiScale;
    bool widescreen;
    int32_t bottomBar;
    double downscale;
};

class ScreenMetricsTest : public CoreServicesTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void TearDown() override {
        SizeConfig::resetForTests();
        CoreServicesTest::TearDown();
    }
};

TEST_P(ScreenMetricsTest, MeasuresALandscapeStageCappedAt1536) {
    const ScreenCase& c = GetParam();
    // This call has to come first, since it fills the static fields that the checks below read.
    EXPECT_DOUBLE_EQ(VelloranMobile::measureScreen(c.width, c.height, 264), c.downscale);
    EXPECT_EQ(SizeConfig::STAGE_WIDTH, c.longSide);
    EXPECT_EQ(SizeConfig::GAME_WIDTH, c.longSide);
    EXPECT_EQ(SizeConfig::STAGE_HEIGHT, c.shortSide);
    EXPECT_DOUBLE_EQ(SizeConfig::UI_SCALE_FACTOR, c.uiScale);
    EXPECT_DOUBLE_EQ(SizeConfig::DIALOG_SCALE_FACTOR, c.uiScale);
    EXPECT_EQ(SizeConfig::WIDESCREEN, c.widescreen);
    EXPECT_EQ(SizeConfig::BOTTOM_BAR_HEIGHT, c.bottomBar);
    // The area is the bar height as a fraction of 768, so a bar of 169 gives about 0.22.
    EXPECT_DOUBLE_EQ(SizeConfig::BOTTOM_BAR_AREA, c.bottomBar / 768.0);
    EXPECT_EQ(SizeConfig::TOP_BAR_HEIGHT, 130);
}

// The scale is the short side over 768: 1080 / 768 = 1.40625. At 3072 by 2304 the short side is
// over 1536, so both sides are divided by 1.5 to give 2048 by 1536. A portrait report has its
// sides swapped, and a ratio of exactly 1.5 already counts as widescreen. The last argument names
// each case, so the names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenMetricsTest,
    ::testing::Values(ScreenCase{"Tablet2048x1536", 2048, 1536, 2048, 1536, 2, false, 169, 1},
                      ScreenCase{"Exact4To3AboveTheCap", 3072, 2304, 2048, 1536, 2, false, 169, 1.5},
                      ScreenCase{"FullHd", 1920, 1080, 1920, 1080, 1.40625, true, 159, 1},
                      ScreenCase{"PortraitReportFullHd", 1080, 1920, 1920, 1080, 1.40625, true, 159, 1},
                      ScreenCase{"Exactly1Point5IsWide", 960, 640, 960, 640, 640.0 / 768, true, 159, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class LifecycleTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        UpstartSignals::resetForTests();
        for (auto* signal :
             {&SlotSignals::unmuteAllSounds, &SlotSignals::inactive, &SlotSignals::resume,
              &SlotSignals::appActivated, &SlotSignals::muteAllSounds, &SlotSignals::appDeactivated}) {
            // The last arm catches whatever is left, so a signal added to the list needs an arm of
            // its own or it is recorded as appDeactivated.
            const char* name = signal == &SlotSignals::unmuteAllSounds ? "unmuteAllSounds"
                               : signal == &SlotSignals::inactive      ? "inactive"
                               : signal == &SlotSignals::resume        ? "resume"
                               : signal == &SlotSignals::appActivated  ? "appActivated"
                               : signal == &SlotSignals::muteAllSounds ? "muteAllSounds"
                                                                       : "appDeactivated";
            signal->add([this, name] { seen.push_back(name); });
        }
        // Built after the recorders are attached, so a signal sent during construction would show
        // up in seen as well.
        root = std::make_unique<VelloranMobile>(VelloranMobile::Definition{});
    }
    void TearDown() override {
        // The root goes first, while the signals and services it was built on are still in place.
        root.reset();
        UpstartSignals::resetForTests();
        SizeConfig::resetForTests();
        CoreServicesTest::TearDown();
    }
    // A player whose last logged action was `msAgo` ago, after start-up.
    void playerIdleFor(int64_t msAgo) {
        // The player is in place before init and done are dispatched; the dispatched state of done
        // is what marks start-up as over.
        auto player = std::make_shared<Player>();
        player->lastActivity = static_cast<double>(clock->wallMs() - msAgo);
        ClientConfig::player = player;
        UpstartSignals::init.dispatch();
        UpstartSignals::done.dispatch();
    }
    // Deactivation sends signals of its own, so the record is cleared in between and holds only
    // what activation sends.
    void backToForeground() {
        pf::runtime::Runtime::instance().notifyDeactivate();
        seen.clear();
        pf::runtime::Runtime::instance().notifyActivate();
    }

    std::vector<std::string> seen;
    std::unique_ptr<VelloranMobile> root;
};

// Nothing clears seen here, so the exact match also shows that building the root sends none of the
// recorded signals.
TEST_F(LifecycleTest, DeactivationMutesThenAnnounces) {
    pf::runtime::Runtime::instance().notifyDeactivate();
    EXPECT_EQ(seen, (std::vector<std::string>{"muteAllSounds", "appDeactivated"}));
}

TEST_F(LifecycleTest, ActivationAfterMoreThanFifteenIdleMinutesPausesAndResumesOnce) {
    // One millisecond over the limit is enough; the next test shows that exactly the limit is not.
    playerIdleFor(VelloranMobile::INACTIVITY_MS + 1);
    backToForeground();
    EXPECT_EQ(seen, (std::vector<std::string>{"unmuteAllSounds", "inactive", "resume", "appActivated"}));
}

TEST_F(LifecycleTest, ActivationWithinFifteenMinutesOrDuringStartUpOnlyAnnounces) {
    playerIdleFor(VelloranMobile::INACTIVITY_MS);
    backToForeground();
    EXPECT_EQ(seen, (std::vector<std::string>{"unmuteAllSounds", "appActivated"}));

    // Idle for ten times the limit, so only the unfinished start-up can keep inactive and resume
    // from being sent.
    ClientConfig::player->lastActivity =
        static_cast<double>(clock->wallMs() - 10 * VelloranMobile::INACTIVITY_MS);
    UpstartSignals::done.setIsDispatched(false);  // a reload is under way
    backToForeground();
    EXPECT_EQ(seen, (std::vector<std::string>{"unmuteAllSounds", "appActivated"}));
    EXPECT_TRUE(log->has("DEBUG", "In upstart: true"));
}

// No player is set in this test, and a false result means the exit is held back.
TEST_F(LifecycleTest, ExitBeforeTheFirstPlayerRecordWaitsForTheRemoteEvent) {
    // The event's request is under way: the exit waits for its outcome.
    EXPECT_FALSE(pf::runtime::Runtime::instance().notifyExiting());
    EXPECT_FALSE(pf::runtime::Runtime::instance().exitRequested());
    EXPECT_TRUE(log->all().find("delayed exit") == std::string::npos);
}

TEST_F(LifecycleTest, ExitWithAPlayerRecordIsNotTouched) {
    playerIdleFor(0);
    EXPECT_TRUE(pf::runtime::Runtime::instance().notifyExiting());
}

TEST_F(LifecycleTest, UncaughtErrorIsReportedAndTheAppGoesOn) {
    // The report must reach the log under its number without turning into an exit request.
    pf::runtime::Runtime::instance().reportUncaught(
        {.name = "std::range_error", .errorId = -1, .message = "index 9", .stackTrace = "frame loop"});
    EXPECT_TRUE(log->all().find("8001") != std::string::npos) << log->all();
    EXPECT_FALSE(pf::runtime::Runtime::instance().exitRequested());
}

}  // namespace
}  // namespace velloran::test
