// The nudge on the real three-reel engine and its reels view: which reels are nudged and where to,
// what the spin is paid as, when the symbols animate and the reels move, how long the win display
// waits, a player's stop, a locked reel, and destroy with nudges pending.

#include "games/features/NudgeFeature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/src/games/features/SpinFeaturesTestSupport.h"

namespace velloran::test {
namespace {

// Strips of the three-reel sample (row 1 is the position before the stop, row 3 the one after):
//   reel 1: SEVEN BLANK BAR BLANK CHERRY BLANK WILD BAR
//   reel 2: BAR BLANK SEVEN CHERRY BLANK WILD BLANK BAR
//   reel 3: BLANK SEVEN BLANK BAR WILD CHERRY BAR BLANK
class NudgeFeatureTest : public SpinFeaturesTest {
protected:
    bool startNudge(NudgeFeature::Params params) {
        nudge = std::make_shared<NudgeFeature>(std::move(params));
        return startWith(threeReelEngineSample(contentRoot()), {nudge});
    }
    void restart() {
        engine->destroy();
        engine.reset();
        loaded = false;
        log.entries.clear();
        stopsAtWin.clear();
        results = 0;
        reportedFactors = 0;
    }
    // Seconds from the reels' stop to the first entry named `what`.
    double afterStop(const std::string& what) const { return log.at(what) - log.at("reelsStopped"); }

    std::shared_ptr<NudgeFeature> nudge;
};

TEST_F(NudgeFeatureTest, TheMatrixIsNudgedBeforeItIsPaidAndTheReelsFollow) {
    struct Case {
        const char* name;
        NudgeFeature::Params params;
        std::vector<int32_t> stops;
        bool lockFirstReel;
        std::vector<int32_t> locations;   // per reel: 1 top, 3 bottom, 0 none
        std::vector<int32_t> stopsAfter;  // the engine's stops once the reels have moved
        double paid;
        std::vector<std::string> moves;
    };
    const std::vector<Case> cases = {
        {"a seven above reel 2's centre slides down and pays three sevens",
         {.topNudges = {SEVEN}},
         {0, 3, 1},
         false,
         {0, 1, 0},
         {0, 2, 1},
         50,
         {"move 1 to 2"}},
        {"a reel at the strip's start nudged down stops at its last position",
         {.topNudges = {BAR}},
         {0, 4, 0},
         false,
         {1, 0, 0},
         {7, 4, 0},
         0,
         {"move 0 to 7"}},
        {"a reel at the strip's end nudged up stops at its first position",
         {.bottomNudges = {SEVEN}},
         {7, 4, 2},
         false,
         {3, 0, 0},
         {0, 4, 2},
         0,
         {"move 0 to 0"}},
        {"a top and a bottom nudge symbol on one reel: the bottom nudge",
         {.topNudges = {SEVEN}, .bottomNudges = {BAR}},
         {1, 1, 0},
         false,
         {3, 0, 0},
         {2, 1, 0},
         0,
         {"move 0 to 2"}},
        {"a locked reel is never nudged",
         {.topNudges = {SEVEN}},
         {1, 1, 0},
         true,
         {0, 0, 0},
         {0, 1, 0},
         0,
         {}},
        {"no nudge symbol next to the centre",
         {.topNudges = {WILD}},
         {1, 1, 0},
         false,
         {0, 0, 0},
         {1, 1, 0},
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startNudge(c.params));
        log.entries.clear();
        if (c.lockFirstReel) {
            hub->lockReel.dispatch(0);  // reel 1 stands at stop 0 from the first view
        }
        script = {c.stops};
        next = 0;
        press();
        EXPECT_EQ(nudge->nudgeLocations(), c.locations);
        advance(3);
        EXPECT_EQ(reportedFactors, c.paid);
        EXPECT_EQ(log.startingWith("move"), c.moves);
        ASSERT_EQ(stopsAtWin.size(), 1u);
        EXPECT_EQ(stopsAtWin[0], c.stopsAfter);
        restart();
    }
}

TEST_F(NudgeFeatureTest, AnimationsNudgesAndTheWinDisplayFollowTheTimings) {
    struct Case {
        const char* name;
        NudgeFeature::Params params;
        std::vector<int32_t> stops;
        bool playerStops;
        std::vector<double> moves;       // seconds from the reels' stop to each move
        std::vector<double> animations;  // seconds from the reels' stop to each "nudge" animation
        double win;                      // seconds from the reels' stop to the win display
        int sounds;
    };
    // {1, 3, 0}: sevens above reels 1 and 2; {1, 1, 0}: above reel 1 only; {2, 1, 0}: none.
    const std::vector<Case> cases = {
        {"two reels: nudges at the start delay and one nudge delay later",
         {.topNudges = {SEVEN}, .nudgeDelay = 0.5, .startDelay = 0.2, .endDelay = 1},
         {1, 3, 0},
         false,
         {0.2, 0.7},
         {0, 0},
         2.2,
         2},
        {"one reel without a nudge delay",
         {.topNudges = {SEVEN}, .nudgeDuration = 0.25, .startDelay = 0.3, .endDelay = 0.5},
         {1, 1, 0},
         false,
         {0.3},
         {0},
         0.8,
         1},
        {"animations on their own delays, sounds on animations only",
         {.topNudges = {SEVEN},
          .nudgeDelay = 0.4,
          .startDelay = 1,
          .animationStartDelay = 0.1,
          .animationDelay = 0.3,
          .playSoundOnAnimation = true,
          .playSoundOnNudge = false},
         {1, 3, 0},
         false,
         {1, 1.4},
         {0.1, 0.4},
         1.8,
         2},
        {"the default timing nudges at once and shows the win at once",
         {.topNudges = {SEVEN}},
         {1, 3, 0},
         false,
         {0, 0},
         {0, 0},
         0,
         2},
        {"a player stop: every nudge at once, nothing animated, the win after 0.2 s",
         {.topNudges = {SEVEN},
          .nudgeDelay = 0.5,
          .startDelay = 0.2,
          .endDelay = 1,
          .animationStartDelay = 0.1},
         {1, 3, 0},
         true,
         {0, 0},
         {},
         0.2,
         2},
        {"a player stop without nudges also waits 0.2 s",
         {.topNudges = {SEVEN}, .startDelay = 3},
         {2, 1, 0},
         true,
         {},
         {},
         0.2,
         0},
        {"no nudge, no wait",
         {.topNudges = {SEVEN}, .startDelay = 3, .endDelay = 3},
         {2, 1, 0},
         false,
         {},
         {},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startNudge(c.params));
        log.entries.clear();
        script = {c.stops};
        next = 0;
        press();
        if (c.playerStops) {
            advance(0.2);
            press();
        }
        advance(3.5);
        std::vector<double> moves;
        std::vector<double> animations;
        for (const SpinLog::Entry& e : log.entries) {
            if (e.what.rfind("move", 0) == 0) {
                moves.push_back(e.at - log.at("reelsStopped"));
            }
            if (e.what.rfind("animate nudge", 0) == 0) {
                animations.push_back(e.at - log.at("reelsStopped"));
            }
        }
        ASSERT_EQ(moves.size(), c.moves.size());
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_NEAR(moves[i], c.moves[i], 2 * kStep) << i;
        }
        ASSERT_EQ(animations.size(), c.animations.size());
        for (std::size_t i = 0; i < animations.size(); ++i) {
            EXPECT_NEAR(animations[i], c.animations[i], 2 * kStep) << i;
        }
        EXPECT_NEAR(afterStop("win display"), c.win, 2 * kStep);
        EXPECT_EQ(log.count("sound nudge"), c.sounds);
        restart();
    }
}

TEST_F(NudgeFeatureTest, TheSymbolAboutToSlideAnimatesInItsRowAndTheCentreIsAnnouncedAgain) {
    ASSERT_TRUE(startNudge({.topNudges = {SEVEN}, .bottomNudges = {BAR}, .nudgeDuration = 0.2}));
    int announced = 0;
    hub->setWinningSymbols.add([&](SlotMachineSignals::ReelSymbols) { ++announced; });
    log.entries.clear();
    script = {{1, 3, 7}};  // reel 1: a seven above and a bar below; reel 2: a seven above; reel 3: none
    press();
    advance(4);
    EXPECT_EQ(log.startingWith("animate nudge"),
              (std::vector<std::string>{"animate nudge 0 row 3", "animate nudge 1 row 1"}));
    EXPECT_EQ(log.startingWith("move"), (std::vector<std::string>{"move 0 to 2", "move 1 to 2"}));
    EXPECT_EQ(announced, 1 + 2) << "at the spin's start and after each nudge";
    ASSERT_EQ(stopsAtWin.size(), 1u);
    EXPECT_EQ(stopsAtWin[0], (std::vector<int32_t>{2, 2, 7}));
}

TEST_F(NudgeFeatureTest, DestroyWithNudgesPendingMovesNothingAfterwards) {
    ASSERT_TRUE(
        startNudge({.topNudges = {SEVEN}, .nudgeDelay = 1, .startDelay = 1, .animationStartDelay = 1}));
    log.entries.clear();
    script = {{1, 3, 0}};
    press();
    for (int i = 0; i < 300 && !log.has("reelsStopped"); ++i) {
        advance(kStep);
    }
    ASSERT_TRUE(log.has("reelsStopped"));
    EXPECT_GT(nudge->pendingCalls(), 0u);
    engine->destroy();
    EXPECT_EQ(nudge->pendingCalls(), 0u);
    advance(4);
    EXPECT_FALSE(log.has("move 0 to 0"));
    EXPECT_FALSE(log.has("animate nudge 0 row 1"));
    engine.reset();
}

}  // namespace
}  // namespace velloran::test
