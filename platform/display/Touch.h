#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayEvent.h"
#include "platform/display/Geometry.h"

namespace pf::display {

class DisplayObject;

// Began: a finger (the mouse button) goes down; Moved: it moves while down; Ended: it lifts;
// Hover: the mouse moves with no button down (desktop only).
enum class TouchPhase { Began, Moved, Ended, Hover };

// One finger (or the mouse) on the stage. Positions are kept in stage coordinates; ask for them in
// any object's space with getLocation. A touch keeps the target it began on until it ends, also when
// it moves off it.
class Touch {
public:
    Touch(int id, TouchPhase phase, Point global, Point previousGlobal, std::weak_ptr<DisplayObject> target);

    int id() const { return id_; }
    TouchPhase phase() const { return phase_; }
    double globalX() const { return global_.x; }
    double globalY() const { return global_.y; }
    double previousGlobalX() const { return previous_.x; }
    double previousGlobalY() const { return previous_.y; }
    // Null once the target is gone.
    std::shared_ptr<DisplayObject> target() const { return target_.lock(); }

    // The position in the space of `space` (null: stage coordinates).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // True when the target is `object` or lies inside it.
    bool isTouching(const DisplayObject* object) const;

private:
    int id_;
    TouchPhase phase_;
    Point global_;
    Point previous_;
    std::weak_ptr<DisplayObject> target_;
};

// The "touch" event: bubbles from the touched object up to the stage.
struct TouchEvent : DisplayEvent {
    explicit TouchEvent(std::vector<Touch> eventTouches);

    std::vector<Touch> touches;

    // The first touch of the event that lies on `object` (its target is it or inside it), in the
    // given phase if one is given; null when there is none.
    const Touch* getTouch(const DisplayObject* object, std::optional<TouchPhase> phase = std::nullopt) const;
    // True when any touch lies on `object`.
    bool interactsWith(const DisplayObject* object) const;
};

}  // namespace pf::display
