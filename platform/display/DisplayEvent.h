#pragma once

#include <string>

#include "platform/core/EventDispatcher.h"

namespace pf::display {

class DisplayObject;

// Event types the display list dispatches.
namespace events {
inline const std::string kTouch = "touch";
inline const std::string kAdded = "added";                // to a parent; at the child only
inline const std::string kRemoved = "removed";            // from a parent; at the child only
inline const std::string kAddedToStage = "addedToStage";  // at every object of the subtree
inline const std::string kRemovedFromStage = "removedFromStage";
inline const std::string kEnterFrame = "enterFrame";  // at the stage, once per frame
inline const std::string kContextCreated =
    "context created";  // at the stage, after the GPU context came back
}  // namespace events

// An event that travels through the display list. When it bubbles, it is dispatched at its source
// and then at each parent in turn until one of the listeners calls stopPropagation(); the listeners
// of the object where that happens still all run.
struct DisplayEvent : pf::core::Event {
    DisplayEvent(std::string eventType, bool bubbles);

    bool bubbles = false;
    // The object the event was dispatched at.
    DisplayObject* source = nullptr;
    // The object whose listeners are running now.
    DisplayObject* current = nullptr;

    void stopPropagation() { stopped_ = true; }
    bool propagationStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

// Sent at the stage once per frame with the time since the previous frame.
struct EnterFrameEvent : DisplayEvent {
    explicit EnterFrameEvent(double seconds);
    double passedTime;  // seconds
};

}  // namespace pf::display
