/*
 * Checks Timer on a clock that moves only when told, so the times are exact and nothing waits. The
 * table-driven part starts a timer at 0 ms, walks through steps that advance the clock and act on
 * the timer, then compares the logged ticks and completions and the final running state. Ticks
 * fire from inside the advance, so a step acts after everything due up to its time has happened.
 * The separate tests cover the order between timers, listeners that change or destroy their timer,
 * cleanup on destruction and the default clock.
 */
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf::core {
namespace {

using Log = std::vector<std::string>;

// A timer script on a manual clock: the timer is made and started at 0 ms, then each step
// advances the clock to an absolute time and optionally acts on the timer there. The log holds
// "tick<count>@ms" and "complete@ms".
struct Step {
    // Must not decrease from one step to the next, because the difference to the current time is
    // what the clock is advanced by.
    int64_t atMs;
    // May be empty, in which case the step only lets time pass.
    std::function<void(Timer&)> action;
};

struct TimerCase {
    const char* name;
    int64_t delay;
    // With 0 the timer ticks until it is stopped and never completes.
    int repeatCount;
    std::vector<Step> steps;
    Log expected;
    bool runningAtEnd;
};

class TimerScript : public testing::TestWithParam<TimerCase> {};

TEST_P(TimerScript, TicksAsScripted) {
    const TimerCase& c = GetParam();
    // Declared before the timer and so destroyed after it, which matters for the cases that end
    // with the timer still running.
    ManualClock clock(0);
    Timer timer(c.delay, c.repeatCount, clock);
    Log log;
    timer.onTimer.add([&] {
        // The count already includes the tick being reported, so the first one logs 1. The clock
        // shows the time the tick was due, not the target of the advance: one step to 1000 ms logs
        // 100, 200 and 300.
        log.push_back("tick" + std::to_string(timer.currentCount()) + "@" + std::to_string(clock.nowMs()));
    });
    timer.onTimerComplete.add([&] { log.push_back("complete@" + std::to_string(clock.nowMs())); });
    timer.start();
    for (const Step& step : c.steps) {
        // Turns the absolute time into a distance: a step at 400 after one at 250 advances by 150.
        clock.advance(step.atMs - clock.nowMs());
        if (step.action) {
            step.action(timer);
        }
    }
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(timer.running(), c.runningAtEnd);
}

// Some times traced: a delay of 300 set at 150 ms drops the tick due at 200 and counts from then,
// giving 450 and 750. Stopping at 250 and starting at 400 begins a full interval, so the next tick
// comes at 500 and not after the 50 ms that were left. Lowering the repeat count to 2 after two
// ticks stops the timer without a complete event, while raising it from 2 to 3 moves completion
// from 200 to 300.
INSTANTIATE_TEST_SUITE_P(
    Classic, TimerScript,
    testing::Values(TimerCase{"RepeatCountThenComplete",
                              100,
                              3,
                              {{1000, nullptr}},
                              {"tick1@100", "tick2@200", "tick3@300", "complete@300"},
                              false},
                    TimerCase{"EndlessUntilStopped",
                              250,
                              0,
                              {{1000, [](Timer& timer) { timer.stop(); }}, {2000, nullptr}},
                              {"tick1@250", "tick2@500", "tick3@750", "tick4@1000"},
                              false},
                    TimerCase{"DelayChangedWhileRunningRestartsTheIntervalFromNow",
                              100,
                              0,
                              {{150, [](Timer& timer) { timer.setDelay(300); }}, {800, nullptr}},
                              {"tick1@100", "tick2@450", "tick3@750"},
                              true},
                    TimerCase{"StopKeepsTheCountAndStartBeginsAFullInterval",
                              100,
                              4,
                              {{250, [](Timer& timer) { timer.stop(); }},
                               {400, [](Timer& timer) { timer.start(); }},
                               {1000, nullptr}},
                              {"tick1@100", "tick2@200", "tick3@500", "tick4@600", "complete@600"},
                              false},
                    TimerCase{"ResetSetsTheCountBack",
                              100,
                              2,
                              {{150, [](Timer& timer) { timer.reset(); }},
                               {170, [](Timer& timer) { timer.start(); }},
                               {1000, nullptr}},
                              {"tick1@100", "tick1@270", "tick2@370", "complete@370"},
                              false},
                    TimerCase{"StartAfterCompleteStartsOver",
                              100,
                              1,
                              {{150, [](Timer& timer) { timer.start(); }}, {400, nullptr}},
                              {"tick1@100", "complete@100", "tick1@250", "complete@250"},
                              false},
                    TimerCase{"RepeatCountLoweredToTheCountStopsWithoutComplete",
                              100,
                              10,
                              {{250, [](Timer& timer) { timer.setRepeatCount(2); }}, {1000, nullptr}},
                              {"tick1@100", "tick2@200"},
                              false},
                    TimerCase{"RepeatCountRaisedWhileRunningExtendsIt",
                              100,
                              2,
                              {{150, [](Timer& timer) { timer.setRepeatCount(3); }}, {1000, nullptr}},
                              {"tick1@100", "tick2@200", "tick3@300", "complete@300"},
                              false},
                    TimerCase{"StartWhileRunningChangesNothing",
                              100,
                              0,
                              {{50, [](Timer& timer) { timer.start(); }}, {210, nullptr}},
                              {"tick1@100", "tick2@200"},
                              true},
                    TimerCase{"DelayBelowOneCountsAsOne",
                              0,
                              3,
                              {{10, nullptr}},
                              {"tick1@1", "tick2@2", "tick3@3", "complete@3"},
                              false}),
    [](const testing::TestParamInfo<TimerCase>& param) { return std::string(param.param.name); });

TEST(Timer, TimersDueAtTheSameTimeTickInTheOrderTheyWereStarted) {
    ManualClock clock;
    Timer a(100, 0, clock);
    Timer b(100, 0, clock);
    Log log;
    a.onTimer.add([&] { log.push_back("a"); });
    b.onTimer.add([&] { log.push_back("b"); });
    // Started in the reverse order of construction, so the log shows that the start decides. Both
    // are due at 100 and again at 200, and the order must hold in the second round too.
    b.start();
    a.start();
    clock.advance(200);
    EXPECT_EQ(log, (Log{"b", "a", "b", "a"}));
}

TEST(Timer, ListenerMayStopOrResetTheTimerOnItsTick) {
    ManualClock clock;
    Timer timer(100, 0, clock);
    int ticks = 0;
    timer.onTimer.add([&] {
        if (++ticks == 2) {
            // Happens at 200 ms, inside an advance that goes on to 1000. The timer must not
            // schedule itself again after the listener returns, nor write its old count back,
            // which is why the count is checked to be 0.
            timer.reset();
        }
    });
    timer.start();
    clock.advance(1000);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.currentCount(), 0);
    EXPECT_FALSE(timer.running());
}

TEST(Timer, ListenerMayDestroyTheTimerOnItsLastTick) {
    ManualClock clock;
    // With a repeat count of 1 the first tick is also the last, so the complete event would follow
    // directly after the listener below.
    auto timer = std::make_unique<Timer>(100, 1, clock);
    int completes = 0;
    // This resets the pointer, not the timer: the timer is destroyed together with the signal that
    // is being dispatched. Once the listener returns, no member may be used any more, and the
    // complete event is not sent.
    timer->onTimer.add([&] { timer.reset(); });
    timer->onTimerComplete.add([&] { ++completes; });
    timer->start();
    clock.advance(500);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(completes, 0);
}

TEST(Timer, DestroyedTimerLeavesNothingScheduled) {
    ManualClock clock;
    {
        Timer timer(100, 0, clock);
        timer.start();
        EXPECT_EQ(clock.pendingCount(), 1u);
    }
    // The destructor has to withdraw the pending callback; otherwise the advance below would call
    // into a timer that no longer exists.
    EXPECT_EQ(clock.pendingCount(), 0u);
    clock.advance(1000);
}

// The inactivity rule: restarting a one-shot timer always gives the full delay again.
TEST(Timer, OneShotRestartedByResetAndStartWaitsTheFullDelay) {
    ManualClock clock;
    Timer inactivity(900'000, 1, clock);
    int expiries = 0;
    inactivity.onTimerComplete.add([&] { ++expiries; });
    inactivity.start();
    clock.advance(600'000);
    // Needed before the start, because starting a timer that is running changes nothing.
    inactivity.reset();
    inactivity.start();
    // The restart at 600,000 ms moves the expiry from 900,000 to 1,500,000 ms. This advance stops
    // at 1,499,999, one short of it, and passes the old expiry without an event.
    clock.advance(899'999);
    EXPECT_EQ(expiries, 0);
    clock.advance(1);
    EXPECT_EQ(expiries, 1);
}

TEST(Timer, UsesTheRuntimeClockByDefault) {
    auto manual = std::make_shared<ManualClock>();
    // Installed before the timer is made, as the timer below is given no clock of its own.
    Clock::setRuntime(manual);
    int ticks = 0;
    {
        Timer timer(1000);
        timer.onTimer.add([&] { ++ticks; });
        timer.start();
        manual->advance(3000);
    }
    // The clock setting is shared by the whole process, so it is put back for the tests that
    // follow. The timer is already gone by now, as its scope ends above.
    Clock::setRuntime(nullptr);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace pf::core
