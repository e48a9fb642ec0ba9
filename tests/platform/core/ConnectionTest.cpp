#include "platform/core/Connection.h"

#include <gtest/gtest.h>

#include <memory>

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
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST(ScopedConnection, MoveTransfersOwnershipAndReleaseKeepsTheListener) {
    Signal<> signal;
    ScopedConnection outer;
    {
        ScopedConnection inner = signal.add([] {});
        outer = std::move(inner);
    }
    EXPECT_TRUE(outer.connected());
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
    EXPECT_LT(set.size(), 64u);
}

TEST(ConnectionSet, HoldsConnectionsOfSignalsAlreadyGone) {
    ConnectionSet set;
    {
        Signal<> signal;
        set += signal.add([] {});
    }
    set.disconnectAll();
}

}  // namespace
}  // namespace pf::core
