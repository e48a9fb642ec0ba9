#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "platform/core/Result.h"

namespace pf::gfx {
class GraphicsContext;
}
namespace pf::runtime {
class EventPump;
}

namespace velloran {

// The desktop app's frame loop: opens the window (or the offscreen stage), then once per frame polls
// input and window events into the runtime, polls the HTTP client, fires due timers, advances the
// frame clock and draws. Runs at the display rate: vsync on a window, paced with the clock to the
// display's refresh rate as well (about 60 frames per second offscreen). Whatever escapes a callback ends up
// in the runtime's uncaught-error report; nothing stops the loop but an exit request (window close,
// --quit-after, Runtime::exit). Frames start on a grid of whole display periods from the first
// one (in nanoseconds, so that 60 Hz means 60 frames a second, not 62.5); a frame that runs more
// than a period late starts the grid over rather than rushing to catch up.
//
// One per process, owned by main() (or a test) for the run.
class AppLoop {
public:
    using Renderer = std::function<void(pf::gfx::GraphicsContext& graphics)>;
    // Runs once a frame after the frame clock, with the frame's elapsed seconds.
    using FrameHook = std::function<void(double seconds)>;

    // The stage's background colour (0xRRGGBB), what an empty frame shows.
    static constexpr uint32_t kBackgroundColour = 0x1A1426;

    explicit AppLoop(AppOptions options);
    ~AppLoop();
    AppLoop(const AppLoop&) = delete;
    AppLoop& operator=(const AppLoop&) = delete;

    // Opens the stage, points storage at --data-dir and routes uncaught errors to the runtime.
    pf::core::Status open();

    // Runs frames until an exit is requested, then writes the screenshot when one was asked for.
    // Returns the process exit code.
    int run();

    // One frame; false once the run should end. open() must have succeeded.
    bool frame();

    // Draws the stage after the background is cleared; by default nothing more. A renderer that
    // clears the whole frame itself (clearsFrame) is not cleared for: each pixel is cleared once.
    void setRenderer(Renderer renderer, bool clearsFrame = false);
    // Clears the whole frame to kBackgroundColour.
    void clearBackground();
    void setFrameHook(FrameHook hook);

    // The stage's size in points, as asked on the command line.
    int stageWidth() const { return options_.width; }
    int stageHeight() const { return options_.height; }

    std::int64_t frameCount() const { return frames_; }
    pf::gfx::GraphicsContext& graphics() { return *graphics_; }
    pf::runtime::EventPump& events() { return *events_; }

private:
    void draw();
    // Runs one phase of the frame; an exception escaping it is reported, and the frame goes on.
    void phase(const char* name, const std::function<void()>& fn);
    // Where the loop is, as the outer end of an uncaught error's stack trace.
    std::string phasePlace() const;
    void checkQuitAfter(std::int64_t nowMs);
    void pace();

    AppOptions options_;
    std::unique_ptr<pf::gfx::GraphicsContext> graphics_;
    std::unique_ptr<pf::runtime::EventPump> events_;
    Renderer renderer_;
    bool rendererClears_ = false;
    FrameHook frameHook_;
    std::int64_t frames_ = 0;
    const char* currentPhase_ = nullptr;  // the phase of the frame that is running, if any
    std::int64_t startMs_ = 0;
    std::int64_t firstFrameNs_ = 0;
    std::int64_t lastFrameNs_ = 0;
    std::int64_t longestFrameNs_ = 0;  // the work of one frame, before pacing sleeps
    std::int64_t gridStartNs_ = 0;     // when the current grid of frame periods began
    std::int64_t gridFrames_ = 0;      // frames started on it since
    std::int64_t quitAskedMs_ = -1;    // when --quit-after asked to exit
};

}  // namespace velloran
