#pragma once

#include "platform/core/Signal.h"

union SDL_Event;

namespace pf::runtime {

class Runtime;

// What the mouse (or a finger on a touch screen) did, in window pixels.
enum class PointerAction { Down, Move, Up };

// Drains SDL's event queue once per frame for the app's loop. Window focus and minimise become the
// runtime's deactivate and activate; a quit request (the window's close button, or SIGINT/SIGTERM
// as SDL reports them) becomes the runtime's cancellable exiting. Every event, these included, also
// goes to `onEvent`; the primary button's presses and moves, key presses and size changes also go
// to the signals below, so that input code above the runtime needs no SDL types.
//
// Owned by the loop; the runtime must outlive it. Needs SDL's event subsystem, not video.
class EventPump {
public:
    explicit EventPump(Runtime& runtime);

    // Handles every queued event; returns how many there were.
    int poll();

    pf::core::Signal<const SDL_Event&> onEvent;
    // x, y in drawable pixels (window coordinates scaled to the drawable when they differ).
    pf::core::Signal<double, double, PointerAction> onPointer;
    // The key's code (SDL's key codes); repeats of a held key are not sent.
    pf::core::Signal<int> onKeyDown;
    // The drawable's new size in pixels.
    pf::core::Signal<int, int> onResize;

private:
    void handle(const SDL_Event& event);
    void pointer(uint32_t windowId, double x, double y, PointerAction action);

    Runtime& runtime_;
};

}  // namespace pf::runtime
