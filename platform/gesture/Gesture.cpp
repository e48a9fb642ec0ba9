/*
 * Turns the touch events of one display object into per-finger callbacks for a concrete
 * recogniser. attach() connects the listener, handle() picks out the touches on the target, and
 * handleTouch() updates the finger list and calls fingerBegan(), fingerMoved() or fingerEnded()
 * while the state is Possible. Those callbacks may run listeners that disable or dispose the
 * recogniser, so state is looked at afresh after them.
 */
#include "platform/gesture/Gesture.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/display/DisplayEvent.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Touch.h"
#include "platform/gesture/GestureManager.h"

namespace pf::gesture {

// The DPI is copied here, so a later install with another DPI affects only recognisers made
// afterwards.
Gesture::Gesture(display::DisplayObject* target) : target_(target), dpi_(GestureManager::instance().dpi()) {}

Gesture::~Gesture() = default;

pf::core::Status Gesture::checkCreate(const display::DisplayObject* target) {
    if (!GestureManager::instance().installed())
        return pf::core::Status::failure("gesture input is not installed");
    if (!target) return pf::core::Status::failure("no display object to attach the gesture to");
    if (target->disposed()) return pf::core::Status::failure("the display object is disposed");
    return pf::core::Status::success();
}

display::DisplayObject* Gesture::target() const {
    return listener_.connected() ? target_ : nullptr;
}

void Gesture::attach() {
    // The target holds this listener and may also own the recogniser; a strong pointer in the
    // capture would then keep both alive in a cycle. weak_from_this() needs an existing
    // shared_ptr, which is why this cannot be done in the constructor.
    std::weak_ptr<Gesture> weak = weak_from_this();
    listener_ = target_->addEventListener(display::events::kTouch, [weak](pf::core::Event& event) {
        auto self = weak.lock();  // keeps the recogniser alive while its listeners run
        if (!self) return;
        if (const auto* touchEvent = dynamic_cast<const display::TouchEvent*>(&event))
            self->handle(*touchEvent);
    });
}

void Gesture::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!enabled_) startOver();
}

// Unlike setEnabled(false), this does not call resetGesture(), and nothing sets disposed_ back.
void Gesture::dispose() {
    disposed_ = true;
    listener_.disconnect();
    fingers_.clear();
    state_ = GestureState::Possible;
}

void Gesture::handle(const display::TouchEvent& event) {
    if (!enabled_ || disposed_) return;
    // The event comes from the target's own listener, so the target is alive.
    for (const auto& touch : event.touches) {
        if (touch.phase() == display::TouchPhase::Hover || !touch.isTouching(target_)) continue;
        handleTouch(touch);
        // A listener may have switched it off or disposed the target.
        if (!enabled_ || disposed_ || !listener_.connected()) return;
    }
}

void Gesture::handleTouch(const display::Touch& touch) {
    const double ppp = GestureManager::instance().pixelsPerPoint();
    // Stage points become screen pixels: at a scale of 2, a touch at (10, 20) is followed at (20,
    // 40).
    const display::Point at{touch.globalX() * ppp, touch.globalY() * ppp};
    const int64_t now = pf::core::Clock::runtime().nowMs();
    auto found =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == touch.id(); });

    switch (touch.phase()) {
        case display::TouchPhase::Began: {
            // A finger that begins again lost its end on the way: what it was doing is over.
            if (found != fingers_.end()) startOver();
            // Added even when the gesture is already recognised or failed, since the state may
            // only return to Possible once the list is empty.
            fingers_.push_back({touch.id(), at, at, now, now});
            if (state_ == GestureState::Possible) fingerBegan(fingers_.back());
            break;
        }
        case display::TouchPhase::Moved: {
            if (found == fingers_.end()) return;
            found->current = at;
            found->lastMs = now;
            // The callback gets a reference into fingers_. A listener that disables the recogniser
            // clears that list, so an implementation must be done with the finger before it
            // dispatches.
            if (state_ == GestureState::Possible) fingerMoved(*found);
            break;
        }
        case display::TouchPhase::Ended: {
            if (found == fingers_.end()) return;
            found->current = at;
            found->lastMs = now;
            // A copy, because the callback may clear fingers_ and the id is still needed
            // afterwards to find the entry again.
            const Finger ended = *found;
            if (state_ == GestureState::Possible) fingerEnded(ended);
            // The listeners of a recognised gesture may have disabled or reset it.
            auto again = std::find_if(fingers_.begin(), fingers_.end(),
                                      [&](const Finger& f) { return f.id == ended.id; });
            if (again != fingers_.end()) fingers_.erase(again);
            if (fingers_.empty()) startOver();
            break;
        }
        case display::TouchPhase::Hover:
            break;
    }
}

void Gesture::startOver() {
    fingers_.clear();
    resetGesture();
    state_ = GestureState::Possible;
}

}  // namespace pf::gesture
