/*
 * Fixes when a FrameClock runs its delayed, repeated, per-frame and tween callbacks, and what
 * cancelling does to them. The tests advance the clock by hand with chosen frame lengths, so
 * timings can be worked out on paper and nothing waits for real time. Most callbacks append to a
 * log, whose content and order are then compared. Two tables cover timing and cancelling from
 * inside a callback, and single tests cover handles, connection sets, pausing and exceptions.
 * Throughout, items run in the order they were scheduled, and what a callback schedules waits for
 * the next frame.
 */
#include "platform/anim/FrameClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/CallbackGuard.h"
#include "tests/platform/anim/Box.h"

namespace pf::anim {
namespace {

using Log = std::vector<std::string>;

// Frames of the given lengths; returns the (1-based) frames on which the call ran.
struct CallCase {
    const char* name;
    // Receives the clock and the recording callback, so one test body can drive both delayCall and
    // repeatCall.
    std::function<DelayedCall(FrameClock&, std::function<void()>)> schedule;
    std::vector<double> frames;
    // A frame number appears once for each call, so {1, 1, 1, 2} means three calls in the first
    // frame and one in the second.
    std::vector<int> expectedFrames;
};

class CallTiming : public testing::TestWithParam<CallCase> {};

TEST_P(CallTiming, RunsOnTheExpectedFrames) {
    const CallCase& c = GetParam();
    FrameClock clock;
    std::vector<int> ran;
    int frame = 0;
    DelayedCall handle = c.schedule(clock, [&] { ran.push_back(frame); });
    for (double dt : c.frames) {
        // Raised before the clock advances, because the callback reads it by reference while the
        // frame runs; the first frame is therefore 1.
        ++frame;
        clock.advanceTime(dt);
    }
    EXPECT_EQ(ran, c.expectedFrames);
}

// The returned lambda copies its arguments, since the table is built long before a case schedules
// anything.
auto delay(double s) {
    return [s](FrameClock& clock, std::function<void()> fn) { return clock.delayCall(std::move(fn), s); };
}
// A count of 0 repeats without end, while a negative count runs once.
auto repeat(double interval, int count) {
    return [interval, count](FrameClock& clock, std::function<void()> fn) {
        return clock.repeatCall(std::move(fn), interval, count);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Frames, CallTiming,
    testing::Values(
        CallCase{"DelayZeroRunsOnTheNextFrame", delay(0), {0.016, 0.016}, {1}},
        CallCase{"DelayZeroRunsEvenOnAFrameOfNoTime", delay(0), {0.0}, {1}},
        CallCase{"NegativeDelayCountsAsZero", delay(-1), {0.016}, {1}},
        CallCase{"DelayReachedExactlyBySummedFrames", delay(0.5), {0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, {5}},
        CallCase{"DelayPassedWithinALongFrame", delay(0.5), {0.3, 0.3, 0.3}, {2}},
        CallCase{"RepeatFirstCallOneIntervalIn",
                 repeat(0.25, 3),
                 {0.1, 0.1, 0.1, 0.2, 0.25, 0.25, 1.0},
                 {3, 4, 5}},
        CallCase{"RepeatCountZeroIsEndless", repeat(0.5, 0), {0.5, 0.5, 0.5, 0.5}, {1, 2, 3, 4}},
        CallCase{"RepeatNegativeCountRunsOnce", repeat(0.5, -1), {0.5, 0.5, 0.5}, {1}},
        CallCase{"RepeatCatchesUpWithinALongFrame", repeat(0.1, 0), {0.35, 0.05}, {1, 1, 1, 2}},
        CallCase{"RepeatWithoutIntervalRunsOncePerFrame", repeat(0, 3), {0.2, 0.0, 0.2, 0.2}, {1, 2, 3}}),
    [](const testing::TestParamInfo<CallCase>& param) { return std::string(param.param.name); });

// The scheduling order decides within a frame, not the due time: a tween added between two
// calls updates between them.
TEST(FrameClockOrder, ItemsDueInOneFrameRunInTheOrderTheyWereScheduled) {
    FrameClock clock;
    Log log;
    auto box = test::Box::make();
    clock.delayCall([&] { log.push_back("a(0.3)"); }, 0.3);
    // The count of 1 matters: the frame of 0.5 would otherwise hold several intervals of 0.1 and
    // log this call more than once.
    clock.repeatCall([&] { log.push_back("b(0.1)"); }, 0.1, 1);
    clock.tween(box, 1.0, {.properties = {{"x", 10}}, .onUpdate = [&] { log.push_back("tween"); }});
    clock.delayCall([&] { log.push_back("c(0.2)"); }, 0.2);
    clock.everyFrame([&](double) { log.push_back("frame"); });
    clock.delayCall([&] { log.push_back("d(0.0)"); }, 0.0);
    // One frame passes all the delays, so everything is due together. The tween is only halfway
    // through its second and logs an update.
    clock.advanceTime(0.5);
    EXPECT_EQ(log, (Log{"a(0.3)", "b(0.1)", "tween", "c(0.2)", "frame", "d(0.0)"}));
}

TEST(FrameClockOrder, WhatACallbackSchedulesWaitsForTheNextFrame) {
    FrameClock clock;
    Log log;
    auto box = test::Box::make();
    clock.delayCall(
        [&] {
            log.push_back("first");
            // Even a delay of 0 is not run in the frame that scheduled it. Otherwise a callback
            // that keeps scheduling itself could hold a frame forever.
            clock.delayCall([&] { log.push_back("scheduledInFrame"); }, 0);
            clock.tween(box, 0,
                        {.properties = {{"x", 5}}, .onComplete = [&] { log.push_back("zeroTween"); }});
        },
        0);
    clock.advanceTime(0.016);
    EXPECT_EQ(log, (Log{"first"}));
    // The tween of zero length has not touched its target yet; it jumps to 5 and completes in its
    // first frame, which is the next one.
    EXPECT_EQ((*box)["x"], 0);
    clock.advanceTime(0.016);
    EXPECT_EQ(log, (Log{"first", "scheduledInFrame", "zeroTween"}));
    EXPECT_EQ((*box)["x"], 5);
}

// Scenarios where a callback cancels or schedules things while the frame runs. Each must run
// exactly the listed calls (and stay clean under the address sanitizer).
struct CancelCase {
    const char* name;
    // Has returned before the first frame runs, so its callbacks may refer to the test's clock and
    // log but must share ownership of anything created inside it.
    std::function<void(FrameClock&, Log&)> setup;
    int frames;
    Log expected;
};

class CancelFromCallback : public testing::TestWithParam<CancelCase> {};

TEST_P(CancelFromCallback, RunsExactlyWhatIsStillScheduled) {
    const CancelCase& c = GetParam();
    FrameClock clock;
    Log log;
    c.setup(clock, log);
    for (int i = 0; i < c.frames; ++i) {
        // With frames of 0.1, delays of 0.05, 0.08 and 0.09 all fall due in the first frame and
        // one of 0.15 in the second.
        clock.advanceTime(0.1);
    }
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, CancelFromCallback,
    testing::Values(CancelCase{"RepeatedCallCancelsItselfOnItsSecondCall",
                               [](FrameClock& clock, Log& log) {
                                   // The callback needs its own handle, which exists only once
                                   // repeatCall has returned. Both therefore share a slot that is
                                   // filled by the assignment.
                                   auto self = std::make_shared<DelayedCall>();
                                   auto count = std::make_shared<int>(0);
                                   *self = clock.repeatCall(
                                       [self, count, &log] {
                                           log.push_back("tick" + std::to_string(++*count));
                                           // The call is cancelled while it is running: the second
                                           // tick still finishes, and the three remaining frames
                                           // add no third.
                                           if (*count == 2) {
                                               self->cancel();
                                           }
                                       },
                                       0.1, 0);
                               },
                               5,
                               {"tick1", "tick2"}},
                    CancelCase{"CallCancelsAnotherDueInTheSameFrame",
                               [](FrameClock& clock, Log& log) {
                                   // The killer has to be scheduled first to run first, so it
                                   // captures an empty slot that gets the victim's handle
                                   // afterwards.
                                   auto victim = std::make_shared<DelayedCall>();
                                   clock.delayCall(
                                       [victim, &log] {
                                           log.push_back("killer");
                                           victim->cancel();
                                       },
                                       0.05);
                                   *victim = clock.delayCall([&log] { log.push_back("victim"); }, 0.08);
                                   // Comes after the cancelled call in the same frame and must
                                   // still run, which shows that dropping the victim does not make
                                   // the clock skip its neighbour.
                                   clock.delayCall([&log] { log.push_back("bystander"); }, 0.09);
                               },
                               2,
                               {"killer", "bystander"}},
                    CancelCase{"CallCancelsAnEarlierCallOfTheSameFrameThatAlreadyRan",
                               [](FrameClock& clock, Log& log) {
                                   // Runs before its canceller in the first frame, so that one
                                   // call stays in the log; the cancel takes effect for frames 2
                                   // and 3.
                                   auto first = std::make_shared<DelayedCall>();
                                   *first = clock.repeatCall([&log] { log.push_back("first"); }, 0.1, 0);
                                   clock.delayCall(
                                       [first, &log] {
                                           log.push_back("second");
                                           first->cancel();
                                       },
                                       0.1);
                               },
                               3,
                               {"first", "second"}},
                    CancelCase{"CallRemovesATweenThatWouldUpdateLaterInTheFrame",
                               [](FrameClock& clock, Log& log) {
                                   auto box = test::Box::make();
                                   auto tween = Tween::create(box, 1.0, {.properties = {{"x", 1}}});
                                   tween->setOnUpdate([box, &log] { log.push_back("tween"); });
                                   clock.delayCall(
                                       [&clock, tween, &log] {
                                           log.push_back("remover");
                                           clock.remove(tween);
                                       },
                                       0.1);
                                   // Added after the remover, so the remover's turn comes first
                                   // and the tween is gone before its first update. Adding it
                                   // earlier would log one "tween".
                                   clock.add(tween);
                               },
                               2,
                               {"remover"}},
                    CancelCase{"TweenCompletionCancelsACallAndSchedulesANewOne",
                               [](FrameClock& clock, Log& log) {
                                   auto pending = std::make_shared<DelayedCall>();
                                   // With no target and no properties the tween serves as a plain
                                   // timer. It completes in the first frame, cancels "stale"
                                   // before that falls due in the second, and "fresh" runs in the
                                   // second instead.
                                   clock.tween(nullptr, 0.1, {.onComplete = [&clock, pending, &log] {
                                                   log.push_back("complete");
                                                   pending->cancel();
                                                   clock.delayCall([&log] { log.push_back("fresh"); }, 0);
                                               }});
                                   *pending = clock.delayCall([&log] { log.push_back("stale"); }, 0.15);
                               },
                               3,
                               {"complete", "fresh"}},
                    CancelCase{"CallbackPurgesTheClock",
                               [](FrameClock& clock, Log& log) {
                                   clock.delayCall(
                                       [&clock, &log] {
                                           log.push_back("purge");
                                           // Purging drops the items still to come in the running
                                           // frame as well as those of later frames, so neither
                                           // "same frame" nor the first "repeat" is logged.
                                           clock.purge();
                                       },
                                       0.1);
                                   clock.delayCall([&log] { log.push_back("same frame"); }, 0.1);
                                   clock.repeatCall([&log] { log.push_back("repeat"); }, 0.1, 0);
                                   clock.tween(nullptr, 1.0,
                                               {.onUpdate = [&log] { log.push_back("tween"); }});
                               },
                               3,
                               {"purge"}},
                    CancelCase{"EveryFrameCallCancelsItself",
                               [](FrameClock& clock, Log& log) {
                                   // A per-frame call returns the same kind of handle as the
                                   // others and can also cancel itself through a shared slot.
                                   auto self = std::make_shared<DelayedCall>();
                                   *self = clock.everyFrame([self, &log](double) {
                                       log.push_back("frame");
                                       self->cancel();
                                   });
                               },
                               3,
                               {"frame"}}),
    [](const testing::TestParamInfo<CancelCase>& param) { return std::string(param.param.name); });

TEST(FrameClockCalls, HandlesReportPendingAndOutliveTheClock) {
    DelayedCall once;
    DelayedCall repeated;
    {
        FrameClock clock;
        once = clock.delayCall([] {}, 0.1);
        repeated = clock.repeatCall([] {}, 0.1, 2);
        EXPECT_EQ(clock.numPendingCalls(), 2u);
        // The single call has run and is spent, while the repeated one has made the first of its
        // two calls and stays pending.
        clock.advanceTime(0.1);
        EXPECT_FALSE(once.pending());
        EXPECT_TRUE(repeated.pending());
        clock.advanceTime(0.1);
        EXPECT_FALSE(repeated.pending());
        // An endless call, so that it is certainly still pending when the scope ends and the clock
        // is destroyed.
        repeated = clock.repeatCall([] {}, 0.1, 0);
        EXPECT_TRUE(repeated.pending());
    }
    // A handle whose clock is gone reports nothing pending, and cancelling it must be a harmless
    // no-op. Owners may therefore be destroyed after the clock.
    EXPECT_FALSE(repeated.pending());
    repeated.cancel();
}

TEST(FrameClockCalls, CancelReleasesTheCallbackAndManyCancelledCallsDoNotPileUp) {
    FrameClock clock;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    DelayedCall call = clock.delayCall([token] {}, 10);
    // The callback's copy now holds the last reference. The token must expire on cancel() itself,
    // without waiting for a frame, or captured objects would live on until the ten seconds are
    // over.
    token.reset();
    call.cancel();
    EXPECT_TRUE(watch.expired());

    std::vector<DelayedCall> calls;
    for (int i = 0; i < 5000; ++i) {
        // The delays start at 100 seconds, so the frame of 0.1 below cannot run any of them; the
        // count reaches 0 through cancelling alone.
        calls.push_back(clock.delayCall([] {}, 100 + i));
    }
    for (auto& c : calls) {
        c.cancel();
    }
    clock.advanceTime(0.1);
    EXPECT_EQ(clock.numPendingCalls(), 0u);
}

// A component holds its delayed, repeated and per-frame calls in its connection set; destroying
// the component (here a small owner whose calls write to its own members) cancels them, a cleared
// set cancels them at once, and a set moved to another owner keeps them running.
TEST(FrameClockCalls, AConnectionSetCancelsTheCallsItHoldsWhenItsOwnerGoes) {
    struct Owner {
        explicit Owner(FrameClock& clock) {
            // The callbacks capture this, so they must be cancelled before the owner goes, and an
            // Owner must not be moved or copied while they are pending.
            calls += clock.delayCall([this] { log.push_back("once"); }, 0.1);
            calls += clock.repeatCall([this] { log.push_back("repeat"); }, 0.1);
            calls += clock.everyFrame([this](double) { log.push_back("frame"); });
        }
        Log log;
        // Declared after the log and so destroyed before it: the calls are cancelled while the log
        // they write to still exists.
        pf::core::ConnectionSet calls;
    };
    FrameClock clock;
    auto owner = std::make_unique<Owner>(clock);
    // The per-frame call counts as pending too.
    EXPECT_EQ(clock.numPendingCalls(), 3u);
    clock.advanceTime(0.1);
    EXPECT_EQ(owner->log, (Log{"once", "repeat", "frame"}));
    owner.reset();
    EXPECT_EQ(clock.numPendingCalls(), 0u);
    clock.advanceTime(0.1);  // nothing reaches the destroyed owner (the sanitizer build checks)

    Owner cleared(clock);
    // Cancels while the owner lives on. Its log is still empty at the end of the test, although
    // the clock advances once more.
    cleared.calls.disconnectAll();
    EXPECT_EQ(clock.numPendingCalls(), 0u);

    Log ran;
    pf::core::ConnectionSet kept;
    DelayedCall early;
    {
        pf::core::ConnectionSet first;
        first += clock.delayCall([&] { ran.push_back("moved"); }, 0.1);
        // keep() puts the call into the set and also hands back a handle, so this one call can be
        // cancelled by itself even after the set has moved.
        early = first.keep(clock.delayCall([&] { ran.push_back("early"); }, 0.1));
        // The set moved from is destroyed at the end of this scope and must no longer cancel
        // anything, or "moved" would not run.
        kept = std::move(first);
    }
    early.cancel();
    clock.advanceTime(0.1);
    EXPECT_EQ(ran, (Log{"moved"}));
    EXPECT_EQ(cleared.log, Log{});
}

TEST(FrameClockCalls, PausedClockKeepsItsTimeAndItsCalls) {
    FrameClock clock;
    int calls = 0;
    clock.delayCall([&] { ++calls; }, 0.5);
    clock.advanceTime(0.4);
    clock.setPaused(true);
    EXPECT_TRUE(clock.paused());
    // Time passed to a paused clock is dropped, not saved up: elapsed() stays at 0.4, and after
    // resuming it still takes 0.1 to reach the 0.5 of the call.
    clock.advanceTime(10);
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(clock.elapsed(), 0.4);
    clock.setPaused(false);
    clock.advanceTime(0.1);
    EXPECT_EQ(calls, 1);
}

// The app pauses the skeletal-animation clock on its own while the main one goes on.
TEST(FrameClockCalls, ClocksAreIndependent) {
    FrameClock skeletal;
    int mainCalls = 0;
    int skeletalCalls = 0;
    // The main clock is shared by the whole process and this callback refers to a local, so it has
    // to run before the test returns; a delay of 0 makes the single frame below enough.
    FrameClock::main().delayCall([&] { ++mainCalls; }, 0);
    skeletal.delayCall([&] { ++skeletalCalls; }, 0);
    skeletal.setPaused(true);
    FrameClock::main().advanceTime(0.016);
    skeletal.advanceTime(0.016);
    EXPECT_EQ(mainCalls, 1);
    EXPECT_EQ(skeletalCalls, 0);
}

TEST(FrameClockCalls, AFailingCallbackDoesNotStopTheFrame) {
    FrameClock clock;
    Log reported;
    // The handler is global and writes to a local log, so it is taken out again before the test
    // ends.
    pf::core::setUncaughtHandler(
        [&](const pf::core::UncaughtError& error) { reported.push_back(error.message); });
    int after = 0;
    clock.delayCall([] { throw std::runtime_error("broken call"); }, 0);
    clock.tween(nullptr, 0, {.onComplete = [] { throw std::runtime_error("broken tween"); }});
    // Scheduled behind both failing callbacks. It runs in the same frame because each exception
    // goes to the handler instead of leaving advanceTime.
    clock.delayCall([&] { ++after; }, 0);
    clock.advanceTime(0.016);
    pf::core::setUncaughtHandler(nullptr);
    EXPECT_EQ(reported, (Log{"broken call", "broken tween"}));
    EXPECT_EQ(after, 1);
}

TEST(FrameClockCalls, EveryFrameCallGetsTheFramesSeconds) {
    FrameClock clock;
    std::vector<double> seen;
    // The argument is the length of the current frame, not the total: the second call gets 0.033
    // rather than 0.049.
    clock.everyFrame([&](double s) { seen.push_back(s); });
    clock.advanceTime(0.016);
    clock.advanceTime(0.033);
    EXPECT_EQ(seen, (std::vector<double>{0.016, 0.033}));
}

}  // namespace
}  // namespace pf::anim
