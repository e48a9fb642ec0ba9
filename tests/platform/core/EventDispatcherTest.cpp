/*
 * Checks dispatch by event type: listeners registered under a type string are called in the order
 * they were added when an event of that type is sent. Events are passed by reference, so a
 * subclass arrives with its payload intact. A listener can be removed through its Connection, by
 * type and key, or together with the rest of its type, even while that type is being dispatched.
 */
#include "platform/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf::core {
namespace {

// Derived event that fixes its type string to "progress", so the listener's type and the payload
// class go together.
struct ProgressEvent : Event {
    ProgressEvent(double loaded, double total) : Event("progress"), bytesLoaded(loaded), bytesTotal(total) {}
    double bytesLoaded;
    double bytesTotal;
};

TEST(EventDispatcher, CallsTheListenersOfTheEventsTypeOnly) {
    EventDispatcher dispatcher;
    std::vector<std::string> seen;
    dispatcher.addEventListener("complete", [&](Event& e) { seen.push_back("a:" + e.type); });
    dispatcher.addEventListener("ioError", [&](Event& e) { seen.push_back("b:" + e.type); });
    dispatcher.addEventListener("complete", [&](Event& e) {
        seen.push_back("c:" + e.type);
        // The dispatcher fills in the target, since the caller passed just a type string.
        EXPECT_EQ(e.target, &dispatcher);
    });
    dispatcher.dispatchEventWith("complete");
    dispatcher.dispatchEvent(Event("unheard"));
    EXPECT_EQ(seen, (std::vector<std::string>{"a:complete", "c:complete"}));
}

TEST(EventDispatcher, SubclassCarriesItsPayload) {
    EventDispatcher dispatcher;
    double fraction = 0;
    dispatcher.addEventListener("progress", [&](Event& e) {
        // A cast to a reference throws std::bad_cast if the object is not a ProgressEvent, so the
        // test would notice an event copied down to its base class.
        auto& p = dynamic_cast<ProgressEvent&>(e);
        fraction = p.bytesLoaded / p.bytesTotal;
    });
    ProgressEvent event(25, 100);
    dispatcher.dispatchEvent(event);
    EXPECT_DOUBLE_EQ(fraction, 0.25);
}

TEST(EventDispatcher, RemovingByTypeByKeyAndByConnection) {
    EventDispatcher dispatcher;
    // Its value is not used; the address serves as the listener's identity in the key.
    int owner = 0;
    int calls = 0;
    Connection c = dispatcher.addEventListener("tick", [&](Event&) { calls += 1; });
    dispatcher.addEventListener(
        "tick", [&](Event&) { calls += 10; }, ListenerKey(&owner));
    dispatcher.addEventListener(
        "tick", [&](Event&) { calls += 1000; }, ListenerKey(&owner));  // same key
    dispatcher.addEventListener("other", [&](Event&) { calls += 100; });
    dispatcher.dispatchEventWith("tick");
    // A second listener with the same type and key is ignored and the first one stays, so the sum
    // is 1 + 10, without the 1000.
    EXPECT_EQ(calls, 11);

    c.disconnect();
    dispatcher.dispatchEventWith("tick");
    // Just the keyed listener is left on tick, which adds 10 to the earlier 11.
    EXPECT_EQ(calls, 21);

    EXPECT_TRUE(dispatcher.removeEventListener("tick", ListenerKey(&owner)));
    EXPECT_FALSE(dispatcher.hasEventListener("tick"));
    EXPECT_TRUE(dispatcher.hasEventListener("other"));
    dispatcher.removeEventListener("other");
    EXPECT_FALSE(dispatcher.hasEventListener("other"));
    dispatcher.dispatchEventWith("other");
    EXPECT_EQ(calls, 21);
    dispatcher.removeEventListener("never-added");
}

TEST(EventDispatcher, RemovingAllOfATypeDuringItsDispatchSkipsTheRest) {
    EventDispatcher dispatcher;
    std::vector<std::string> seen;
    dispatcher.addEventListener("close", [&](Event&) {
        seen.push_back("first");
        // The second listener was already registered when the dispatch began, yet it must not run
        // once removed. The later dispatch then finds nobody, so the log keeps one entry.
        dispatcher.removeEventListener("close");
    });
    dispatcher.addEventListener("close", [&](Event&) { seen.push_back("second"); });
    dispatcher.dispatchEventWith("close");
    dispatcher.dispatchEventWith("close");
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
}

TEST(EventDispatcher, ConnectionOutlivesTheDispatcher) {
    Connection c;
    {
        EventDispatcher dispatcher;
        c = dispatcher.addEventListener("x", [](Event&) {});
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
}

}  // namespace
}  // namespace pf::core
