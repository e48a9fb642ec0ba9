/*
 * Exercises timer scheduling on a manually advanced clock, then the replaceable runtime clock and
 * the system clock. Callbacks append their name and the time they see to a log, so one comparison
 * checks order and due time together. Time moves only through advance, while fireDue runs what is
 * due without moving it. Cancellation, failing callbacks and handles that outlast their clock are
 * covered too.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/CallbackGuard.h"

namespace pf::core {
namespace {

using Log = std::vector<std::string>;

class ManualClockTest : public testing::Test {
protected:
    // The time is read when the returned callback runs, not when it is made, so the log shows what
    // nowMs reports during the call.
    auto note(std::string name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(clock.nowMs())); };
    }

    ManualClock clock{1000};
    Log log;
};

TEST_F(ManualClockTest, FiresInDueOrderWithTiesInSchedulingOrderEachAtItsDueTime) {
    clock.schedule(30, note("c"));
    clock.schedule(10, note("a1"));
    clock.schedule(20, note("b"));
    clock.schedule(10, note("a2"));
    clock.schedule(-5, note("negative"));  // counts as due now
    // The target is 1025. The clock steps through 1000, 1010 and 1020 on the way, so callbacks see
    // their own due time and not the target; c, due at 1030, stays pending.
    clock.advance(25);
    EXPECT_EQ(log, (Log{"negative@1000", "a1@1010", "a2@1010", "b@1020"}));
    EXPECT_EQ(clock.nowMs(), 1025);
    clock.advance(5);
    EXPECT_EQ(log.back(), "c@1030");
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(ManualClockTest, CallsScheduledByACallbackRunInTheSameAdvanceWhenDue) {
    clock.schedule(10, [this] {
        note("outer")();
        clock.schedule(0, note("now"));
        clock.schedule(5, note("soon"));
        clock.schedule(500, note("later"));
    });
    clock.schedule(12, note("other"));
    // At 1010 outer adds calls due at 1010, 1015 and 1510. The first two fall within the target of
    // 1100 and are merged by due time with other at 1012; the last one stays pending.
    clock.advance(100);
    EXPECT_EQ(log, (Log{"outer@1010", "now@1010", "other@1012", "soon@1015"}));
    EXPECT_EQ(clock.pendingCount(), 1u);
}

TEST_F(ManualClockTest, FireDueRunsOnlyWhatIsDueAtTheCurrentTime) {
    clock.schedule(0, [this] {
        note("first")();
        clock.schedule(0, note("chained"));
        clock.schedule(1, note("notYet"));
    });
    clock.fireDue();
    EXPECT_EQ(log, (Log{"first@1000", "chained@1000"}));
    // The chained call with delay 0 ran in the same pass, but the one with delay 1 waits, because
    // fireDue leaves the time at 1000.
    EXPECT_EQ(clock.nextDueMs(), std::optional<int64_t>(1001));
}

TEST_F(ManualClockTest, CancelledCallsNeverRunAndHandlesReportIt) {
    TimerHandle a = clock.schedule(10, note("a"));
    TimerHandle b = clock.schedule(20, note("b"));
    // This runs at 1005, before b's due time of 1020, so b is removed while advance is still
    // working through the queue.
    clock.schedule(5, [&] { b.cancel(); });  // one call cancels another that is due later
    EXPECT_TRUE(a.pending());
    a.cancel();
    // Cancelling a second time must have no effect.
    a.cancel();
    EXPECT_FALSE(a.pending());
    clock.advance(50);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(b.pending());
    EXPECT_EQ(clock.pendingCount(), 0u);
    EXPECT_EQ(clock.nextDueMs(), std::nullopt);
}

TEST_F(ManualClockTest, ManyCancelledCallsDoNotPileUp) {
    std::vector<TimerHandle> handles;
    for (int i = 0; i < 1000; ++i) {
        handles.push_back(clock.schedule(100 + i, note("x")));
    }
    for (auto& h : handles) {
        h.cancel();
    }
    EXPECT_EQ(clock.pendingCount(), 0u);
    clock.schedule(1, note("kept"));
    clock.advance(2000);
    EXPECT_EQ(log, (Log{"kept@1001"}));
}

TEST_F(ManualClockTest, OneFailingCallDoesNotStopTheOthers) {
    Log reported;
    setUncaughtHandler([&](const pf::core::UncaughtError& error) { reported.push_back(error.message); });
    clock.schedule(1, [] { throw std::runtime_error("boom"); });
    clock.schedule(1, note("after"));
    clock.advance(1);
    // The handler refers to the local vector and this fixture does not clear it, so it has to be
    // removed before the test returns.
    setUncaughtHandler(nullptr);
    EXPECT_EQ(reported, (Log{"boom"}));
    EXPECT_EQ(log, (Log{"after@1001"}));
}

TEST_F(ManualClockTest, WallTimeMovesWithTheClockUntilSet) {
    const int64_t wall = clock.wallMs();
    clock.advance(250);
    EXPECT_EQ(clock.wallMs(), wall + 250);
    clock.setWallMs(5'000);
    clock.advance(10);
    EXPECT_EQ(clock.wallMs(), 5'010);
    // Setting the wall time leaves the monotonic time alone: 1000 + 250 + 10 = 1260.
    EXPECT_EQ(clock.nowMs(), 1260);
}

TEST(Clock, HandleOutlivesItsClock) {
    TimerHandle handle;
    {
        ManualClock clock;
        handle = clock.schedule(10, [] {});
        EXPECT_TRUE(handle.pending());
    }
    EXPECT_FALSE(handle.pending());
    handle.cancel();
}

TEST(Clock, RuntimeClockIsReplaceableAndRestored) {
    auto manual = std::make_shared<ManualClock>(42);
    Clock::setRuntime(manual);
    EXPECT_EQ(&Clock::runtime(), manual.get());
    EXPECT_EQ(Clock::runtime().nowMs(), 42);
    // Null drops the replacement and brings back a system clock, so later users of the runtime
    // clock do not see the manual one.
    Clock::setRuntime(nullptr);
    EXPECT_NE(&Clock::runtime(), manual.get());
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::runtime()), nullptr);
}

TEST(SystemClock, IsMonotonicAndWallTimeIsNearTheEpochNow) {
    SystemClock clock;
    const int64_t a = clock.nowMs();
    const int64_t b = clock.nowMs();
    EXPECT_LE(a, b);
    EXPECT_GT(clock.wallMs(), 1'600'000'000'000);  // after 2020
}

}  // namespace
}  // namespace pf::core
