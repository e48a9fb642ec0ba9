/*
 * Builds display events; the frame event never bubbles, since it is dispatched at the stage
 * itself.
 */
#include "platform/display/DisplayEvent.h"

namespace pf::display {

DisplayEvent::DisplayEvent(std::string eventType, bool bubbles_)
    : pf::core::Event(std::move(eventType)), bubbles(bubbles_) {}

EnterFrameEvent::EnterFrameEvent(double seconds)
    : DisplayEvent(events::kEnterFrame, false), passedTime(seconds) {}

}  // namespace pf::display
