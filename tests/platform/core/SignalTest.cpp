/*
 * Checks listener bookkeeping in Signal by dispatching and comparing what the listeners left
 * behind. The table-driven part gives each case a fresh signal and log, lets its setup register
 * listeners that write to the log, dispatches a set number of times and compares the whole log, so
 * a wrong order, a missing call and an extra call all show. The separate tests after it cover what
 * a log of names cannot: arguments, return values and counts, connections shared through a key,
 * and the lifetime of captured objects, watched through weak pointers.
 */
#include "platform/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pf::core {
namespace {

using Log = std::vector<std::string>;

// One scenario of listener bookkeeping: set-up on a fresh signal, then `dispatches` dispatches;
// the log records every listener call, "|" marking the end of each dispatch.
struct OrderCase {
    // Also becomes the last part of the test name, so it must be unique in the suite and use only
    // characters that GoogleTest accepts there, such as letters and digits.
    const char* name;
    // The listeners registered here run after the setup has returned, so they may hold references
    // to the signal and the log but not to locals of the setup.
    std::function<void(Signal<>& signal, Log& log)> setup;
    int dispatches;
    Log expected;
};

class SignalOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(SignalOrder, CallsListenersInAddedOrderOverASnapshotOfTheList) {
    const OrderCase& c = GetParam();
    Signal<> signal;
    Log log;
    c.setup(signal, log);
    for (int i = 0; i < c.dispatches; ++i) {
        signal.dispatch();
        // Written even when no listener ran, so a dispatch over an empty list still leaves a trace
        // in the log.
        log.push_back("|");
    }
    EXPECT_EQ(log, c.expected);
}

// The listener owns a copy of the name but only refers to the log, so it may outlive this call but
// not the log.
auto record(Log& log, std::string name) {
    return [&log, name] { log.push_back(name); };
}

// Only the addresses matter: they serve as owners in listener keys and the values are never read.
// At namespace scope they stay valid after a setup has returned.
int ownerA = 0;
int ownerB = 0;

INSTANTIATE_TEST_SUITE_P(
    Rules, SignalOrder,
    testing::Values(OrderCase{"AdditionOrder",
                              [](Signal<>& s, Log& log) {
                                  s.add(record(log, "a"));
                                  s.add(record(log, "b"));
                                  s.add(record(log, "c"));
                              },
                              2,
                              {"a", "b", "c", "|", "a", "b", "c", "|"}},
                    OrderCase{"AddedDuringDispatchWaitsForTheNext",
                              [](Signal<>& s, Log& log) {
                                  s.add([&s, &log] {
                                      log.push_back("a");
                                      // The key is what keeps "late" single. The listener runs
                                      // again in the second dispatch and adds again, but the key
                                      // is already taken, so the log shows "late" once there and a
                                      // third dispatch would not call it twice.
                                      s.add(record(log, "late"), ListenerKey(&ownerA, "late"));
                                  });
                                  s.add(record(log, "b"));
                              },
                              2,
                              {"a", "b", "|", "a", "b", "late", "|"}},
                    OrderCase{"RemovedLaterListenerIsSkipped",
                              [](Signal<>& s, Log& log) {
                                  s.add([&s, &log] {
                                      log.push_back("a");
                                      // The listener for "b" has not been reached yet, and being
                                      // present when the dispatch began does not save it: a
                                      // removal takes effect at once. In the second dispatch the
                                      // same call finds nothing to remove.
                                      s.remove(ListenerKey(&ownerB));
                                  });
                                  s.add(record(log, "b"), ListenerKey(&ownerB));
                                  s.add(record(log, "c"));
                              },
                              2,
                              {"a", "c", "|", "a", "c", "|"}},
                    OrderCase{"RemovingAnEarlierListenerKeepsTheRest",
                              [](Signal<>& s, Log& log) {
                                  s.add(record(log, "a"), ListenerKey(&ownerA));
                                  s.add([&s, &log] {
                                      log.push_back("b");
                                      // By now "a" has already run, so the first round still shows
                                      // it. Taking out an earlier entry must not shift the
                                      // position of the running dispatch, or "c" would be skipped.
                                      s.remove(ListenerKey(&ownerA));
                                  });
                                  s.add(record(log, "c"));
                              },
                              2,
                              {"a", "b", "c", "|", "b", "c", "|"}},
                    OrderCase{"DisconnectedThroughItsConnectionDuringDispatch",
                              [](Signal<>& s, Log& log) {
                                  // The first listener needs a connection that exists only after
                                  // the second add. It therefore captures a shared holder that is
                                  // still empty here and is filled below, before any dispatch. In
                                  // the second round it disconnects a listener that is already
                                  // gone, which changes nothing.
                                  auto later = std::make_shared<Connection>();
                                  s.add([later, &log] {
                                      log.push_back("a");
                                      later->disconnect();
                                  });
                                  *later = s.add(record(log, "b"));
                              },
                              2,
                              {"a", "|", "a", "|"}},
                    OrderCase{"AddOnceRunsOnlyAtTheFirstDispatch",
                              [](Signal<>& s, Log& log) {
                                  s.addOnce(record(log, "once"));
                                  s.add(record(log, "always"));
                              },
                              2,
                              {"once", "always", "|", "always", "|"}},
                    OrderCase{"SameKeyTwiceIsAddedOnce",
                              [](Signal<>& s, Log& log) {
                                  // The owner and the tag together form the key, so the next two
                                  // calls are dropped as duplicates while "otherTag", with the
                                  // same owner, is accepted.
                                  s.add(record(log, "first"), ListenerKey(&ownerA, "onSpin"));
                                  s.add(record(log, "second"), ListenerKey(&ownerA, "onSpin"));
                                  // A one-shot add under a taken key does not turn the existing
                                  // listener into a one-shot: "first" still runs in the second
                                  // dispatch.
                                  s.addOnce(record(log, "third"), ListenerKey(&ownerA, "onSpin"));
                                  s.add(record(log, "otherTag"), ListenerKey(&ownerA, "onStop"));
                              },
                              2,
                              {"first", "otherTag", "|", "first", "otherTag", "|"}},
                    OrderCase{"ListenersWithoutKeyAreAllAdded",
                              [](Signal<>& s, Log& log) {
                                  // Without a key there is nothing to compare, so both listeners
                                  // stay although they do the same.
                                  s.add(record(log, "x"));
                                  s.add(record(log, "x"));
                              },
                              1,
                              {"x", "x", "|"}},
                    OrderCase{"OneShotIsRemovedBeforeItRunsSoANestedDispatchSkipsIt",
                              [](Signal<>& s, Log& log) {
                                  s.addOnce([&s, &log] {
                                      log.push_back("once");
                                      // The one-shot listener is already off the list here, so the
                                      // nested dispatch calls only "a". If it were removed after
                                      // its call instead, it would dispatch to itself again
                                      // without end.
                                      s.dispatch();
                                      log.push_back("/nested");
                                  });
                                  s.add(record(log, "a"));
                              },
                              2,
                              {"once", "a", "/nested", "a", "|", "a", "|"}},
                    OrderCase{"NestedDispatchRunsTheFullListInside",
                              [](Signal<>& s, Log& log) {
                                  // Shared by both listeners and owned by them, since the locals
                                  // of the setup are gone when they run.
                                  auto depth = std::make_shared<int>(0);
                                  s.add([&s, &log, depth] {
                                      log.push_back("a" + std::to_string(*depth));
                                      // Lets only the outer call nest, which ends the recursion at
                                      // depth 1.
                                      if (*depth == 0) {
                                          ++*depth;
                                          // Runs the whole list, giving "a1" and "b1", before the
                                          // outer dispatch goes on. The depth is set back
                                          // afterwards, so the outer call of the second listener
                                          // logs "b0".
                                          s.dispatch();
                                          --*depth;
                                      }
                                  });
                                  s.add([&log, depth] { log.push_back("b" + std::to_string(*depth)); });
                              },
                              1,
                              {"a0", "a1", "b1", "b0", "|"}},
                    OrderCase{"RemoveAllDuringDispatchSkipsTheRest",
                              [](Signal<>& s, Log& log) {
                                  s.add([&s, &log] {
                                      log.push_back("a");
                                      // Empties the list for good: the second dispatch calls
                                      // nobody and leaves only its mark.
                                      s.removeAll();
                                  });
                                  s.add(record(log, "b"));
                              },
                              2,
                              {"a", "|", "|"}},
                    OrderCase{"KeyRemovedAndAddedAgainDuringDispatchWaitsForTheNext",
                              [](Signal<>& s, Log& log) {
                                  auto first = std::make_shared<bool>(true);
                                  s.add([&s, &log, first] {
                                      log.push_back("a");
                                      // The exchange yields true just once, so the swap of "b1"
                                      // for "b2" happens in the first dispatch only. Without it
                                      // each dispatch would remove "b2" and add it anew, and it
                                      // would wait for the next one forever.
                                      if (std::exchange(*first, false) && s.remove(ListenerKey(&ownerB))) {
                                          // The old place is not taken over. The new listener goes
                                          // to the end and counts as added during this dispatch,
                                          // so the first round calls neither "b1" nor "b2", and
                                          // the second calls "b2" after "c".
                                          s.add(record(log, "b2"), ListenerKey(&ownerB));
                                      }
                                  });
                                  s.add(record(log, "b1"), ListenerKey(&ownerB));
                                  s.add(record(log, "c"));
                              },
                              2,
                              {"a", "c", "|", "a", "c", "b2", "|"}},
                    OrderCase{"ManyRemovalsKeepTheOrderOfTheRest",
                              [](Signal<>& s, Log& log) {
                                  // Static, so that the addresses used as keys stay valid after
                                  // the setup has returned.
                                  static int owners[100];
                                  for (int i = 0; i < 100; ++i) {
                                      s.add(record(log, std::to_string(i)), ListenerKey(&owners[i]));
                                  }
                                  for (int i = 0; i < 100; ++i) {
                                      // Keeps 3, 13, 23 and so on up to 93: ninety of the hundred
                                      // listeners go, and the ten left must keep their order.
                                      if (i % 10 != 3) s.remove(ListenerKey(&owners[i]));
                                  }
                                  // Must land behind the survivors, not in a place freed by a
                                  // removal.
                                  s.add(record(log, "last"));
                              },
                              1,
                              {"3", "13", "23", "33", "43", "53", "63", "73", "83", "93", "last", "|"}},
                    OrderCase{"ReAddedAfterRemovalGoesToTheEnd",
                              [](Signal<>& s, Log& log) {
                                  s.add(record(log, "a"), ListenerKey(&ownerA));
                                  s.add(record(log, "b"));
                                  // Frees the key, so the next add is taken as a new listener and
                                  // not dropped as a duplicate.
                                  s.remove(ListenerKey(&ownerA));
                                  s.add(record(log, "a"), ListenerKey(&ownerA));
                              },
                              1,
                              {"b", "a", "|"}}),
    [](const testing::TestParamInfo<OrderCase>& param) { return std::string(param.param.name); });

TEST(Signal, PassesArgumentsToEveryListenerInOrder) {
    Signal<const std::string&, int> signal;
    std::vector<std::string> seen;
    signal.add([&](const std::string& text, int n) { seen.push_back(text + std::to_string(n)); });
    signal.add([&](const std::string& text, int n) { seen.push_back(text + std::to_string(n * 2)); });
    // The literal becomes a temporary string that lives until the dispatch returns, long enough
    // for the listeners, which build their own strings from it. The number gives 21 for the first
    // and 42 for the second.
    signal.dispatch("win", 21);
    EXPECT_EQ(seen, (std::vector<std::string>{"win21", "win42"}));
}

TEST(Signal, ReferenceArgumentReachesListenersAsTheSameObject) {
    Signal<std::vector<int>&> signal;
    signal.add([](std::vector<int>& v) { v.push_back(1); });
    // Appends 2 only if it sees the element pushed by the listener before it, as the size is then
    // 1. Had the listeners been given copies, the caller's vector would stay empty.
    signal.add([](std::vector<int>& v) { v.push_back(static_cast<int>(v.size()) + 1); });
    std::vector<int> values;
    signal.dispatch(values);
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
}

TEST(Signal, RemoveTellsWhetherSomethingWasRemovedAndCountsFollow) {
    Signal<> signal;
    int owner = 0;
    EXPECT_FALSE(signal.remove(ListenerKey(&owner)));  // never added: harmless
    signal.add([] {}, ListenerKey(&owner));
    signal.add([] {});
    EXPECT_EQ(signal.numListeners(), 2u);
    EXPECT_FALSE(signal.remove(ListenerKey()));  // an empty key matches nothing
    EXPECT_TRUE(signal.remove(ListenerKey(&owner)));
    EXPECT_FALSE(signal.remove(ListenerKey(&owner)));
    EXPECT_EQ(signal.numListeners(), 1u);
    // Counts as a listener while it waits, making two, and is gone after the dispatch, which
    // leaves the one without a key.
    signal.addOnce([] {});
    signal.dispatch();
    EXPECT_EQ(signal.numListeners(), 1u);
    signal.removeAll();
    EXPECT_EQ(signal.numListeners(), 0u);
    signal.dispatch();  // with no listener: nothing happens
}

TEST(Signal, SameKeyReturnsTheConnectionOfTheListenerAlreadyThere) {
    Signal<> signal;
    int owner = 0;
    int calls = 0;
    Connection first = signal.add([&] { ++calls; }, ListenerKey(&owner));
    // The key is taken, so this lambda is not registered and the returned connection refers to the
    // first listener. Disconnecting it therefore ends the first one, and no listener is left to
    // raise the count.
    Connection second = signal.add([&] { calls += 100; }, ListenerKey(&owner));
    second.disconnect();
    EXPECT_FALSE(first.connected());
    signal.dispatch();
    EXPECT_EQ(calls, 0);
}

// The usual case of a listener that destroys the object owning the signal (a dialog closed by
// its own button): the rest of that dispatch is skipped and nothing touches freed memory.
TEST(Signal, ListenerMayDestroyTheSignalDuringDispatch) {
    auto signal = std::make_unique<Signal<>>();
    int later = 0;
    // The pointer is captured by reference so that the listener can destroy the signal while its
    // own call is still running.
    signal->add([&signal] { signal.reset(); });
    Connection second = signal->add([&later] { ++later; });
    signal->dispatch();
    EXPECT_EQ(later, 0);
    // The connection outlives its signal and must report that as not connected.
    EXPECT_FALSE(second.connected());
}

// A listener removed while a dispatch runs (itself included) is let go when the dispatch is over,
// also when a listener threw out of it.
TEST(Signal, ListenerRemovedDuringDispatchIsReleasedAfterIt) {
    Signal<> signal;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    // After the reset below this closure is the only owner of the token. It has already been taken
    // off the list when it runs, yet its captures must last until the call is over.
    signal.addOnce([token, &watch] { EXPECT_FALSE(watch.expired()); });
    token.reset();
    // Leaves the dispatch by an exception, so the one-shot listener before it has to be released
    // on that path too.
    signal.add([] { throw std::runtime_error("listener failed"); });
    EXPECT_THROW(signal.dispatch(), std::runtime_error);
    EXPECT_TRUE(watch.expired());

    auto again = std::make_shared<int>(0);
    watch = again;
    Connection c = signal.add([again] {});
    again.reset();
    // No dispatch is running now, so the release must happen at once. The dispatch that ended in
    // an exception must not have left the signal in a state that delays it.
    c.disconnect();
    EXPECT_TRUE(watch.expired());
    // The listener that throws is still registered; failing does not remove it.
    EXPECT_EQ(signal.numListeners(), 1u);
}

TEST(Signal, ListenerCapturesAreReleasedWhenItIsRemoved) {
    Signal<> signal;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    Connection c = signal.add([token] {});
    // From here the listener alone owns the token, so the weak pointer expires exactly when the
    // captures are destroyed.
    token.reset();
    EXPECT_FALSE(watch.expired());
    c.disconnect();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace pf::core
