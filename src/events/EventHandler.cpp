#include "events/EventHandler.h"

#include "events/PlayerEvent.h"

namespace velloran {

EventHandler& EventHandler::getInstance() {
    static EventHandler instance;
    return instance;
}

void EventHandler::resetInstance() {
    getInstance().event.reset();
}

bool EventHandler::isFeatureActive(const std::string& feature) const {
    return event && event->hasFeature(feature);
}

}  // namespace velloran
