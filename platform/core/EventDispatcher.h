#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace pf::core {

class EventDispatcher;

// An event by type name. Subclass it to carry a payload; listeners downcast by type.
struct Event {
    Event() = default;
    explicit Event(std::string eventType) : type(std::move(eventType)) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event();

    std::string type;
    // The dispatcher currently dispatching the event; set by dispatchEvent.
    EventDispatcher* target = nullptr;
};

// Listeners by event type, for objects that announce events by name rather than by a typed
// signal. Per type, listeners follow the signal rules (order of addition, snapshot per dispatch).
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener with a non-empty key already present for that type is not added twice.
    Connection addEventListener(const std::string& type, Listener listener, ListenerKey key = {});
    // Removes every listener of that type.
    void removeEventListener(const std::string& type);
    // Removes the listener of that type with that key.
    bool removeEventListener(const std::string& type, const ListenerKey& key);
    void removeEventListeners();
    bool hasEventListener(const std::string& type) const;

    void dispatchEvent(Event& event);
    void dispatchEvent(Event&& event) { dispatchEvent(event); }
    // Dispatches a plain Event of that type.
    void dispatchEventWith(const std::string& type);

private:
    std::map<std::string, std::unique_ptr<Signal<Event&>>, std::less<>> listeners_;
};

}  // namespace pf::core
