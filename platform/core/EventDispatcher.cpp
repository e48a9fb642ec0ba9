/*
 * Keeps one signal per event type name, created when the first listener for that type is added and
 * kept, even when emptied, until the dispatcher is destroyed. Dispatching finds the signal by the
 * event's type and runs its listeners synchronously, so the call returns after they have run.
 */
#include "platform/core/EventDispatcher.h"

namespace pf::core {

Event::~Event() = default;

EventDispatcher::~EventDispatcher() = default;

Connection EventDispatcher::addEventListener(const std::string& type, Listener listener, ListenerKey key) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) {
        it = listeners_.emplace(type, std::make_unique<Signal<Event&>>()).first;
    }
    return it->second->add(std::move(listener), std::move(key));
}

// The signal stays in the map (emptied), so a dispatch of that type running now is not left
// walking a destroyed signal.
void EventDispatcher::removeEventListener(const std::string& type) {
    auto it = listeners_.find(type);
    if (it != listeners_.end()) {
        it->second->removeAll();
    }
}

bool EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key) {
    auto it = listeners_.find(type);
    return it != listeners_.end() && it->second->remove(key);
}

void EventDispatcher::removeEventListeners() {
    for (auto& [type, signal] : listeners_) {
        signal->removeAll();
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    // A type whose listeners were all removed still has its map entry, so the listener count
    // decides.
    return it != listeners_.end() && it->second->numListeners() > 0;
}

void EventDispatcher::dispatchEvent(Event& event) {
    auto it = listeners_.find(event.type);
    if (it == listeners_.end()) {
        return;
    }
    // Set only once a signal is found: an event whose type never had a listener keeps its previous
    // target.
    event.target = this;
    it->second->dispatch(event);
}

void EventDispatcher::dispatchEventWith(const std::string& type) {
    Event event(type);
    dispatchEvent(event);
}

}  // namespace pf::core
