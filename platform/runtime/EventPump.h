#pragma once

#include "platform/core/Signal.h"

union SDL_Event;

namespace pf::runtime {

class Runtime;

// Drains SDL's event queue once per frame for the app's loop. Window focus and minimise become the
// runtime's deactivate and activate; a quit request (the window's close button, or SIGINT/SIGTERM
// as SDL reports them) becomes the runtime's cancellable exiting. Every event, these included, also
// goes to `onEvent`, where the input modules listen.
//
// Owned by the loop; the runtime must outlive it. Needs SDL's event subsystem, not video.
class EventPump {
public:
    explicit EventPump(Runtime& runtime);

    // Handles every queued event; returns how many there were.
    int poll();

    pf::core::Signal<const SDL_Event&> onEvent;

private:
    void handle(const SDL_Event& event);

    Runtime& runtime_;
};

}  // namespace pf::runtime
