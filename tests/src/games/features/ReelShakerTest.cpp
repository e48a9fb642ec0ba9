// The reel shaker on the sample engines: win shakes, centre-line shakes, shakes on the stops of
// reels 1 and 2, the respin feature's request, and definitions whose lists do not fit the reels.

#include "games/features/ReelShaker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/src/games/features/ReelEffectsTestSupport.h"

namespace velloran::test {
namespace {

// Drives one reel shaker inside a running sample game and compares the number of sprite moves on
// each reel with what its params call for. The fixture starts the game with the shaker as its only
// feature, then hangs a ShakeWatch on the same signal hub. A spin on forced stops sets off the
// signals, the shaker moves the reel sprites, and the watch samples them on every frame. The watch
// has to exist before the spin, because it counts only from the moment a reel is armed.
class ReelShakerTest : public ReelEffectsTest {
protected:
    // Returns false when the game did not start, and then no new watch is made, so callers assert
    // the result before they spin.
    bool startShaker(bool fiveReels, ReelShaker::Params params) {
        shaker = std::make_shared<ReelShaker>(std::move(params));
        const bool started =
            fiveReels ? startWith<OldSchoolFiveReelEngine>(fiveReelEngineSample(contentRoot()), {shaker})
                      : startWith<OldSchoolEngine>(threeReelEngineSample(contentRoot()), {shaker});
        if (started) {
            watch = std::make_unique<ShakeWatch>(*engine->reelsView());
            // Heard after the shaker, so every reel is armed where its shake starts from.
            hub->reelOneStopped.add([this](ReelLine) { watch->arm(0); });
            // Reel 3 and beyond have no stop listener and are armed at the win display. Arming
            // twice changes nothing, so reels 1 and 2 keep the place they had when they stopped.
            hub->reelTwoStopped.add([this](ReelLine) { watch->arm(1); });
            hub->showWinnings.add([this](double, double, SlotMachineSignals::Positions,
                                         SlotMachineSignals::Points, ReelLine) { watch->armAll(); });
        }
        return started;
    }

    std::shared_ptr<ReelShaker> shaker;
    // The hub listeners dereference this without a check, so it has to stay set while its game can
    // still spin.
    std::unique_ptr<ShakeWatch> watch;
};

// Rules name symbols by mask, while stops are strip positions: the 4 in {4, 3, 0} is the place of
// a cherry on reel 1.
const int32_t kBlank = maskOf(BLANK);
const int32_t kCherry = maskOf(CHERRY);
const int32_t kSeven = maskOf(SEVEN);
const int32_t kWild = maskOf(WILD);

TEST_F(ReelShakerTest, ShakesTheReelsThatItsWinLineAndStopRulesName) {
    struct Case {
        const char* name;
        bool fiveReels;
        ReelShaker::Params params;
        // One stop for each reel, so the size also serves as the expected number of shakers, 3 or
        // 5.
        std::vector<int32_t> stops;
        std::vector<int> moves;  // per reel
    };
    // Three-reel stops: {4, 3, 0} cherry cherry blank (pays on reels 1 and 2), {1, 1, 0} three
    // blanks, {1, 1, 4} blank blank wild, {6, 1, 4} wild blank wild, {0, 2, 0} seven seven blank;
    // all but the first lose. Five-reel {0, 1, 1, 2, 4}: sevens on reels 1 to 3, a paying line.
    const std::vector<Case> cases = {
        {"a win shakes its reels", false, {.winShakeCount = 2}, {4, 3, 0}, {2, 2, 0}},
        {"a loss shakes nothing", false, {.winShakeCount = 2}, {1, 1, 0}, {0, 0, 0}},
        {"no steps, no shake", false, {.winShakeCount = -3}, {4, 3, 0}, {0, 0, 0}},
        {"a matching centre line shakes every reel by its count",
         false,
         {.lines = {{kBlank, kBlank, kBlank}}, .lineShakeCounts = {4, 4, 4}},
         {1, 1, 0},
         {4, 4, 4}},
        {"a wild does not stand in for a line symbol",
         false,
         {.lines = {{kBlank, kBlank, kBlank}}, .lineShakeCounts = {4, 4, 4}},
         {1, 1, 4},
         {0, 0, 0}},
        {"a line match replaces the win shake",
         false,
         {.winShakeCount = 2, .lines = {{kCherry, kCherry, kBlank}}, .lineShakeCounts = {4, 3, 5}},
         {4, 3, 0},
         {4, 3, 5}},
        {"line counts for reels the game lacks are passed over",
         false,
         {.lines = {{kBlank, kBlank, kBlank}}, .lineShakeCounts = {4, 4, 4, 4, 4}},
         {1, 1, 0},
         {4, 4, 4}},
        {"a line longer than the reels never matches",
         false,
         {.winShakeCount = 2,
          .lines = {{kBlank, kBlank, kBlank, kBlank, kBlank}},
          .lineShakeCounts = {4, 4, 4}},
         {1, 1, 0},
         {0, 0, 0}},
        {"reel 1 stopping on a stop symbol shakes, reel 3 does not",
         false,
         {.symbolsShakingOnStop = {kWild}, .stopShakeCounts = {5}},
         {6, 1, 4},
         {5, 0, 0}},
        {"a stop symbol without a count shakes nothing",
         false,
         {.symbolsShakingOnStop = {kWild, kSeven}, .stopShakeCounts = {5}},
         {0, 2, 0},
         {0, 0, 0}},
        {"five reels shake on their line only",
         true,
         {.winShakeCount = 2, .lines = {{kSeven, kSeven, kSeven}}, .lineShakeCounts = {4, 4, 4}},
         {0, 1, 1, 2, 4},
         {4, 4, 4, 0, 0}},
        {"five reels pay no winning positions", true, {.winShakeCount = 2}, {0, 1, 1, 2, 4}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startShaker(c.fiveReels, c.params));
        EXPECT_EQ(shaker->shakerCount(), c.stops.size());
        spin(c.stops);
        EXPECT_EQ(watch->moves(), c.moves);
        // The watch goes first, which cancels its frame callback before the reels it samples are
        // torn down. Clearing the loaded flag keeps this game from passing for the next one.
        watch.reset();
        engine->destroy();
        engine.reset();
        loaded = false;
    }
}

TEST_F(ReelShakerTest, TheRespinRequestShakesTheFirstThreeReelsAndEveryShakeEndsWhereItBegan) {
    // Empty params set no win, line or stop rule. The reels are armed from the win display on, so
    // a shake from the spin itself would push the counts past 3.
    ASSERT_TRUE(startShaker(true, {}));
    spin({0, 1, 1, 2, 4});
    const auto& reels = engine->reelsView()->getReels();
    std::vector<double> landed;
    for (const auto& reel : reels) {
        landed.push_back(reel->y());
    }
    watch->armAll();
    hub->shakeReels.dispatch(3);
    // At 600 steps in half a minute a step takes 0.05 s, so three steps need about 0.15 s and have
    // ended by now.
    advance(0.5);
    EXPECT_EQ(watch->moves(), (std::vector<int>{3, 3, 3, 0, 0}));
    for (std::size_t r = 0; r < reels.size(); ++r) {
        // Compared exactly, since the watch rounds offsets to whole units and would miss a small
        // leftover shift.
        EXPECT_EQ(reels[r]->y(), landed[r]) << r;
    }
}

TEST_F(ReelShakerTest, AShakeStillRunningAtTheNextSpinEndsWhereItBeganAndDestroyStopsListening) {
    ASSERT_TRUE(startShaker(false, {.winShakeCount = 600}));  // half a minute of shaking
    const auto& reel = engine->reelsView()->getReels()[0];
    std::vector<double> atWin;
    std::vector<double> atPreSpin;
    hub->showWinnings.add([&](double, double, SlotMachineSignals::Positions, SlotMachineSignals::Points,
                              ReelLine) { atWin.push_back(reel->y()); });
    // Added before the first press, so entry 0 belongs to the first spin and entry 1 to the one
    // that interrupts the shake.
    hub->preSpinActions.add([&] { atPreSpin.push_back(reel->y()); });
    spin({4, 3, 0});
    ASSERT_GT(watch->moves()[0], 10);  // still shaking
    press();
    // One step is enough to reach the pre-spin signal but not a second win display, hence one
    // entry against two.
    advance(kStep);
    ASSERT_EQ(atWin.size(), 1u);
    ASSERT_EQ(atPreSpin.size(), 2u);
    // The next spin's strip starts from where the reel landed, not from a shaken place.
    EXPECT_EQ(atPreSpin[1], atWin[0]);
    advance(3);

    // Only the feature is destroyed; the engine stays up, so the hub and the reel can still be
    // used below.
    shaker->destroy();
    EXPECT_EQ(shaker->shakerCount(), 0u);
    const double before = reel->y();
    hub->shakeReels.dispatch(4);
    advance(0.5);
    EXPECT_EQ(reel->y(), before);
}

}  // namespace
}  // namespace velloran::test
