#include "AppLoop.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/anim/FrameClock.h"
#include "platform/core/CallbackGuard.h"
#include "platform/core/Clock.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/io/Storage.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/EventPump.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

namespace {

// The longest step the frame clock takes at once, so that a stalled process (a debugger, a slow
// disk) does not throw every animation to its end.
constexpr double kMaxFrameSeconds = 1.0;
// How long a quit asked by --quit-after waits for a listener that cancelled it to exit by itself.
constexpr std::int64_t kQuitGraceMs = 5000;

pf::runtime::Runtime& runtime() {
    return pf::runtime::Runtime::instance();
}

}  // namespace

AppLoop::AppLoop(AppOptions options) : options_(std::move(options)) {}

AppLoop::~AppLoop() {
    pf::core::setUncaughtHandler(nullptr);
    if (graphics_) runtime().attachWindow(nullptr, 0, 0);  // the window goes with the context
    events_.reset();
    graphics_.reset();
}

pf::core::Status AppLoop::open() {
    pf::gfx::GraphicsContextSpec spec;
    spec.width = options_.width;
    spec.height = options_.height;
    spec.title = "Velloran";
    spec.headless = options_.headless;
    spec.vsync = true;
    auto created = pf::gfx::GraphicsContext::create(spec);
    if (!created) return pf::core::Status::failure("cannot open the stage: " + created.error());
    graphics_ = std::move(created.value());

    if (options_.dataDir) {
        std::error_code ec;
        std::filesystem::create_directories(*options_.dataDir, ec);
        if (ec) {
            return pf::core::Status::failure("cannot create the data folder " + options_.dataDir->string() +
                                             ": " + ec.message());
        }
        pf::io::Storage::setInstance(
            std::make_shared<pf::io::Storage>(std::filesystem::absolute(*options_.dataDir)));
    }

    // What a guard inside a phase caught gets the phase as the outer end of its stack trace.
    pf::core::setUncaughtHandler([this](const pf::core::UncaughtError& error) {
        pf::core::UncaughtError located = error;
        pf::core::addCaughtAt(located, phasePlace());
        runtime().reportUncaught(located);
    });
    runtime().attachWindow(options_.headless ? nullptr : graphics_->window(), graphics_->drawableWidth(),
                           graphics_->drawableHeight());
    events_ = std::make_unique<pf::runtime::EventPump>(runtime());
    return pf::core::Status::success();
}

void AppLoop::setRenderer(Renderer renderer, bool clearsFrame) {
    renderer_ = std::move(renderer);
    rendererClears_ = renderer_ && clearsFrame;
}

void AppLoop::setFrameHook(FrameHook hook) {
    frameHook_ = std::move(hook);
}

std::string AppLoop::phasePlace() const {
    return currentPhase_ != nullptr ? std::string("frame loop, ") + currentPhase_ + " phase"
                                    : "outside the frame loop";
}

void AppLoop::phase(const char* name, const std::function<void()>& fn) {
    currentPhase_ = name;
    try {
        fn();
    } catch (...) {
        runtime().reportUncaught(pf::core::describeCurrentException(phasePlace()));
    }
    currentPhase_ = nullptr;
}

bool AppLoop::frame() {
    pf::core::Clock& clock = pf::core::Clock::runtime();
    const std::int64_t nowNs = clock.nowNs();
    if (frames_ == 0) {
        startMs_ = clock.nowMs();
        firstFrameNs_ = nowNs;
        lastFrameNs_ = nowNs;
        gridStartNs_ = nowNs;
        gridFrames_ = 0;
    }
    const double dt = std::min(static_cast<double>(nowNs - lastFrameNs_) / 1e9, kMaxFrameSeconds);
    lastFrameNs_ = nowNs;

    phase("input", [this] { events_->poll(); });
    if (frames_ == 0) {
        // The app is invoked once at launch, with whatever the command line passed on.
        phase("invoke", [this] { runtime().notifyInvoke(options_.launchArguments); });
    }
    phase("network", [] { pf::net::HttpClient::instance().poll(); });
    phase("timers", [&clock] { clock.fireDue(); });
    phase("frame clock", [dt] { pf::anim::FrameClock::main().advanceTime(dt); });
    if (frameHook_) phase("stage", [this, dt] { frameHook_(dt); });
    checkQuitAfter(clock.nowMs());
    ++frames_;
    if (runtime().exitRequested()) return false;

    phase("draw", [this] { draw(); });
    phase("present", [this] { graphics_->swap(); });
    longestFrameNs_ = std::max(longestFrameNs_, clock.nowNs() - nowNs);
    pace();
    return true;
}

void AppLoop::draw() {
    graphics_->makeCurrent();
    if (!rendererClears_) clearBackground();
    if (renderer_) renderer_(*graphics_);
}

void AppLoop::clearBackground() {
    const auto channel = [](uint32_t shift) {
        return static_cast<float>((kBackgroundColour >> shift) & 0xFF) / 255.0F;
    };
    graphics_->clear(channel(16), channel(8), channel(0));
}

void AppLoop::checkQuitAfter(std::int64_t nowMs) {
    if (!options_.quitAfterSeconds || runtime().exitRequested()) return;
    const auto limitMs = static_cast<std::int64_t>(*options_.quitAfterSeconds * 1000.0);
    if (quitAskedMs_ < 0) {
        if (nowMs - startMs_ < limitMs) return;
        quitAskedMs_ = nowMs;
        // Asked like a window close, so listeners see the same exiting event.
        phase("exiting", [] { runtime().notifyExiting(); });
    } else if (nowMs - quitAskedMs_ >= kQuitGraceMs) {
        runtime().log("quit-after: exit was cancelled and not completed within 5 s; ending the run");
        runtime().exit(0);
    }
}

void AppLoop::pace() {
    // With vsync the swap has mostly waited for the display already and little is left to sleep.
    // A window in the background, or a driver that accepts vsync and does not wait, would spin
    // without this. The next start is counted from the grid's start, so rounding never adds up.
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    const std::int64_t rate = std::max(1, graphics_->refreshRate());
    const std::int64_t now = pf::core::Clock::runtime().nowNs();
    ++gridFrames_;
    std::int64_t next = gridStartNs_ + gridFrames_ * kNsPerSecond / rate;
    // More than a period late, or a clock that stood still or jumped: a fresh grid from now.
    if (now - next >= kNsPerSecond / rate || next - now > kNsPerSecond / rate) {
        gridStartNs_ = now;
        gridFrames_ = 1;
        next = now + kNsPerSecond / rate;
    }
    if (next > now) std::this_thread::sleep_for(std::chrono::nanoseconds(next - now));
}

int AppLoop::run() {
    while (frame()) {
    }
    // How the pacing went, for whoever watches the run (the end-to-end tests read it).
    const double seconds = static_cast<double>(lastFrameNs_ - firstFrameNs_) / 1e9;
    std::ostringstream line;
    line << "velloran: " << frames_ << " frames in " << std::fixed << std::setprecision(3) << seconds
         << " s, the longest " << std::setprecision(1) << static_cast<double>(longestFrameNs_) / 1e6 << " ms";
    std::cerr << line.str() << std::endl;
    int code = runtime().exitCode();
    if (options_.screenshot) {
        // The last frame, drawn again and read before any swap.
        phase("draw", [this] { draw(); });
        pf::core::Status saved = graphics_->savePng(*options_.screenshot);
        if (!saved) {
            std::cerr << "velloran: cannot write the screenshot: " << saved.error() << '\n';
            if (code == 0) code = 1;
        }
    }
    return code;
}

}  // namespace velloran
