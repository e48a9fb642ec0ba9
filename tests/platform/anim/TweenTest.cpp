/*
 * Drives tweens through a frame clock with hand-picked time steps and checks the property values,
 * the callbacks and which tweens the clock still holds. Most tests follow one path: a tween is
 * made on the clock, the clock is advanced, and the target box is read back. Two tables cover
 * schedules and early finishing, while the single tests cover chaining, removal, moving between
 * clocks and lifetimes. Nothing depends on real time, so the expected numbers follow from the
 * steps alone. Callbacks capture locals or the fixture's log by reference, so these must outlive
 * the tweens that call them.
 */
#include "platform/anim/FrameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "tests/platform/anim/Box.h"

namespace pf::anim {
namespace {

using Log = std::vector<std::string>;

class TweenTest : public testing::Test {
protected:
    // Custom easings live in a static registry, so a name left over from one test would be seen by
    // the next.
    void TearDown() override { Transitions::resetToBuiltIns(); }

    FrameClock clock;
    std::shared_ptr<test::Box> box = test::Box::make();
    Log log;
};

// One tween of x from 0 to 100 over one second with the given settings, advanced frame by frame;
// x is checked after each frame.
struct ScheduleCase {
    const char* name;
    TweenSpec spec;
    std::vector<double> frames;
    std::vector<double> expectedX;
    Log expectedEvents;
};

class TweenSchedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(TweenSchedule, MovesXFrameByFrameAndFiresItsEventsInOrder) {
    const ScheduleCase& c = GetParam();
    FrameClock clock;
    auto box = test::Box::make();
    Log events;
    TweenSpec spec = c.spec;
    // The property and the callbacks are filled in here, over whatever the case's spec holds,
    // because the callbacks need this run's event log. A case therefore only sets timing and
    // easing.
    spec.properties = {{"x", 100}};
    spec.onStart = [&] { events.push_back("start"); };
    spec.onRepeat = [&] { events.push_back("repeat"); };
    spec.onComplete = [&] { events.push_back("complete"); };
    auto tween = clock.tween(box, 1.0, spec);
    std::vector<double> xs;
    for (double dt : c.frames) {
        clock.advanceTime(dt);
        xs.push_back((*box)["x"]);
    }
    // Must be fatal: the loop below indexes expectedX by the number of frames.
    ASSERT_EQ(xs.size(), c.expectedX.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], c.expectedX[i], 1e-9) << "after frame " << i + 1;
    }
    EXPECT_EQ(events, c.expectedEvents);
}

// Each expected x follows from the summed frame time. For RepeatDelayPausesBetweenCycles the sums
// are 1.0, 1.25, 1.75 and 2.5: the first cycle ends at 1.0, the pause lasts until 1.5, so 1.75 is
// a quarter into the second cycle (25) and 2.5 is its end. With reverse the even cycles run from
// 100 back to 0. onRepeat fires between cycles, so two cycles give one repeat before complete,
// while an endless tween reports one after each cycle and never completes.
INSTANTIATE_TEST_SUITE_P(
    Settings, TweenSchedule,
    testing::Values(
        ScheduleCase{"LinearByDefault",
                     {},
                     {0.25, 0.25, 0.25, 0.25, 0.25},
                     {25, 50, 75, 100, 100},
                     {"start", "complete"}},
        ScheduleCase{
            "EaseOutIsCubic", {.transition = "easeOut"}, {0.5, 0.5}, {87.5, 100}, {"start", "complete"}},
        ScheduleCase{
            "EaseInBackDipsBelowTheStart", {.transition = "easeInBack"}, {0.5}, {-8.76975}, {"start"}},
        ScheduleCase{
            "FunctionAsTransition", {.transition = [](double u) { return u * u; }}, {0.5}, {25}, {"start"}},
        ScheduleCase{"UnknownNameFallsBackToLinear", {.transition = "noSuchEasing"}, {0.5}, {50}, {"start"}},
        ScheduleCase{"DelayHoldsTheStart",
                     {.delay = 0.5},
                     {0.25, 0.25, 0.25, 1.0},
                     {0, 0, 25, 100},
                     {"start", "complete"}},
        ScheduleCase{"LeftoverOfADelayIsUsedInTheSameFrame", {.delay = 0.5}, {0.75}, {25}, {"start"}},
        ScheduleCase{"RepeatRunsTheCycleAgain",
                     {.repeatCount = 2},
                     {0.5, 0.5, 0.5, 0.5},
                     {50, 100, 50, 100},
                     {"start", "repeat", "complete"}},
        ScheduleCase{"ReverseRunsEverySecondCycleBackwards",
                     {.repeatCount = 3, .reverse = true},
                     {0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
                     {50, 100, 50, 0, 50, 100},
                     {"start", "repeat", "repeat", "complete"}},
        ScheduleCase{"RepeatDelayPausesBetweenCycles",
                     {.repeatCount = 2, .repeatDelay = 0.5},
                     {1.0, 0.25, 0.5, 0.75},
                     {100, 100, 25, 100},
                     {"start", "repeat", "complete"}},
        ScheduleCase{"TimeCarriesOverIntoTheNextCycle",
                     {.repeatCount = 2},
                     {1.25, 0.25},
                     {25, 50},
                     {"start", "repeat"}},
        ScheduleCase{"EndlessRepeat",
                     {.repeatCount = 0, .reverse = true},
                     {1, 1, 1, 1, 1},
                     {100, 0, 100, 0, 100},
                     {"start", "repeat", "repeat", "repeat", "repeat", "repeat"}},
        ScheduleCase{
            "NegativeRepeatCountRunsOnce", {.repeatCount = -3}, {1, 1}, {100, 100}, {"start", "complete"}},
        ScheduleCase{"RoundToInt", {.roundToInt = true}, {0.333}, {33}, {"start"}},
        ScheduleCase{"FramesOfNoTimeChangeNothing", {}, {0, 0.5, 0}, {0, 50, 50}, {"start"}}),
    [](const testing::TestParamInfo<ScheduleCase>& param) { return std::string(param.param.name); });

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds) {
    clock.tween(box, 1.0, {.properties = {{"x", 10}}, .delay = 0.5});
    clock.advanceTime(0.25);
    // Set during the delay, so the tween must start from 4 and not from the 0 it was created at:
    // halfway from 4 to 10 is 7.
    box->set("x", 4);
    clock.advanceTime(0.25);
    clock.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*box)["x"], 7);
}

TEST_F(TweenTest, SeveralPropertiesMoveTogetherAndUnknownOnesAreIgnored) {
    // The box starts with x at 0 and alpha at 1, so one of two seconds gives 5 and 0.5. The
    // unknown property leaves the others unaffected and reports NaN as its start value.
    auto tween = clock.tween(box, 2.0, {.properties = {{"x", 10}, {"alpha", 0}, {"noSuchProperty", 5}}});
    clock.advanceTime(1.0);
    EXPECT_DOUBLE_EQ((*box)["x"], 5);
    EXPECT_DOUBLE_EQ((*box)["alpha"], 0.5);
    EXPECT_DOUBLE_EQ(tween->endValue("x"), 10);
    EXPECT_TRUE(std::isnan(tween->startValue("noSuchProperty")));
}

TEST_F(TweenTest, ZeroLengthTweenAppliesItsValuesOnTheNextFrame) {
    auto tween =
        clock.tween(box, 0, {.properties = {{"x", 42}}, .onComplete = [&] { log.push_back("complete"); }});
    EXPECT_EQ((*box)["x"], 0);
    EXPECT_FALSE(tween->isComplete());
    // Even a frame of no time is enough to complete it; creating the tween alone changes nothing
    // on the box.
    clock.advanceTime(0.0);
    EXPECT_EQ((*box)["x"], 42);
    EXPECT_EQ(log, (Log{"complete"}));
    EXPECT_EQ(clock.numTweens(), 0u);
}

TEST_F(TweenTest, HintsBlendColoursAndTurnAnglesTheShortWay) {
    box->set("color", 0xff0000);
    box->set("rotation", 350);
    clock.tween(box, 1.0, {.properties = {{"color#rgb", 0x0000ff}, {"rotation#deg", 10}}});
    clock.advanceTime(0.5);
    // The channels are blended one by one: red goes from 255 to 0 and blue from 0 to 255, so both
    // are 127.5 halfway and round to 0x80. Interpolating the colour as one number would mix the
    // channels.
    EXPECT_EQ(static_cast<uint32_t>((*box)["color"]), 0x800080u);
    // From 350 to 10 the short way is +20 degrees, so the value passes 360 instead of falling by
    // 340. It is not wrapped back.
    EXPECT_DOUBLE_EQ((*box)["rotation"], 360);
    clock.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*box)["rotation"], 370);  // the same angle as 10

    box->set("rotation", 3.0);
    clock.tween(box, 1.0, {.properties = {{"rotation#rad", -3.0}}});
    clock.advanceTime(1.0);
    // Going from 3.0 straight to -3.0 would be a turn of -6 radians; the short way is 2 * pi - 6,
    // about +0.283, which ends at 2 * pi - 3.
    EXPECT_NEAR((*box)["rotation"], 2 * std::numbers::pi - 3.0, 1e-12);
}

TEST_F(TweenTest, NextTweenStartsOnTheFrameAfterTheFirstEndsFromWhereItEnded) {
    // Created without a clock; the clock takes it on when the first tween completes.
    auto second = Tween::create(
        box, 1.0, {.properties = {{"x", 0}}, .onStart = [&] { log.push_back("second start"); }});
    auto first = clock.tween(box, 1.0,
                             {.properties = {{"x", 100}},
                              .onComplete = [&] { log.push_back("first complete"); },
                              .nextTween = second});
    clock.advanceTime(1.0);
    EXPECT_EQ(log, (Log{"first complete"}));
    EXPECT_TRUE(clock.contains(second));
    EXPECT_FALSE(clock.contains(first));
    // The second tween reads its start value, 100, on this frame, so a quarter of the way to 0 is
    // 75. Its onStart is logged here and not in the frame that ended the first.
    clock.advanceTime(0.25);
    EXPECT_EQ(log, (Log{"first complete", "second start"}));
    EXPECT_DOUBLE_EQ((*box)["x"], 75);
}

TEST_F(TweenTest, RemoveTweensTakesOffEveryTweenOfThatTargetOnly) {
    auto other = test::Box::make();
    clock.tween(box, 1.0, {.properties = {{"x", 100}}, .onComplete = [&] { log.push_back("box"); }});
    clock.tween(box, 1.0, {.properties = {{"y", 100}}, .delay = 0.5});
    clock.tween(other, 1.0, {.properties = {{"x", 100}}, .onComplete = [&] { log.push_back("other"); }});
    // Brings the delayed tween just to the end of its delay, so the removal has to cover both a
    // running tween and one that has not moved y yet.
    clock.advanceTime(0.5);
    EXPECT_TRUE(clock.containsTweens(box.get()));
    clock.removeTweens(box.get());
    EXPECT_FALSE(clock.containsTweens(box.get()));
    EXPECT_TRUE(clock.containsTweens(other.get()));
    // Long enough to complete the other box's tween, while x stays at the 50 it had when its tween
    // was removed.
    clock.advanceTime(1.0);
    EXPECT_EQ(log, (Log{"other"}));
    EXPECT_DOUBLE_EQ((*box)["x"], 50);
    EXPECT_DOUBLE_EQ((*box)["y"], 0);
    EXPECT_EQ(clock.numTweens(), 0u);
}

// The clock finds a target's tweens without a search; what it finds must follow every way a tween
// leaves the clock: completing, removal, a move to another clock.
TEST_F(TweenTest, RemoveTweensFindsWhatIsLeftOfATargetsTweens) {
    FrameClock skeletal;
    auto other = test::Box::make();
    auto completes = clock.tween(box, 0.25, {.properties = {{"alpha", 0}}});
    auto removed = clock.tween(box, 1.0, {.properties = {{"y", 100}}});
    auto moved = clock.tween(box, 1.0, {.properties = {{"rotation", 1}}});
    auto left = clock.tween(box, 1.0, {.properties = {{"x", 100}}});
    auto others = clock.tween(other, 1.0, {.properties = {{"x", 100}}});
    // Ends the 0.25 second tween by itself; together with the explicit removal and the move below,
    // that leaves a single tween of the box on this clock.
    clock.advanceTime(0.5);
    EXPECT_TRUE(completes->isComplete());
    EXPECT_TRUE(clock.remove(removed));
    skeletal.add(moved);

    clock.removeTweens(box.get());
    EXPECT_FALSE(clock.contains(left));
    EXPECT_FALSE(clock.containsTweens(box.get()));
    EXPECT_TRUE(clock.contains(others));
    EXPECT_TRUE(skeletal.contains(moved));
    EXPECT_TRUE(skeletal.containsTweens(box.get()));
    EXPECT_EQ(clock.numTweens(), 1u);

    // A tween taken off by removeTweens must be found again once it is added back, and clearing
    // the other clock must not touch it.
    clock.add(left);
    EXPECT_TRUE(clock.containsTweens(box.get()));
    skeletal.removeTweens(box.get());
    EXPECT_FALSE(skeletal.contains(moved));
    EXPECT_TRUE(clock.contains(left));
    // The tween kept its progress while it was off the clock: 0.5 seconds before the removal and
    // 0.5 now bring x to 100.
    clock.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*box)["x"], 100);
}

TEST_F(TweenTest, RemovedTweenCanBeAddedAgainAndContinues) {
    auto tween = clock.tween(box, 1.0, {.properties = {{"x", 100}}});
    clock.advanceTime(0.25);
    EXPECT_TRUE(clock.remove(tween));
    EXPECT_FALSE(clock.remove(tween));
    // Passes while the tween is off the clock, so it does not count towards its progress.
    clock.advanceTime(0.25);
    EXPECT_DOUBLE_EQ((*box)["x"], 25);
    clock.add(tween);
    clock.add(tween);  // already there: not advanced twice
    clock.advanceTime(0.25);
    EXPECT_DOUBLE_EQ((*box)["x"], 50);
}

TEST_F(TweenTest, CompletedTweenAddedAgainStartsOverFromTheCurrentValue) {
    int completes = 0;
    auto tween = clock.tween(box, 1.0, {.properties = {{"x", 100}}, .onComplete = [&] { ++completes; }});
    clock.advanceTime(1.0);
    box->set("x", 50);
    // Adding a completed tween rewinds it and takes the start value anew: from 50 to 100, halfway
    // is 75. Without the rewind there would be nothing left to run, and without the new start
    // value x would be 50.
    clock.add(tween);
    clock.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*box)["x"], 75);
    clock.advanceTime(0.5);
    EXPECT_EQ(completes, 2);
}

// The quick stop of a reel: the run is taken off the clock, the bounce that would follow it is
// advanced by hand by the whole spin time, which ends it at once.
TEST_F(TweenTest, AdvancingATweenByHandEndsItAndRunsItsCompletion) {
    auto bounce =
        Tween::create(box, 0.2, {.properties = {{"y", 300}}, .onComplete = [&] { log.push_back("landed"); }});
    auto run =
        clock.tween(box, 1.0, {.properties = {{"y", 320}}, .transition = "easeOut", .nextTween = bounce});
    clock.advanceTime(0.3);
    // Removed before it can complete, so the clock does not start the bounce as its follow-up.
    clock.remove(run);
    // The bounce was never added to the clock. Its 0.2 seconds fit well inside 1.6, so this one
    // call starts it, sets y to 300 and runs onComplete; the empty clock afterwards shows that
    // advancing by hand does not add it.
    clock.advance(bounce, 1.6);
    EXPECT_DOUBLE_EQ((*box)["y"], 300);
    EXPECT_EQ(log, (Log{"landed"}));
    EXPECT_TRUE(bounce->isComplete());
    EXPECT_EQ(clock.numTweens(), 0u);
}

TEST_F(TweenTest, AdvancingByHandPartwayMovesOnlyThatTween) {
    auto a = clock.tween(box, 1.0, {.properties = {{"x", 100}}});
    auto other = test::Box::make();
    clock.tween(other, 1.0, {.properties = {{"x", 100}}});
    // Only the given tween gets the time; the other one on the same clock stays at its start.
    clock.advance(a, 0.5);
    EXPECT_DOUBLE_EQ((*box)["x"], 50);
    EXPECT_DOUBLE_EQ((*other)["x"], 0);
}

struct FinishCase {
    const char* name;
    TweenSpec spec;
    double advancedFirst;
    double expectedX;
};

class TweenFinish : public testing::TestWithParam<FinishCase> {};

TEST_P(TweenFinish, AppliesTheValuesItWouldEndWithAndCompletes) {
    const FinishCase& c = GetParam();
    FrameClock clock;
    auto box = test::Box::make();
    Log events;
    TweenSpec spec = c.spec;
    spec.properties = {{"x", 100}};
    spec.onComplete = [&] { events.push_back("complete"); };
    // A tween without a target serves as a marker: its onStart shows whether finishing hands over
    // to the next tween, and that this happens one frame later, not inside finish.
    spec.nextTween = Tween::create(nullptr, 1.0, {.onStart = [&] { events.push_back("next"); }});
    auto tween = clock.tween(box, 1.0, spec);
    clock.advanceTime(c.advancedFirst);
    clock.finish(tween);
    EXPECT_NEAR((*box)["x"], c.expectedX, 1e-12);
    EXPECT_EQ(events, (Log{"complete"}));
    clock.advanceTime(0.1);
    EXPECT_EQ(events, (Log{"complete", "next"}));
    clock.finish(tween);  // finished already: nothing more
    EXPECT_EQ(events.size(), 2u);
}

// The end value is that of the last cycle, not always the target: with two cycles and reverse, the
// second runs backwards and ends at 0. EasedOvershoot is past 100 when it is finished, since
// easeOutBack gives about 1.088 at 0.5, and must still settle on 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenFinish,
    testing::Values(FinishCase{"Running", {}, 0.3, 100}, FinishCase{"NotYetStarted", {.delay = 5}, 0.1, 100},
                    FinishCase{"Repeating", {.repeatCount = 3}, 0.3, 100},
                    FinishCase{"ReversedEvenCycles", {.repeatCount = 2, .reverse = true}, 0.3, 0},
                    FinishCase{"EasedOvershoot", {.transition = "easeOutBack"}, 0.5, 100}),
    [](const testing::TestParamInfo<FinishCase>& param) { return std::string(param.param.name); });

TEST_F(TweenTest, CustomEasingIsUsedByNameAndUnregisteringSparesRunningTweens) {
    Transitions::registerTransition("reeleasebounce1-5", [](double t) { return t * t; });
    auto running = clock.tween(box, 1.0, {.properties = {{"x", 100}}, .transition = "reeleasebounce1-5"});
    // The running tween keeps the function it found when it was created, so it still gives 0.5 *
    // 0.5 = 0.25 of the way.
    Transitions::unregisterTransition("reeleasebounce1-5");
    auto other = test::Box::make();
    clock.tween(other, 1.0, {.properties = {{"x", 100}}, .transition = "reeleasebounce1-5"});
    clock.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*box)["x"], 25);
    EXPECT_DOUBLE_EQ((*other)["x"], 50);  // made after unregistering: linear
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsDroppedWithoutCallbacks) {
    auto next = Tween::create(nullptr, 1.0, {.onStart = [&] { log.push_back("next"); }});
    std::weak_ptr<Tween> watchNext = next;
    auto tween = clock.tween(box, 1.0,
                             {.properties = {{"x", 100}},
                              .onUpdate = [&] { log.push_back("update"); },
                              .onComplete = [&] { log.push_back("complete"); },
                              .nextTween = std::move(next)});
    clock.advanceTime(0.5);
    // Kept only as a key to look up tweens by address; it is not dereferenced once the box is
    // gone.
    const test::Box* id = box.get();
    box.reset();
    EXPECT_FALSE(clock.containsTweens(id));
    // The time of this frame and the next would have completed the tween had its target lived, so
    // the missing "complete" and "next" entries mean something.
    clock.advanceTime(0.5);
    clock.advanceTime(0.5);
    EXPECT_EQ(log, (Log{"update"}));
    EXPECT_TRUE(tween->isComplete());
    EXPECT_TRUE(tween->targetGone());
    EXPECT_EQ(clock.numTweens(), 0u);
    // The tween itself is still held by the local handle, so the follow-up can only be gone
    // because the dropped tween let go of it.
    EXPECT_TRUE(watchNext.expired());
}

TEST_F(TweenTest, CallbacksMayRemoveTheirOwnTween) {
    std::shared_ptr<Tween> tween;
    // The lambda captures the handle by reference, so it sees the tween assigned after the lambda
    // was built. With endless repeats, the removal inside the callback is the only thing that
    // stops the updates, which must hold while the clock is in the middle of advancing this very
    // tween.
    tween = clock.tween(box, 1.0, {.properties = {{"x", 100}}, .repeatCount = 0, .onUpdate = [&] {
                                       log.push_back("update");
                                       clock.remove(tween);
                                   }});
    clock.advanceTime(0.5);
    clock.advanceTime(0.5);
    EXPECT_EQ(log, (Log{"update"}));
    EXPECT_DOUBLE_EQ((*box)["x"], 50);
    tween.reset();  // the callback's capture referred to this handle only
}

// A dance loops four chained legs back to the first; once taken off the clock the loop must
// not keep itself alive.
TEST_F(TweenTest, RemovedLoopOfChainedTweensIsFreed) {
    auto legA = Tween::create(box, 0.5, {.properties = {{"y", -10}}});
    auto legB = Tween::create(box, 0.5, {.properties = {{"y", 0}}});
    // The loop can only be closed after both legs exist, hence the setter instead of the nextTween
    // field.
    legA->setNextTween(legB);
    legB->setNextTween(legA);
    std::weak_ptr<Tween> watchA = legA;
    std::weak_ptr<Tween> watchB = legB;
    clock.add(legA);
    // Each step completes one leg and puts the other on the clock, so after A, B, A, B, A it is
    // legB's turn.
    for (int i = 0; i < 5; ++i) {
        clock.advanceTime(0.5);
    }
    EXPECT_TRUE(clock.contains(legB));
    // From here on only the clock and the legs themselves can keep the loop alive.
    legA.reset();
    legB.reset();
    clock.removeTweens(box.get());
    // The expiry is checked after one more frame, so it is enough for the clock to let go of
    // removed tweens by its next advance.
    clock.advanceTime(0.1);
    EXPECT_TRUE(watchA.expired());
    EXPECT_TRUE(watchB.expired());
}

TEST_F(TweenTest, TweenMovesToAnotherClockWhenAddedThere) {
    FrameClock skeletal;
    auto tween = clock.tween(box, 1.0, {.properties = {{"x", 100}}});
    // A tween is on one clock at a time: adding it here also takes it off the first, which would
    // otherwise advance it too.
    skeletal.add(tween);
    EXPECT_FALSE(clock.contains(tween));
    clock.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*box)["x"], 0);
    skeletal.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*box)["x"], 50);
}

TEST_F(TweenTest, PausedClockHoldsItsTweens) {
    clock.tween(box, 1.0, {.properties = {{"x", 100}}});
    clock.advanceTime(0.25);
    clock.setPaused(true);
    // Time passed to a paused clock is lost, not saved up: x goes on from 25 to 50 after the
    // pause.
    clock.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*box)["x"], 25);
    clock.setPaused(false);
    clock.advanceTime(0.25);
    EXPECT_DOUBLE_EQ((*box)["x"], 50);
}

TEST_F(TweenTest, TimeOnlyTweenRunsItsCallbacks) {
    // With no target there is nothing to move, but the length and the callbacks still work, which
    // makes it usable as a timer.
    clock.tween(
        nullptr, 0.5,
        {.onStart = [&] { log.push_back("start"); }, .onComplete = [&] { log.push_back("complete"); }});
    clock.advanceTime(0.25);
    clock.advanceTime(0.25);
    EXPECT_EQ(log, (Log{"start", "complete"}));
}

}  // namespace
}  // namespace pf::anim
