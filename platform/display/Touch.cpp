/*
 * Answers where a touch is and which objects it lies on. Everything about targets rests on
 * isTouching, which walks from the target up through its parents.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace pf::display {

Touch::Touch(int id, TouchPhase phase, Point global, Point previousGlobal,
             std::weak_ptr<DisplayObject> target)
    : id_(id), phase_(phase), global_(global), previous_(previousGlobal), target_(std::move(target)) {}

Point Touch::getLocation(const DisplayObject* space) const {
    if (space == nullptr) return global_;
    return space->globalToLocal(global_);
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    if (space == nullptr) return previous_;
    return space->globalToLocal(previous_);
}

bool Touch::isTouching(const DisplayObject* object) const {
    // The touch does not keep its target alive. Once that is gone the touch lies on nothing, not
    // even on the parents it had.
    auto target = target_.lock();
    if (!target || object == nullptr) return false;
    for (const DisplayObject* o = target.get(); o != nullptr; o = o->parent()) {
        if (o == object) return true;
    }
    return false;
}

TouchEvent::TouchEvent(std::vector<Touch> eventTouches)
    : DisplayEvent(events::kTouch, true), touches(std::move(eventTouches)) {}

// Without a phase any touch on the object will do. The pointer returned points into touches, so it
// is valid only while the event lives and that list is unchanged.
const Touch* TouchEvent::getTouch(const DisplayObject* object, std::optional<TouchPhase> phase) const {
    for (const Touch& t : touches) {
        if (phase && t.phase() != *phase) continue;
        if (t.isTouching(object)) return &t;
    }
    return nullptr;
}

bool TouchEvent::interactsWith(const DisplayObject* object) const {
    return getTouch(object) != nullptr;
}

}  // namespace pf::display
