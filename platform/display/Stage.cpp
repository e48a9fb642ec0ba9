/*
 * Fits the stage into the drawable, draws its frames and turns mouse input into touches. Each
 * change of size ends in setViewPort, which also refreshes the content scale shared by the whole
 * process. Mouse positions are converted from drawable pixels to stage points in handleMouse and
 * passed to dispatchTouch, which finds the target by hit test and keeps the press and hover state
 * between calls.
 */
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Painter.h"
#include "platform/display/Texture.h"
#include "platform/gfx/Renderer.h"

namespace pf::display {

namespace {

// Not owning: the newest stage puts itself here and its destructor takes it out.
Stage* gCurrentStage = nullptr;

}  // namespace

Stage::Stage(double width, double height, uint32_t color)
    : stageWidth_(width),
      stageHeight_(height),
      color_(color & 0xFFFFFF),
      drawableWidth_(static_cast<int>(std::lround(width))),
      drawableHeight_(static_cast<int>(std::lround(height))) {
    // The drawable starts at one pixel per point, so the first fit has a scale of about 1 until
    // setDrawableSize brings another size.
    fitViewPort();
    gCurrentStage = this;
}

Stage::~Stage() {
    // A newer stage may have taken the place already; destroying an older one must not clear it.
    if (gCurrentStage == this) gCurrentStage = nullptr;
}

Stage* Stage::current() {
    return gCurrentStage;
}

void Stage::setStageSize(double width, double height) {
    stageWidth_ = width;
    stageHeight_ = height;
    fitViewPort();
}

void Stage::setDrawableSize(int width, int height) {
    drawableWidth_ = width;
    drawableHeight_ = height;
    fitViewPort();
}

void Stage::fitViewPort() {
    // The smaller ratio keeps the whole stage in view. A stage of 800 x 600 on a drawable of 1920
    // x 1200 has ratios 2.4 and 2, so it is shown at 1600 x 1200 with 160 pixels free on the left
    // and right.
    const double k = std::min(drawableWidth_ / stageWidth_, drawableHeight_ / stageHeight_);
    const int w = static_cast<int>(std::lround(stageWidth_ * k));
    const int h = static_cast<int>(std::lround(stageHeight_ * k));
    setViewPort({(drawableWidth_ - w) / 2, (drawableHeight_ - h) / 2, w, h});
}

void Stage::setViewPort(const gfx::PixelRect& viewPort) {
    viewPort_ = viewPort;
    // Must follow the assignment above, since the member function computes the scale from the new
    // viewport.
    setContentScaleFactor(this->contentScaleFactor());
}

double Stage::contentScaleFactor() const {
    return stageWidth_ > 0 ? viewPort_.width / stageWidth_ : 1.0;
}

void Stage::render(gfx::Renderer& renderer) {
    renderer.beginFrame(drawableWidth_, drawableHeight_, viewPort_, static_cast<float>(stageWidth_),
                        static_cast<float>(stageHeight_), color_);
    // A first walk finds what opaque pictures drawn later hide; the second leaves it out.
    const double pointsPerPixel = viewPort_.width > 0 ? stageWidth_ / viewPort_.width : 1.0;
    Painter survey(renderer, Painter::Pass::Survey, pointsPerPixel);
    if (skipHidden_) {
        DisplayObjectContainer::render(survey);
        survey.finishSurvey();
    }
    // The painter is handed a pointer to the survey, so the survey is declared outside the
    // condition and outlives the second walk. What it found holds only while both walks draw the
    // same things in the same order.
    Painter painter(renderer);
    if (skipHidden_) painter.leaveOutHidden(&survey);
    DisplayObjectContainer::render(painter);
    lastLeftOut_ = painter.drawsLeftOut();
    lastCut_ = painter.drawsCut();
    renderer.endFrame();
}

void Stage::advanceTime(double seconds) {
    // Signal listeners run before the listeners of the event, which is built only when the stage
    // has some.
    onEnterFrame.dispatch(seconds);
    if (hasEventListener(events::kEnterFrame)) {
        EnterFrameEvent event(seconds);
        dispatchDisplayEvent(event);
    }
}

void Stage::handleMouse(double x, double y, MouseAction action) {
    // With a viewport 1600 pixels wide starting at 160 and a stage of 800 points, pixel 960
    // becomes point 400. Pixels in the margins give points outside the stage, which hitTest
    // answers with null.
    const double sx = viewPort_.width > 0 ? (x - viewPort_.x) * stageWidth_ / viewPort_.width : x;
    const double sy = viewPort_.height > 0 ? (y - viewPort_.y) * stageHeight_ / viewPort_.height : y;
    switch (action) {
        case MouseAction::Down:
            dispatchTouch(TouchPhase::Began, sx, sy);
            break;
        case MouseAction::Move:
            dispatchTouch(mouse_.down ? TouchPhase::Moved : TouchPhase::Hover, sx, sy);
            break;
        case MouseAction::Up:
            dispatchTouch(TouchPhase::Ended, sx, sy);
            break;
    }
}

void Stage::tap(double stageX, double stageY) {
    dispatchTouch(TouchPhase::Began, stageX, stageY);
    dispatchTouch(TouchPhase::Ended, stageX, stageY);
}

// The stage is the root, so global coordinates are already its local ones.
std::shared_ptr<DisplayObject> Stage::hitAt(Point global) {
    return hitTest(global);
}

void Stage::send(const std::shared_ptr<DisplayObject>& target, const Touch& touch) {
    // Null when nothing was hit or when the object of a press has since been destroyed.
    if (!target) return;
    TouchEvent event({touch});
    target->dispatchDisplayEvent(event);
}

void Stage::dispatchTouch(TouchPhase phase, double stageX, double stageY, int touchId) {
    const Point at{stageX, stageY};
    switch (phase) {
        case TouchPhase::Began: {
            // A press while one is still down first ends the old one at its last position, so that
            // its target gets an Ended for its Began.
            if (mouse_.down) dispatchTouch(TouchPhase::Ended, mouse_.last.x, mouse_.last.y, touchId);
            auto target = hitAt(at);
            // The state is complete before the event goes out, because a listener may call
            // dispatchTouch again. It holds the target weakly; the local pointer keeps the object
            // alive during the dispatch.
            mouse_ = {true, at, target};
            hovering_ = false;
            hoverTarget_.reset();
            send(target, Touch(touchId, phase, at, at, target));
            break;
        }
        case TouchPhase::Moved: {
            // A move without a press is treated as a hover.
            if (!mouse_.down) {
                dispatchTouch(TouchPhase::Hover, stageX, stageY, touchId);
                return;
            }
            const Point previous = mouse_.last;
            mouse_.last = at;
            send(mouse_.target.lock(), Touch(touchId, phase, at, previous, mouse_.target));
            break;
        }
        case TouchPhase::Ended: {
            // A release without a press sends nothing.
            if (!mouse_.down) return;
            const Point previous = mouse_.last;
            auto target = mouse_.target.lock();
            // Cleared before sending, so a listener that starts a new touch does not find the old
            // press still down.
            mouse_ = {false, at, {}};
            send(target, Touch(touchId, phase, at, previous, target));
            break;
        }
        case TouchPhase::Hover: {
            auto target = hitAt(at);
            auto previousTarget = hoverTarget_.lock();
            // The first hover after a press has no earlier position, so it reports its own and
            // shows no movement.
            const Point previous = hovering_ ? mouse_.last : at;
            mouse_.last = at;
            hovering_ = true;
            hoverTarget_ = target;
            const Touch touch(touchId, phase, at, previous, target);
            // The object the pointer left hears of it (the touch no longer lies on it), and so do its
            // parents up to the first one that the pointer is still on: that one hears the new hover.
            if (previousTarget && previousTarget != target && !touch.isTouching(previousTarget.get())) {
                TouchEvent left({touch});
                left.source = previousTarget.get();
                // The path is collected with owning pointers before any listener runs, since a
                // listener may remove or release objects on it. Going from a button to its
                // neighbour in the same panel, the path holds the button but not the panel.
                std::vector<std::shared_ptr<DisplayObject>> path;
                for (DisplayObject* o = previousTarget.get(); o != nullptr && !touch.isTouching(o);
                     o = o->parent()) {
                    if (auto held = o->weak_from_this().lock()) path.push_back(std::move(held));
                }
                for (auto& o : path) {
                    if (left.propagationStopped()) break;
                    left.current = o.get();
                    if (o->hasEventListener(left.type)) o->dispatchEvent(left);
                }
            }
            send(target, touch);
            break;
        }
    }
}

std::shared_ptr<DisplayObject> Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    // The right and bottom edges lie outside: on a stage 800 wide, x = 799.9 hits and 800 does
    // not.
    if (local.x < 0 || local.y < 0 || local.x >= stageWidth_ || local.y >= stageHeight_) return nullptr;
    if (auto hit = DisplayObjectContainer::hitTest(local)) return hit;
    // Empty space belongs to the stage. lock() gives null instead of throwing when no shared_ptr
    // owns the stage.
    return weak_from_this().lock();
}

// The bounds come from the stage's size alone, whatever its children cover.
Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformBounds({0, 0, stageWidth_, stageHeight_});
}

void Stage::recreateContext(gfx::Renderer& renderer) {
    renderer.loseContext();
    renderer.restoreContext();
    // Comes last, so that listeners can make their textures in the restored context.
    notifyContextCreated();
}

void Stage::notifyContextCreated() {
    DisplayEvent event(events::kContextCreated, false);
    dispatchDisplayEvent(event);
    onContextCreated.dispatch();
}

}  // namespace pf::display
