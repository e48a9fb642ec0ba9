/*
 * Runs AppLoop frame by frame without a real window and checks what a frame does with callbacks,
 * launch arguments, the quit timer and the renderer. The fixture listens to the process-wide
 * Runtime and installs a manual clock before open() builds the loop, so time moves only when a
 * test advances it. Tests add their listeners between open() and the first frame(), the call that
 * runs timers, invocations and rendering. What the loop caught comes back as text in the fixture's
 * reports.
 */
#include "AppLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "StageHost.h"
#include "platform/anim/FrameClock.h"
#include "platform/core/Clock.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/io/Storage.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/WorldClock.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempDir.h"

namespace velloran {
namespace {

using pf::runtime::Runtime;

// A small headless loop on a manual clock, with a fresh runtime whose uncaught reports are kept.
class AppLoopTest : public test::ProcessStateTest {
protected:
    // The sink and the listener capture this fixture, so they rely on it outliving their use. The
    // clock is installed last but still before any loop exists, since tests create theirs through
    // open().
    void SetUp() override {
        ProcessStateTest::SetUp();
        Runtime::instance().setLogSink([this](const std::string& line) { logLines.push_back(line); });
        Runtime::instance().uncaughtError.add([this](const pf::core::UncaughtError& error) {
            reports.push_back(error.name + ": " + error.message + " stackTrace: " + error.stackTrace);
        });
        clock = std::make_shared<pf::core::ManualClock>();
        pf::core::Clock::setRuntime(clock);
    }
    // The loop goes first, while the runtime and clock it ran on are still in place; the base
    // class then takes its turn.
    void TearDown() override {
        loop.reset();
        ProcessStateTest::TearDown();
    }

    // Headless mode and the 64 x 48 size override whatever the caller passed, and the pixel and
    // capability checks count on them. A failed open is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    AppLoop& open(AppOptions options = {}) {
        options.headless = true;
        options.width = 64;
        options.height = 48;
        loop = std::make_unique<AppLoop>(options);
        pf::core::Status opened = loop->open();
        EXPECT_TRUE(opened.ok()) << opened.error();
        return *loop;
    }

    // Matches a part of one report, so expectations can stop before details that shift, such as
    // the number after "Clock.cpp:".
    bool reported(const std::string& part) const {
        for (const auto& r : reports) {
            if (r.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::shared_ptr<pf::core::ManualClock> clock;
    std::unique_ptr<AppLoop> loop;
    std::vector<std::string> reports;
    std::vector<std::string> logLines;
};

TEST_F(AppLoopTest, ExceptionsFromCallbacksAreReportedAndTheLoopGoesOn) {
    AppLoop& app = open();
    int laterTimer = 0;
    int laterFrame = 0;
    pf::core::Clock::runtime().schedule(0, [] { throw std::runtime_error("timer failed"); });
    // Queued behind the throwing timer with the same delay: its count reaches 1 only if the
    // exception does not take the rest of the queue with it. The two frame calls below are paired
    // the same way.
    pf::core::Clock::runtime().schedule(0, [&] { ++laterTimer; });
    pf::anim::FrameClock::main().delayCall([] { throw std::runtime_error("frame call failed"); }, 0);
    pf::anim::FrameClock::main().delayCall([&] { ++laterFrame; }, 0);
    // Lifecycle listeners are not guarded by their signal; the loop's own catch must take them.
    Runtime::instance().invoke.add(
        [](const std::vector<std::string>&) { throw std::logic_error("invoke failed"); });

    for (int i = 0; i < 4; ++i) EXPECT_TRUE(app.frame());

    // Each report names the exception's type and where it was caught: the guard, then the phase.
    EXPECT_TRUE(reported("std::runtime_error: timer failed stackTrace: guarded call at Clock.cpp:"));
    EXPECT_TRUE(reported("\nframe loop, timers phase"));
    EXPECT_TRUE(reported("std::runtime_error: frame call failed stackTrace: frame loop, frame clock phase"));
    EXPECT_TRUE(reported("std::logic_error: invoke failed stackTrace: frame loop, invoke phase"));
    EXPECT_EQ(laterTimer, 1);
    EXPECT_EQ(laterFrame, 1);
    EXPECT_EQ(app.frameCount(), 4);
    EXPECT_FALSE(Runtime::instance().exitRequested());
}

TEST_F(AppLoopTest, LaunchArgumentsAreTheFirstFramesInvocation) {
    AppOptions options;
    options.launchArguments = {"velloran://gift?id=3"};
    AppLoop& app = open(options);
    std::vector<std::vector<std::string>> invocations;
    Runtime::instance().invoke.add(
        [&](const std::vector<std::string>& args) { invocations.push_back(args); });
    // The listener was added after open() and still gets the arguments, so they are delivered by
    // the first frame; the second frame must not deliver them again.
    app.frame();
    app.frame();
    EXPECT_EQ(invocations, (std::vector<std::vector<std::string>>{{"velloran://gift?id=3"}}));
}

TEST_F(AppLoopTest, QuitAfterAsksThroughExitingAndHonoursACancel) {
    struct Case {
        const char* name;
        bool cancel;
        int listenerExitsAfterMs;  // -1: never
        std::int64_t endsAtMs;
        int code;
    };
    const Case cases[] = {
        {"not cancelled", false, -1, 1000, 0},
        {"cancelled, then the app exits by itself", true, 300, 1300, 4},
        {"cancelled and never exited", true, -1, 6000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own runtime and clock, as an exit code or listener left by one would
        // decide the next; TearDown() at the end of the body closes the pair.
        SetUp();
        AppOptions options;
        options.quitAfterSeconds = 1.0;
        AppLoop& app = open(options);
        int asked = 0;
        Runtime::instance().exiting.add([&](pf::runtime::ExitingEvent& e) {
            ++asked;
            if (!c.cancel) return;
            e.preventDefault();
            // In the second case the request comes at 1000 ms and is cancelled, the timer set here
            // fires 300 ms later, and the frame at 1300 ms ends the loop with code 4. With -1
            // nothing is scheduled, and the loop ends at 6000 ms, five seconds after the cancelled
            // request.
            if (c.listenerExitsAfterMs >= 0) {
                pf::core::Clock::runtime().schedule(c.listenerExitsAfterMs,
                                                    [] { Runtime::instance().exit(4); });
            }
        });
        std::int64_t t = 0;
        bool running = true;
        // The bound turns a loop that never ends into a failed check instead of a hang. Time
        // advances only after a frame that goes on, so t stays at the moment of the frame that
        // returned false.
        while (running && t <= 10000) {
            running = app.frame();
            if (running) {
                clock->advance(100);
                t += 100;
            }
        }
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(t, c.endsAtMs);
        EXPECT_EQ(Runtime::instance().exitCode(), c.code);
        TearDown();
    }
}

TEST_F(AppLoopTest, OpenTellsTheRuntimeTheStageAndPointsStorageAtTheDataFolder) {
    test::TempDir dir;
    AppOptions options;
    options.dataDir = dir.path() / "data";
    open(options);
    EXPECT_EQ(Runtime::instance().capabilities().screenResolutionX, 64);
    EXPECT_EQ(Runtime::instance().capabilities().screenResolutionY, 48);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data"));
    EXPECT_EQ(pf::io::Storage::instance().root(), dir.path() / "data");
}

TEST_F(AppLoopTest, FramesShowTheBackgroundUnderTheRenderer) {
    AppLoop& app = open();
    int rendered = 0;
    app.setRenderer([&](pf::gfx::GraphicsContext&) { ++rendered; });
    app.frame();
    EXPECT_EQ(rendered, 1);

    std::vector<uint8_t> pixels;
    // Reads before drawing anything, so the bytes are what the loop itself put there: four per
    // pixel, in the order red, green, blue, alpha.
    app.setRenderer([&](pf::gfx::GraphicsContext& g) { pixels = g.readPixels(); });
    app.frame();
    ASSERT_EQ(pixels.size(), 64U * 48U * 4U);
    EXPECT_EQ(pixels[0], (AppLoop::kBackgroundColour >> 16) & 0xFF);
    EXPECT_EQ(pixels[1], (AppLoop::kBackgroundColour >> 8) & 0xFF);
    EXPECT_EQ(pixels[2], AppLoop::kBackgroundColour & 0xFF);
    EXPECT_EQ(pixels[3], 255);
}

TEST_F(AppLoopTest, ARendererThatClearsTheFrameItselfIsNotClearedFor) {
    // The offscreen surface keeps its pixels across the swap, so what one frame leaves is what the
    // next frame's renderer finds unless the loop clears in between.
    AppLoop& app = open();
    std::vector<uint8_t> found;
    app.setRenderer(
        [&](pf::gfx::GraphicsContext& g) {
            // Overwritten in each frame, so after two frames it holds what the second one found:
            // the red (255, 0, 0) left by the first. A clear by the loop in between would show the
            // background colour instead.
            found = g.readPixels();
            g.clear(1.0F, 0.0F, 0.0F);
        },
        true);
    app.frame();
    app.frame();
    ASSERT_EQ(found.size(), 64U * 48U * 4U);
    EXPECT_EQ(found[0], 255);
    EXPECT_EQ(found[1], 0);
    EXPECT_EQ(found[2], 0);
}

TEST_F(AppLoopTest, SkeletalAnimationsStepAtMostATenthOfASecondAfterALongPause) {
    AppLoop& app = open();
    {
        // The inner scope destroys the host before the loop it refers to.
        StageHost stage(app);
        ASSERT_TRUE(stage.open(StageHost::resourcesDirectory()).ok());
        EXPECT_DOUBLE_EQ(pf::skel::WorldClock::main().maxStep(), 0.1);
    }
    // The world clock is shared by the whole process, so its limit is set explicitly here for
    // tests that run later.
    pf::skel::WorldClock::main().setMaxStep(0);
}

}  // namespace
}  // namespace velloran
