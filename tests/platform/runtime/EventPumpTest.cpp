/*
 * Feeds hand-made SDL events to an EventPump and checks what reaches the Runtime behind it: focus
 * and minimise events switch the active state, and a quit goes through the exiting signal. Each
 * test pushes its events first and then calls poll, which returns how many it handled. SDL's queue
 * is shared by the process, so the fixture flushes it on set-up to keep stray events out of those
 * counts.
 */
#include "platform/runtime/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/Runtime.h"

namespace pf::runtime {
namespace {

// SDL's event queue without video: window events are pushed by hand as the window system would.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        runtime.setLogSink([](const std::string&) {});
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void pushWindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void pushQuit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    Runtime runtime;
    // Must stay declared after runtime, which it refers to: members are built in this order and
    // destroyed in reverse.
    EventPump pump{runtime};
};

TEST_F(EventPumpTest, WindowEventsDriveTheForeground) {
    struct Case {
        const char* name;
        Uint8 event;
        bool activeAfter;
    };
    const Case cases[] = {
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, false},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, false},
        {"restored", SDL_WINDOWEVENT_RESTORED, true},
        {"moved", SDL_WINDOWEVENT_MOVED, true},
    };
    int deactivations = 0;
    int activations = 0;
    runtime.deactivate.add([&] { ++deactivations; });
    runtime.activate.add([&] { ++activations; });
    // All rows run on one runtime, so each starts from the state the row before left. Moved comes
    // last, while active, to show that it changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pushWindowEvent(c.event);
        EXPECT_EQ(pump.poll(), 1);
        EXPECT_EQ(runtime.isActive(), c.activeAfter);
    }
    EXPECT_EQ(deactivations, 2);
    EXPECT_EQ(activations, 2);
}

TEST_F(EventPumpTest, QuitAsksThroughExitingAndCanBeCancelled) {
    bool cancel = true;
    runtime.exiting.add([&](ExitingEvent& e) {
        if (cancel) e.preventDefault();
    });
    pushQuit();
    pump.poll();
    EXPECT_FALSE(runtime.exitRequested());

    // The listener captured the flag by reference, so the same listener now lets the second quit
    // pass.
    cancel = false;
    pushQuit();
    pump.poll();
    EXPECT_TRUE(runtime.exitRequested());
}

TEST_F(EventPumpTest, EveryEventReachesListenersAndPollStopsOnceExitIsRequested) {
    std::vector<Uint32> seen;
    pump.onEvent.add([&](const SDL_Event& e) { seen.push_back(e.type); });
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushQuit();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);

    // Nobody cancels the quit, so poll stops after two of the three events. The focus gain is not
    // handled, which is why the runtime is still inactive below.
    EXPECT_EQ(pump.poll(), 2);
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_QUIT}));
    EXPECT_FALSE(runtime.isActive());
}

}  // namespace
}  // namespace pf::runtime
