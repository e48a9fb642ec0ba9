// The pieces every reels view shares: the fit of the reel art to the screen, the named ease
// curves, the reel dance, the tilt shift, the stop reports of the bases and the blinking border.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/SizeConfig.h"
#include "common/SlotSignals.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/reels/ReelConfig.h"
#include "games/common/reels/ReelDance.h"
#include "games/common/reels/ReelEase.h"
#include "games/common/reels/ReelsBase.h"
#include "games/common/reels/ReelsBorderBase.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Transitions.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "tests/support/ProcessState.h"

namespace velloran {
namespace {

using pf::anim::FrameClock;
using pf::anim::Transitions;

class ReelViewsTest : public test::ProcessStateTest {
protected:
    void TearDown() override {
        // The curves live in process-wide registries where the first one under a name wins, so a
        // curve left behind would silently replace the one a later test creates under the same
        // name.
        ReelEase::destroy();
        ProcessStateTest::TearDown();
    }
    // Moves the main clock in small steps, as frames would, so chained tweens and delayed calls
    // start in order. The tolerance of 1e-9 absorbs rounding in the running sum: without it, 20
    // steps of 0.05 could add up to slightly less than 1 and trigger a 21st step.
    static void advance(double seconds, double step = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            FrameClock::main().advanceTime(step);
        }
    }
};

// --- reel fit -----------------------------------------------------------------------------------

struct FitCase {
    const char* name;
    int32_t screenW, screenH;  // game area when the config is made (the texture-scale fit)
    // In force both when the config is made and when it is updated.
    double uiScale;
    int32_t gameW, gameH;  // game area at updateConfig
    double orgW, orgH;
    // The texture scale is set when the config is made and survives updateConfig; the reel scale
    // comes from the later game area. They differ when the two areas do, as in the third case.
    double textureScale, scale;
    int32_t x, y;
};

class ReelConfigFit : public ReelViewsTest, public ::testing::WithParamInterface<FitCase> {};

// Wide room: 800 x 0.775 = 620 wide, so x = (1024 - 620) / 2 = 202 and y = 768 - 169 - 465 = 134.
// Wide art: 994 / 2000 = 0.497 gives a height of 298.2, and y = 134 + (465 - 298.2) / 2 = 217.4,
// kept as 217.
TEST_P(ReelConfigFit, FitsTheArtBetweenTheBars) {
    const FitCase& c = GetParam();
    SizeConfig::GAME_WIDTH = c.screenW;
    SizeConfig::GAME_HEIGHT = c.screenH;
    SizeConfig::UI_SCALE_FACTOR = c.uiScale;
    ReelConfig fit(c.orgW, c.orgH);
    // The config has taken its texture scale by now, so this change reaches only the update. In
    // the third case the first area is twice the reference in both directions, which gives 2 x 465
    // / 600 = 1.55.
    SizeConfig::GAME_WIDTH = c.gameW;
    SizeConfig::GAME_HEIGHT = c.gameH;
    fit.updateConfig();
    EXPECT_NEAR(fit.getReelTextureScale(), c.textureScale, 1e-9);
    EXPECT_NEAR(fit.getReelScale(), c.scale, 1e-6);
    // Positions are whole numbers. In the third case the art is 800 x 461 / 600 = 614.67 wide, so
    // the exact x of 204.67 becomes 204.
    EXPECT_EQ(fit.getReelXPos(), c.x);
    EXPECT_EQ(fit.getReelYPos(), c.y);
}

// Room on the reference screen: H = 768 - 130 - 169 - 4 = 465, W = 1024 - 30 = 994.
INSTANTIATE_TEST_SUITE_P(
    Screens, ReelConfigFit,
    ::testing::Values(
        // Wider room than art: the height decides; centred; bottom on the bottom bar.
        FitCase{"WideRoom", 1024, 768, 1, 1024, 768, 800, 600, 465.0 / 600, 465.0 / 600, 202, 134},
        // Art wider than the room: the width decides and the reels sit in the middle of the height.
        FitCase{"WideArt", 1024, 768, 1, 1024, 768, 2000, 600, 298.2 / 600, 298.2 / 600, 15, 217},
        // Texture scale from a big screen, then the game area: the bottom edge keeps the height of
        // the texture-scale fit (768 - 169 - 1.55 x 600 = -331).
        FitCase{"TextureScaleKept", 2048, 1536, 2, 1024, 768, 800, 600, 1.55, 461.0 / 600, 204, -331}),
    [](const auto& param) { return std::string(param.param.name); });

// --- ease curves --------------------------------------------------------------------------------

TEST_F(ReelViewsTest, EaseFollowsItsSegmentsAndRegistersByName) {
    // Each segment holds a start, a control value and an end, and covers an equal share of the
    // ratio, here a third. Each end equals the next start, which keeps the curve free of jumps.
    // Values above 1, such as the 1.1 in the middle, make the movement overshoot its target.
    const std::vector<ReelEase::Segment> segments{{0, 0.5, 0.3}, {0.3, 1.4, 1.1}, {1.1, 0.9, 1}};
    ReelEase::create("bounce", 900, segments);
    ASSERT_TRUE(Transitions::hasTransition("bounce"));
    const auto ease = Transitions::getTransition("bounce");
    EXPECT_DOUBLE_EQ(ease(0), 0);  // first segment's s
    EXPECT_DOUBLE_EQ(ease(1), 1);  // last segment's e with t = 1
    // ratio 0.5 lies in segment 1 at t = 0.5: 0.3 + 0.5 x (2 x 0.5 x 1.1 + 0.5 x 0.8) = 1.05
    EXPECT_NEAR(ease(0.5), 1.05, 1e-12);
    // The border between the first two segments: the end of one and the start of the next are both
    // 0.3, so rounding to either side gives the same value.
    EXPECT_NEAR(ease(1.0 / 3), 0.3, 1e-12);
    ASSERT_NE(ReelEase::byName("bounce"), nullptr);
    EXPECT_DOUBLE_EQ(ReelEase::byName("bounce")->durationMs(), 900);
}

TEST_F(ReelViewsTest, TheFirstCurveOfANameStaysUntilDestroy) {
    ReelEase::create("reel", 500, {{0, 0, 1}});
    ReelEase::create("reel", 500, {{0, 2, 0}});
    // The first curve gives 0.5 x (2 x 0.5 x 0 + 0.5 x 1) = 0.25 half way. The second would give
    // 1, so the value tells which of them is registered.
    EXPECT_DOUBLE_EQ(Transitions::getTransition("reel")(0.5), 0.25);
    // Clears both registries, the transitions known to the clock and the lookup by name, which
    // frees the name for a new curve.
    ReelEase::destroy();
    EXPECT_FALSE(Transitions::hasTransition("reel"));
    EXPECT_EQ(ReelEase::byName("reel"), nullptr);
    ReelEase::create("reel", 500, {{0, 2, 0}});
    EXPECT_DOUBLE_EQ(Transitions::getTransition("reel")(0.5), 1);
}

TEST_F(ReelViewsTest, ANameTheClockKnowsAlreadyIsLeftAlone) {
    ReelEase::create("linear", 100, {{0, 3, 0}});
    // The curve is not even kept under its own lookup, so destroy has nothing to remove for this
    // name and the built-in transition survives it. The rejected curve would give 1.5 half way
    // instead of 0.5.
    EXPECT_EQ(ReelEase::byName("linear"), nullptr);
    EXPECT_DOUBLE_EQ(Transitions::getTransition("linear")(0.5), 0.5);
}

// --- reel dance ---------------------------------------------------------------------------------

class ReelDanceTest : public ReelViewsTest {
protected:
    // All three reels start at y = 100, so each expected position reads as 100 plus or minus the
    // distance.
    void SetUp() override {
        ReelViewsTest::SetUp();
        for (auto& reel : reels) {
            reel = pf::display::Sprite::create();
            reel->setY(100);
        }
    }
    std::vector<double> ys() const { return {reels[0]->y(), reels[1]->y(), reels[2]->y()}; }

    std::shared_ptr<pf::display::Sprite> reels[3];
};

// One cycle has four legs of the given duration: out, back, out to the other side, back. Reel 2
// has the opposite sign throughout.
TEST_F(ReelDanceTest, ReelTwoMovesAgainstReelsOneAndThreeInFourLegsEndlessly) {
    ReelDance dance(reels[0], reels[1], reels[2]);
    dance.start(4.7, 1);
    // The distance is cut to whole units, 4.7 to 4, so the reels rest on whole positions at the
    // end of each leg.
    EXPECT_EQ(dance.moveDistance(), 4);
    advance(1);
    EXPECT_EQ(ys(), (std::vector<double>{96, 104, 96}));
    advance(1);
    EXPECT_EQ(ys(), (std::vector<double>{100, 100, 100}));
    advance(1);
    EXPECT_EQ(ys(), (std::vector<double>{104, 96, 104}));
    advance(1);
    EXPECT_EQ(ys(), (std::vector<double>{100, 100, 100}));
    advance(0.5);  // the next cycle has begun
    // Half a leg with the default curve is half the distance, 2 of 4.
    EXPECT_NEAR(reels[0]->y(), 98, 1e-9);
    EXPECT_NEAR(reels[1]->y(), 102, 1e-9);
}

TEST_F(ReelDanceTest, StopPutsTheReelsBackWhereTheStartFoundThem) {
    ReelDance dance(reels[0], reels[1], reels[2]);
    dance.start(10, 1);
    advance(0.5);
    // Stopped in mid leg, where the reels are away from 100. The tweens have to go as well as the
    // offset, or the next frame would move the reels again.
    dance.stop();
    EXPECT_EQ(ys(), (std::vector<double>{100, 100, 100}));
    EXPECT_FALSE(FrameClock::main().containsTweens(reels[0].get()));
    advance(2);
    EXPECT_EQ(ys(), (std::vector<double>{100, 100, 100}));
}

TEST_F(ReelDanceTest, StopWithoutADanceSinceRestoresNothing) {
    ReelDance dance(reels[0], reels[1], reels[2]);
    dance.stop();  // never started: nothing recorded to restore
    EXPECT_EQ(ys(), (std::vector<double>{100, 100, 100}));
    dance.start(10, 1);
    advance(0.5);
    dance.stop();
    // The strips are built anew at other places; a later stop must not pull them back.
    reels[0]->setY(40);
    reels[1]->setY(50);
    // The first stop used up the recorded places, so this one has none to restore. With the record
    // kept, reels 1 and 2 would jump from 40 and 50 back to 100.
    dance.stop();
    EXPECT_EQ(ys(), (std::vector<double>{40, 50, 100}));
}

TEST_F(ReelDanceTest, APerReelEaseListRegistersOneCurvePerReel) {
    // One list of segments for each reel, in reel order.
    ReelDance::ReelEaseList eases{{{0, 0, 1}}, {{0, 1, 1}}, {{0, 0.5, 1}}};
    ReelDance dance(reels[0], reels[1], reels[2], eases, std::string("idlereeldance"));
    dance.start(6, 0.5);
    // The name joins a fixed prefix, the key given to the dance, the reel's index and the
    // distance. The distance is part of it because the first curve of a name stays: a dance of
    // another distance gets curves of its own.
    EXPECT_EQ(dance.transitions()[0], "reeleaseidlereeldance0-6");
    EXPECT_EQ(dance.transitions()[2], "reeleaseidlereeldance2-6");
    for (const std::string& name : dance.transitions()) {
        EXPECT_TRUE(Transitions::hasTransition(name)) << name;
    }
    ASSERT_NE(ReelEase::byName("reeleaseidlereeldance1-6"), nullptr);
    // The dance takes seconds and the curve keeps milliseconds, so 0.5 becomes 500.
    EXPECT_DOUBLE_EQ(ReelEase::byName("reeleaseidlereeldance1-6")->durationMs(), 500);
    // Reel 2's curve (0, 1, 1) is ahead of linear half way: 0.75 of its 6 units down.
    advance(0.25);
    // At t = 0.5 the curve gives 0.5 x (2 x 0.5 x 1 + 0.5 x 1) = 0.75, and 0.75 x 6 = 4.5 below
    // 100.
    EXPECT_NEAR(reels[1]->y(), 104.5, 1e-9);
    // Destroying in mid leg also returns the reels to their places, as stop does.
    dance.destroy();
    EXPECT_EQ(ys(), (std::vector<double>{100, 100, 100}));
}

// --- bases: tilt and stop reports ----------------------------------------------------------------

class TestReels : public ThreeReelsBase {
public:
    // The smallest concrete reels view: a clipped container with a known origin of 20, and no game
    // config. Tilting works on the container and its clip rectangle together, so both are set up
    // here.
    TestReels(std::shared_ptr<SlotMachineSignals> hub) : ThreeReelsBase(nullptr, std::move(hub)) {
        reelContainer = pf::display::Sprite::create();
        reelContainer->setClipRect(pf::display::Rectangle{0, 0, 300, 200});
        reelContainerOrgY = 20;
        addChild(reelContainer);
    }
    // The hooks that a real game fills are empty, so whatever the tests observe comes from the
    // shared base or from spin below.
    void showWin(const std::string&, const std::vector<int32_t>&, const std::vector<ReelPosition>*,
                 const std::string&) override {}
    void init() override {}
    void resetWinnings() override {}
    void onOrientationChanged() override {}
    void setSpinDurations(const std::vector<double>&) override {}
    void spin() override {
        // Reel 3's chain is short; reels 1 and 2 are still moving when it ends.
        for (std::size_t i = 0; i < 3; ++i) {
            reelTweens[i] =
                FrameClock::main().tween(reels[i], i == 2 ? 0.5 : 2.0, {.properties = {{"y", 50}}});
            // The base turns this call into signals. Each reel reports its own end, and the last
            // reel's end also counts as the end of the whole spin.
            reelTweens[i]->setOnComplete([this, i] { reelStopped(i); });
        }
    }
    void startReelDance(double, double) override {}
    void stopReelDance() override {}
    void showResult() override {}
    void playWinAction(const WinAction&) override {}
    void idle() override {}
    void reveal() override {}
};

// The three cases lie on one line, 14.5 + angle / 4: -90 gives -8, 0 gives 14.5 and 90 gives 37.
struct TiltCase {
    double angle;
    double shift;
};

class ReelsTilt : public ReelViewsTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(ReelsTilt, StripsSlideWhileTheClipWindowStays) {
    auto reels = std::make_shared<TestReels>(std::make_shared<SlotMachineSignals>());
    reels->moveReels(GetParam().angle);
    const auto& container = reels->getReelContainer();
    EXPECT_DOUBLE_EQ(container->y(), 20 + GetParam().shift);
    // The clip rectangle is in the container's own space, so it has to move by the opposite
    // amount. At 90 degrees the container is at 57 and the clip at -37, which leaves the visible
    // window at 20.
    EXPECT_DOUBLE_EQ(container->clipRect()->y, -GetParam().shift);
    // The window in the view's space: container y + clip y, the same for every tilt.
    EXPECT_DOUBLE_EQ(container->y() + container->clipRect()->y, 20);
}

INSTANTIATE_TEST_SUITE_P(Angles, ReelsTilt,
                         ::testing::Values(TiltCase{-90, -8}, TiltCase{0, 14.5}, TiltCase{90, 37}));

TEST_F(ReelViewsTest, TheLastReelsEndReportsAllReelsStoppedWhileOthersStillMove) {
    auto hub = std::make_shared<SlotMachineSignals>();
    auto reels = std::make_shared<TestReels>(hub);
    std::vector<std::string> log;
    hub->reelOneStopped.add([&](ReelLine) { log.push_back("one"); });
    hub->reelTwoStopped.add([&](ReelLine) { log.push_back("two"); });
    SlotSignals::reelsStopped.add([&] { log.push_back("all"); });
    reels->spin();
    // Past the 0.5 s of reel 3 but well before the 2 s of the others, so only the report for the
    // whole spin can have arrived.
    advance(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"all"}));
    EXPECT_TRUE(FrameClock::main().containsTweens(reels->getReels()[0].get()));
    // Now at 2.1 s, past the end of reels 1 and 2. Their own signals arrive late, and the spin is
    // not reported a second time.
    advance(1.5);
    EXPECT_EQ(log, (std::vector<std::string>{"all", "one", "two"}));
}

TEST_F(ReelViewsTest, BasesShareTheCallersStopsAndDestroyReleasesEverything) {
    auto reels = std::make_shared<TestReels>(std::make_shared<SlotMachineSignals>());
    auto stops = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2, 3});
    reels->setReelStops(stops);
    (*stops)[1] = 9;
    // The view keeps the caller's list itself, not a copy, so a change made after setReelStops is
    // visible through it.
    EXPECT_EQ((*reels->getReelStops())[1], 9);
    reels->spin();
    // A shared pointer of its own keeps the sprite alive past destroy, so its address can still be
    // looked up in the clock.
    const auto reel = reels->getReels()[0];
    reels->destroy();
    EXPECT_FALSE(FrameClock::main().containsTweens(reel.get()));
    EXPECT_EQ(reels->getReelContainer(), nullptr);
    EXPECT_EQ(reels->numChildren(), 0);
    advance(3);  // nothing calls back into the destroyed view
}

// --- border -------------------------------------------------------------------------------------

class TestBorder : public ReelsBorderBase {
public:
    explicit TestBorder(double width, double scale = 1) {
        // The border takes its width from its children, and the filters' resolution depends on
        // that width, so the quad goes in before setupFilters.
        addChild(pf::display::Quad::create(width, 100));
        setupFilters(-0.2, 0.3, scale);
    }
};

struct BlinkCase {
    double interval;
    double winTime;
    // The number of toggles is winTime / interval cut to a whole number and lowered to an even
    // one, because the border starts bright and an odd number would leave it dark. 1.7 / 0.5 gives
    // 3, so 2 toggles; 2.0 / 0.5 gives 4; 0.9 / 0.5 gives 1, so none.
    std::vector<bool> brightAfterEachInterval;  // sampled just after 1, 2, ... intervals
};

class BorderBlink : public ReelViewsTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(BorderBlink, TogglesAnEvenNumberOfTimesAndEndsBright) {
    const BlinkCase& c = GetParam();
    TestBorder border(100);
    border.spin();
    // Spinning darkens the border first, so the bright filter checked next can only come from win.
    EXPECT_EQ(border.filter(), border.getDarkenFilter());
    border.win(c.interval, c.winTime);
    EXPECT_EQ(border.filter(), border.getBrightnessFilter());
    std::vector<bool> bright;
    for (std::size_t i = 0; i < c.brightAfterEachInterval.size(); ++i) {
        // One jump of a full interval, so each sample falls just after a toggle that was due at
        // that moment.
        FrameClock::main().advanceTime(c.interval);
        bright.push_back(border.filter() == border.getBrightnessFilter());
    }
    EXPECT_EQ(bright, c.brightAfterEachInterval);
    // The blink ends by itself and leaves no delayed call behind that could switch the filter
    // later.
    EXPECT_EQ(FrameClock::main().numPendingCalls(), 0u);
}

INSTANTIATE_TEST_SUITE_P(WinTimes, BorderBlink,
                         ::testing::Values(BlinkCase{0.5, 1.7, {false, true, true, true}},  // 3 lowered to 2
                                           BlinkCase{0.5, 2.0, {false, true, false, true, true}},
                                           BlinkCase{
                                               0.5, 0.9, {true, true}}));  // count 1: bright, no blinking

TEST_F(ReelViewsTest, BorderFiltersStayWithinTheTextureLimitAndResetClears) {
    TestBorder wide(3000);
    // At 0.6 a border 3000 wide is filtered at 3000 x 0.6 = 1800. The narrower border below keeps
    // full resolution even with a scale of 2.
    EXPECT_DOUBLE_EQ(wide.getDarkenFilter()->resolution(), 0.6);
    EXPECT_DOUBLE_EQ(wide.getBrightnessFilter()->resolution(), 0.6);
    TestBorder small(1000, 2);
    EXPECT_DOUBLE_EQ(small.getDarkenFilter()->resolution(), 1);
    wide.win(0.5, 2);
    // Called while the blink is still under way, so its delayed calls have to be removed together
    // with the filter.
    wide.reset();
    EXPECT_EQ(wide.filter(), nullptr);
    EXPECT_EQ(FrameClock::main().numPendingCalls(), 0u);
    wide.destroy();
    // The getters still return the filters after destroy, but disposed, so they can no longer be
    // used for drawing.
    EXPECT_TRUE(wide.getDarkenFilter()->disposed());
    EXPECT_EQ(wide.numChildren(), 0);
}

}  // namespace
}  // namespace velloran
