#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Touch.h"
#include "platform/gfx/RenderTypes.h"

namespace pf::gfx {
class Renderer;
}

namespace pf::display {

// What the mouse did, for Stage::handleMouse.
enum class MouseAction { Down, Move, Up };

// The root of the display list: the app's stage of stageWidth x stageHeight points, drawn onto a
// viewport of the drawable (pixels), which may be larger (the stage is then scaled up) and is by
// default the largest centred fit of the stage's aspect.
//
// It turns input into touch events: a press, its moves and its release go to the object the press
// began on; mouse moves without a button are hover touches to whatever lies under the pointer (the
// object it leaves gets one last event in which it is no longer touched). Touches that hit nothing
// else go to the stage itself.
//
// Owned by the app's loop for the whole run; the most recent live stage is Stage::current().
class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height, uint32_t color = 0x000000);
    ~Stage() override;

    static Stage* current();

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageSize(double width, double height);
    // 0xRRGGBB behind everything.
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }

    // Sets the drawable's size in pixels and fits the viewport to it.
    void setDrawableSize(int width, int height);
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Pixels of the drawable that show the stage.
    const gfx::PixelRect& viewPort() const { return viewPort_; }
    void setViewPort(const gfx::PixelRect& viewPort);
    // Drawable pixels per stage point.
    double contentScaleFactor() const;

    // Draws one frame of the whole list, leaving out what opaque pictures drawn later hide (see
    // Painter) unless told not to.
    void render(gfx::Renderer& renderer);
    void setSkipHidden(bool value) { skipHidden_ = value; }
    bool skipHidden() const { return skipHidden_; }
    // Of the last frame: draws left out whole, and large quads drawn only around a cover.
    int lastDrawsLeftOut() const { return lastLeftOut_; }
    int lastDrawsCut() const { return lastCut_; }
    // Announces a frame that passed `seconds` after the previous one (onEnterFrame and "enterFrame").
    void advanceTime(double seconds);
    pf::core::Signal<double> onEnterFrame;

    // Input in drawable pixels (window coordinates scaled to the drawable).
    void handleMouse(double x, double y, MouseAction action);
    // Input in stage points; the path used by tests and by handleMouse.
    void dispatchTouch(TouchPhase phase, double stageX, double stageY, int touchId = 0);
    // A press and release at one point.
    void tap(double stageX, double stageY);

    // Drops the graphics context and makes it again (the debug key): every texture is lost, then
    // "context created" is dispatched at the stage and onContextCreated runs, so that the texture
    // owners make their textures again.
    void recreateContext(gfx::Renderer& renderer);
    // Announces that the context was made again (also after a real loss).
    void notifyContextCreated();
    pf::core::Signal<> onContextCreated;

    std::shared_ptr<DisplayObject> hitTest(Point local) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    Stage* asStage() override { return this; }

private:
    bool skipHidden_ = true;
    int lastLeftOut_ = 0;
    int lastCut_ = 0;
    struct TouchState {
        bool down = false;
        Point last;
        std::weak_ptr<DisplayObject> target;
    };
    std::shared_ptr<DisplayObject> hitAt(Point global);
    void send(const std::shared_ptr<DisplayObject>& target, const Touch& touch);
    void fitViewPort();

    double stageWidth_;
    double stageHeight_;
    uint32_t color_;
    int drawableWidth_;
    int drawableHeight_;
    gfx::PixelRect viewPort_;
    TouchState mouse_;
    std::weak_ptr<DisplayObject> hoverTarget_;
    bool hovering_ = false;
};

}  // namespace pf::display
