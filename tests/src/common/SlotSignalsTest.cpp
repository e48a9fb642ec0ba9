/*
 * Checks the static signals that tie the game's parts together, in two ways. The compile-time part
 * pins the exact argument lists of selected signals, so a changed signature stops the build before
 * a test runs. The run-time part covers dispatching: call order, changes to the list during a
 * dispatch, keyed and one-shot listeners, and default values for arguments left out. Signals are
 * shared by the whole process, so listeners that capture test locals must be gone before another
 * test dispatches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Signals.h"
#include "common/SlotSignals.h"
#include "tests/support/ProcessState.h"

namespace velloran {
namespace {

// The argument list a hub signal hands its listeners.
template <class Signal>
using ListenerOf = typename std::remove_cvref_t<Signal>::Listener;

// A representative set of the bus, pinned to what their senders pass.
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::spinButtonPressed)>, std::function<void()>>);
// The comparison is exact: a string by value instead of by const reference, or an int32_t in place
// of a double, already fails it.
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::gameResult)>,
                             std::function<void(const std::string&, double, double)>>);
// The last argument is optional, so a sender can state that there is no gift id instead of passing
// an empty text.
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::freeSpin)>,
                             std::function<void(const std::string&, double, double, int32_t, int32_t,
                                                const std::optional<std::string>&)>>);
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::updateBalance)>,
                             std::function<void(double, const std::string&)>>);
static_assert(
    std::is_same_v<ListenerOf<decltype(SlotSignals::scheduleNotification)>,
                   std::function<void(const std::string&, double, const std::string&, int32_t, int32_t)>>);
// Five doubles in a row convert into one another silently. This pins their number and type but not
// their order, so reordering them needs a look at every sender.
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::updateNextLevelBonus)>,
                             std::function<void(int32_t, double, double, double, double, double)>>);
// The first argument can carry nothing but nullptr; only the flag holds information.
static_assert(
    std::is_same_v<ListenerOf<decltype(SlotSignals::keepAlive)>, std::function<void(std::nullptr_t, bool)>>);
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::showMessage)>,
                             std::function<void(const std::string&, bool, double)>>);
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::sendToLoggly)>,
                             std::function<void(const std::string&, const pf::json::Value&)>>);
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::preloadProgress)>,
                             std::function<void(std::shared_ptr<GameData>, double)>>);
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::updateTournamentTime)>,
                             std::function<void(std::shared_ptr<TickEvent>, bool)>>);
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::enableBetLevels)>,
                             std::function<void(const std::vector<double>&)>>);
static_assert(
    std::is_same_v<ListenerOf<decltype(SlotSignals::showPickingGame)>,
                   std::function<void(double, const std::vector<double>&, const pf::json::Value&, double)>>);
static_assert(std::is_same_v<ListenerOf<decltype(SlotSignals::rated)>, std::function<void(int32_t)>>);
// Hub signals are plain signals to whoever takes one.
static_assert(std::is_base_of_v<pf::core::Signal<const std::string&>, decltype(SlotSignals::switchGame)>);

// Adds nothing to its base; it gives these tests their own suite name.
class SlotSignalsTest : public test::ProcessStateTest {
protected:
};

// The first listener changes the list while it is being walked. A newcomer waits for the next
// dispatch, but a removal counts at once, so "third" is skipped although it was on the list at the
// start.
TEST_F(SlotSignalsTest, ListenersRunInAddOrderOverTheListAsItWasWhenTheDispatchBegan) {
    std::vector<std::string> calls;
    // Only the address matters: together with a name it forms the key under which a listener can
    // be found again.
    const int owner = 0;
    SlotSignals::spin.add([&] {
        calls.push_back("first");
        // Added during the dispatch: not called by it.
        SlotSignals::spin.add([&] { calls.push_back("late"); });
        // Removed during the dispatch before its turn: skipped.
        SlotSignals::spin.remove({&owner, "third"});
    });
    SlotSignals::spin.add([&] { calls.push_back("second"); });
    SlotSignals::spin.add([&] { calls.push_back("third"); }, {&owner, "third"});

    SlotSignals::spin.dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    // Clears "first", "second" and also "late", which the dispatch had left on the list for next
    // time.
    SlotSignals::spin.removeAll();
    SlotSignals::spin.add([&] { calls.push_back("again"); });
    SlotSignals::spin.dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
}

TEST_F(SlotSignalsTest, KeyedListenerIsHeldOnceAndRemovingAnUnknownKeyIsHarmless) {
    int calls = 0;
    int others = 0;
    const int owner = 0;
    // Both adds use the same key, so one listener is held and one dispatch counts once. With the
    // unkeyed listener that makes two in all.
    SlotSignals::reload.add([&] { ++calls; }, {&owner});
    SlotSignals::reload.add([&] { ++calls; }, {&owner});
    SlotSignals::reload.add([&] { ++others; });
    // Has the same value as owner but another address, so it is a different key. Removing it
    // returns false and leaves the list alone.
    const int stranger = 0;
    EXPECT_FALSE(SlotSignals::reload.remove({&stranger}));

    SlotSignals::reload.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(SlotSignals::reload.numListeners(), 2u);
}

// The listener is taken off before it is called. If that happened afterwards, the nested dispatch
// would call it again and recurse without end; instead 99 reaches nobody and the list stays at 3,
// 500.
TEST_F(SlotSignalsTest, AddOnceRunsAtTheFirstDispatchOnlyEvenWhenItDispatchesAgain) {
    std::vector<double> seen;
    SlotSignals::levelUp.addOnce([&](double level, double bonus) {
        seen.push_back(level);
        seen.push_back(bonus);
        SlotSignals::levelUp.dispatch(99, 0);  // nested: the one-shot is gone already
    });
    SlotSignals::levelUp.dispatch(3, 500);
    SlotSignals::levelUp.dispatch(4, 700);
    EXPECT_EQ(seen, (std::vector<double>{3, 500}));
}

// Trailing arguments can be left out from the right: keep falls back to false and hideAfter to -1.
// The listener still receives all three.
TEST_F(SlotSignalsTest, LeftOutTrailingArgumentsArriveAsTheirDefaults) {
    struct Message {
        std::string text;
        bool keep;
        double hideAfter;
    };
    std::vector<Message> messages;
    SlotSignals::showMessage.add([&](const std::string& text, bool keep, double hideAfter) {
        messages.push_back({text, keep, hideAfter});
    });

    SlotSignals::showMessage.dispatch("RESPIN");
    SlotSignals::showMessage.dispatch("BIG", true);
    SlotSignals::showMessage.dispatch("WIN", true, 2.5);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "RESPIN");
    EXPECT_FALSE(messages[0].keep);
    EXPECT_EQ(messages[0].hideAfter, -1);
    EXPECT_TRUE(messages[1].keep);
    EXPECT_EQ(messages[1].hideAfter, -1);
    EXPECT_EQ(messages[2].hideAfter, 2.5);

    // Empty until the listener runs, so the comparison with false also fails when the signal never
    // arrived.
    std::optional<bool> inForeground;
    SlotSignals::getReward.add([&](const std::string&, bool foreground) { inForeground = foreground; });
    SlotSignals::getReward.dispatch("gift-1");
    EXPECT_EQ(inForeground, false);

    std::optional<bool> toNext;
    SlotSignals::updateTournamentTime.add([&](std::shared_ptr<TickEvent>, bool next) { toNext = next; });
    // The event pointer is null here, so listeners of this signal cannot count on having one.
    SlotSignals::updateTournamentTime.dispatch(nullptr);
    EXPECT_EQ(toNext, false);
}

TEST_F(SlotSignalsTest, ArgumentsReachListenersAsSent) {
    bool forced = false;
    SlotSignals::keepAlive.add([&](std::nullptr_t, bool force) { forced = force; });
    SlotSignals::keepAlive.dispatch(nullptr, true);
    EXPECT_TRUE(forced);

    // Starts with a text, so ending as nullopt proves that the empty value was delivered and not
    // merely left over.
    std::optional<std::string> giftId = "unset";
    SlotSignals::freeSpin.add([&](const std::string&, double, double, int32_t, int32_t,
                                  const std::optional<std::string>& id) { giftId = id; });
    SlotSignals::freeSpin.dispatch("noblehues", 2, 100, 1, 1, std::nullopt);
    EXPECT_EQ(giftId, std::nullopt);

    pf::json::Value logged;
    SlotSignals::sendToLoggly.add([&](const std::string&, const pf::json::Value& data) { logged = data; });
    // The nested braces build a JSON object with the single key "bet".
    SlotSignals::sendToLoggly.dispatch("spin", {{"bet", 100}});
    EXPECT_EQ(logged["bet"], 100);
}

TEST_F(SlotSignalsTest, DispatchWithoutListenersAndResetClearEveryHub) {
    // A dispatch that nobody listens to must simply return.
    SlotSignals::partlyLoaded.dispatch(0.67);
    SlotSignals::setTopBarBalance.dispatch(10);

    int calls = 0;
    SlotSignals::postSpin.add([&] { ++calls; });
    SlotSignals::dialogFactoryRecreatedTextures.add([&] { ++calls; });
    Signals::closeMessagePopup.add([&] { ++calls; });
    Signals::disposeGameIcons.add([&] { ++calls; });
    // The two hubs are reset separately; clearing one does not stand in for the other, so
    // listeners were added to both.
    SlotSignals::resetForTests();
    Signals::resetForTests();

    SlotSignals::postSpin.dispatch();
    SlotSignals::dialogFactoryRecreatedTextures.dispatch();
    Signals::closeMessagePopup.dispatch();
    Signals::disposeGameIcons.dispatch();
    EXPECT_EQ(calls, 0);
    // Adding or removing a hub signal changes this number, and the test has to be changed along
    // with it.
    EXPECT_EQ(SlotSignals::signalCount(), 168u);
}

}  // namespace
}  // namespace velloran
