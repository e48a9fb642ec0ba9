#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/Connection.h"
#include "platform/core/Result.h"

namespace pf::display {
class Stage;
}
namespace pf::gfx {
class GraphicsContext;
class Renderer;
}  // namespace pf::gfx
namespace pf::runtime {
class EventPump;
}

namespace velloran {

class AppLoop;

// Puts the display list on the app's loop: the stage and the GPU renderer, the fonts of the
// resources folder, the mouse as touch input and the hand cursor, the gesture input, the per-frame
// delivery of sound completions, the skeletal-animation clock, and the debug key that drops and
// re-creates the graphics context (F9).
//
// Owned by main() next to the loop, and destroyed before it.
class StageHost {
public:
    // The key that simulates a loss of the graphics context.
    static constexpr int kContextLossKey = 0x40000048;  // SDLK_F9
    // The longest step of the skeletal-animation clock: after a long pause (the app in the
    // background, a game being built) animations go on where they were instead of jumping.
    static constexpr double kMaxAnimationStepSeconds = 0.1;

    explicit StageHost(AppLoop& loop);
    ~StageHost();
    StageHost(const StageHost&) = delete;
    StageHost& operator=(const StageHost&) = delete;

    // Makes the renderer and the stage of the loop's size and hooks them into the loop. The
    // graphics context must be open.
    pf::core::Status open(const std::filesystem::path& resources);

    const std::shared_ptr<pf::display::Stage>& stage() const { return stage_; }
    pf::gfx::Renderer& renderer() { return *renderer_; }

    // Drops every GPU resource and makes them again; the stage announces "context created".
    void loseContext();

    // The folder with fonts, bundles and sounds: $VELLORAN_RESOURCES, else "resources" next to
    // the executable.
    static std::filesystem::path resourcesDirectory();

private:
    AppLoop& loop_;
    std::unique_ptr<pf::gfx::Renderer> renderer_;
    std::shared_ptr<pf::display::Stage> stage_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
