/*
 * Checks the handles that tie a listener or timer to whoever registered it. A plain Connection is
 * a copyable reference that does not disconnect when destroyed. A ScopedConnection owns one
 * listener and cuts it on destruction or replacement, and a ConnectionSet does the same for a
 * group that may mix signal listeners and timers. Ownership moves with the object, and handles
 * stay usable after their signal is gone.
 */
#include "platform/core/Connection.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Signal.h"

namespace pf::core {
namespace {

TEST(Connection, DefaultAndMovedFromHandlesReferToNothing) {
    Connection none;
    EXPECT_FALSE(none.connected());
    none.disconnect();

    Signal<> signal;
    Connection c = signal.add([] {});
    Connection moved = std::move(c);
    EXPECT_FALSE(c.connected());  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
    EXPECT_TRUE(moved.connected());
}

TEST(Connection, CopiesReferToTheSameListener) {
    Signal<> signal;
    int calls = 0;
    Connection a = signal.add([&] { ++calls; });
    Connection b = a;
    b.disconnect();
    // The state belongs to the listener, not to the handle, so disconnecting through b is visible
    // through a.
    EXPECT_FALSE(a.connected());
    signal.dispatch();
    EXPECT_EQ(calls, 0);
    a.disconnect();  // twice: harmless
}

TEST(Connection, OutlivesItsSignal) {
    Connection c;
    {
        Signal<int> signal;
        c = signal.add([](int) {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
}

TEST(Connection, OneShotReportsDisconnectedOnceItRan) {
    Signal<> signal;
    Connection c = signal.addOnce([] {});
    signal.dispatch();
    EXPECT_FALSE(c.connected());
}

TEST(ScopedConnection, DisconnectsWhenDestroyedOrReplaced) {
    Signal<> signal;
    int a = 0;
    int b = 0;
    {
        ScopedConnection scoped = signal.add([&] { ++a; });
        signal.dispatch();
        scoped = signal.add([&] { ++b; });  // replaces (and cuts) the first
        signal.dispatch();
    }
    signal.dispatch();
    // The first dispatch reached a, the second reached b, and the third found no listener, so both
    // counts stop at 1.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST(ScopedConnection, MoveTransfersOwnershipAndReleaseKeepsTheListener) {
    Signal<> signal;
    ScopedConnection outer;
    {
        ScopedConnection inner = signal.add([] {});
        // After the move inner is empty, so its destruction at the end of the block must not cut
        // the listener outer now owns.
        outer = std::move(inner);
    }
    EXPECT_TRUE(outer.connected());
    // Release gives up ownership without disconnecting. Otherwise the assignment on the next line
    // would cut the listener, as replacing a scoped connection does.
    Connection kept = outer.release();
    outer = ScopedConnection();
    EXPECT_TRUE(kept.connected());
    EXPECT_EQ(signal.numListeners(), 1u);
}

TEST(ConnectionSet, CutsEverythingItHoldsOnDisconnectAllAndOnDestruction) {
    Signal<> first;
    Signal<int> second;
    int calls = 0;
    {
        ConnectionSet set;
        set += first.add([&] { ++calls; });
        set.add(second.add([&](int) { ++calls; }));
        first.dispatch();
        second.dispatch(1);
        EXPECT_EQ(calls, 2);
        set.disconnectAll();
        first.dispatch();
        EXPECT_EQ(calls, 2);
        set += first.add([&] { ++calls; });  // usable again after disconnectAll
    }
    first.dispatch();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(first.numListeners(), 0u);
}

TEST(ConnectionSet, DoesNotGrowWithConnectionsCutElsewhere) {
    Signal<> signal;
    ConnectionSet set;
    for (int i = 0; i < 1000; ++i) {
        set += signal.addOnce([] {});
        signal.dispatch();
    }
    // One-shot connections are dead as soon as they are dispatched, so a set that kept them would
    // reach 1000 entries. The bound leaves room for dead entries to be dropped in batches instead
    // of at once.
    EXPECT_LT(set.size(), 64u);
}

TEST(ConnectionSet, HoldsConnectionsOfSignalsAlreadyGone) {
    ConnectionSet set;
    {
        Signal<> signal;
        set += signal.add([] {});
    }
    // The signal is already destroyed here, so the connection left in the set must not lead back
    // to it.
    set.disconnectAll();
}

// A component keeps its timers in the same set as its listeners: whatever holds the set last
// cancels them, once, and a moved-from or replaced set cancels nothing it gave away.
TEST(ConnectionSet, CancelsTheTimersItHoldsWhereverTheSetEndsUp) {
    ManualClock clock;
    int fired = 0;
    auto count = [&] { ++fired; };
    auto destination = std::make_unique<ConnectionSet>();
    TimerHandle kept;
    {
        ConnectionSet set;
        set += clock.schedule(10, count);
        // The set stores the timer and also returns its handle, so the owner can cancel this one
        // early while the set still covers it.
        kept = set.keep(clock.schedule(10, count));
        EXPECT_TRUE(kept.pending()) << "keep hands back the handle it took";
        *destination = std::move(set);
    }
    EXPECT_EQ(clock.pendingCount(), 2u) << "the moved-from set cut nothing";

    ConnectionSet replaced;
    replaced += clock.schedule(10, count);
    replaced = std::move(*destination);  // cancels its own timer, takes the two
    EXPECT_EQ(clock.pendingCount(), 2u);

    ConnectionSet cleared;
    cleared += clock.schedule(10, count);
    cleared.disconnectAll();
    cleared += clock.schedule(10, count);  // usable again after disconnectAll
    // Two timers moved in from destination plus the one added after the clear; the timer replaced
    // held before and the first one in cleared are cancelled.
    EXPECT_EQ(clock.pendingCount(), 3u);

    kept.cancel();  // an early cancel by the owner; the set's cut later does nothing to it
    EXPECT_EQ(clock.pendingCount(), 2u);
    clock.advance(5);
    {
        // Destroying moved cancels the remaining timer taken from replaced, five units before it
        // is due. Only the second timer of cleared is left to run.
        ConnectionSet moved = std::move(replaced);
        (void)moved;
    }
    clock.advance(5);
    EXPECT_EQ(fired, 1) << "only the timer of the live set ran";
    EXPECT_EQ(clock.pendingCount(), 0u);

    ConnectionSet afterRun;
    afterRun += clock.schedule(0, count);
    clock.advance(1);
    afterRun.disconnectAll();  // the timer ran already: cutting it is harmless
    EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace pf::core
