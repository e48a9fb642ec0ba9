/*
 * Connects the display stage to the frame loop. Pointer, key and resize events flow from the
 * loop's event pump into the stage, the frame hook advances sound, skeletal animation and the
 * stage in that order, and the renderer callback then draws the result. The callbacks hold the
 * stage weakly, but some also capture this object, so they must be removed before it goes.
 */
#include "StageHost.h"

#include <cstdlib>
#include <system_error>

#include "AppLoop.h"
#include "platform/display/Stage.h"
#include "platform/gesture/GestureManager.h"
#include "platform/gfx/GraphicsContext.h"
#include "platform/gfx/Renderer.h"
#include "platform/runtime/EventPump.h"
#include "platform/runtime/Runtime.h"
#include "platform/skel/WorldClock.h"
#include "platform/sound/SoundSystem.h"
#include "platform/text/FontRegistry.h"
#include "platform/ui/Cursor.h"

namespace velloran {

StageHost::StageHost(AppLoop& loop) : loop_(loop) {}

// The loop outlives this object, so its hooks and the event connections go first; they reach
// stage_ and renderer_. The stage is released before the renderer that draws it.
StageHost::~StageHost() {
    connections_.disconnectAll();
    loop_.setRenderer(nullptr);
    loop_.setFrameHook(nullptr);
    pf::ui::Cursor::setHandler(nullptr);
    pf::gesture::GestureManager::instance().uninstall();
    stage_.reset();
    renderer_.reset();
}

std::filesystem::path StageHost::resourcesDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* fromEnvironment = std::getenv("VELLORAN_RESOURCES");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the folder is looked up relative to the working directory.
    return error ? std::filesystem::path("resources") : executable.parent_path() / "resources";
}

// Font and gesture failures are logged and do not stop the start, so the returned status is
// success whenever the end is reached.
pf::core::Status StageHost::open(const std::filesystem::path& resources) {
    pf::gfx::GraphicsContext& graphics = loop_.graphics();
    graphics.makeCurrent();
    renderer_ = std::make_unique<pf::gfx::Renderer>();
    stage_ = std::make_shared<pf::display::Stage>(loop_.stageWidth(), loop_.stageHeight(),
                                                  AppLoop::kBackgroundColour);
    stage_->setDrawableSize(graphics.drawableWidth(), graphics.drawableHeight());

    auto& runtime = pf::runtime::Runtime::instance();
    if (pf::core::Status fonts = pf::text::FontRegistry::getInstance().registerFontsFrom(resources / "fonts");
        !fonts) {
        // Text then falls back to what the registry has; the app still runs.
        runtime.log("fonts: " + fonts.error());
    }
    if (pf::core::Status gestures =
            pf::gesture::GestureManager::instance().install(stage_, runtime.capabilities().screenDPI);
        !gestures) {
        runtime.log("gestures: " + gestures.error());
    }

    pf::ui::Cursor::setHandler([](bool hand) { pf::runtime::Runtime::instance().setHandCursor(hand); });

    // Weak, so that the callbacks stored in the pump and the loop do not keep the stage alive.
    std::weak_ptr<pf::display::Stage> weakStage = stage_;
    pf::runtime::EventPump& events = loop_.events();
    connections_ += events.onPointer.add([weakStage](double x, double y, pf::runtime::PointerAction action) {
        auto stage = weakStage.lock();
        if (!stage) return;
        switch (action) {
            case pf::runtime::PointerAction::Down:
                stage->handleMouse(x, y, pf::display::MouseAction::Down);
                break;
            case pf::runtime::PointerAction::Move:
                stage->handleMouse(x, y, pf::display::MouseAction::Move);
                break;
            case pf::runtime::PointerAction::Up:
                stage->handleMouse(x, y, pf::display::MouseAction::Up);
                break;
        }
    });
    connections_ += events.onKeyDown.add([this](int key) {
        if (key == kContextLossKey) loseContext();
    });
    connections_ += events.onResize.add([weakStage](int width, int height) {
        if (auto stage = weakStage.lock()) stage->setDrawableSize(width, height);
    });

    // This limit covers the skeletal clock alone. After a 3 s stall the loop passes on 1.0 s, its
    // own cap; the clock moves by 0.1 s at most, while the stage receives the full 1.0 s.
    pf::skel::WorldClock::main().setMaxStep(kMaxAnimationStepSeconds);
    loop_.setFrameHook([weakStage](double seconds) {
        pf::sound::SoundSystem::instance().update();
        pf::skel::WorldClock::main().advanceTime(seconds);
        if (auto stage = weakStage.lock()) stage->advanceTime(seconds);
    });
    // The stage clears the whole frame to the background as it begins; the loop clears only when the
    // stage cannot (gone, or its graphics context lost).
    loop_.setRenderer(
        [this, weakStage](pf::gfx::GraphicsContext&) {
            auto stage = weakStage.lock();
            if (!stage || renderer_->contextLost()) loop_.clearBackground();
            if (stage) stage->render(*renderer_);
        },
        true);
    return pf::core::Status::success();
}

// Needs the stage and renderer that open() creates; the key handler is connected only after both
// exist.
void StageHost::loseContext() {
    pf::runtime::Runtime::instance().log("graphics context lost; making every texture again");
    stage_->recreateContext(*renderer_);
}

}  // namespace velloran
