#include "platform/runtime/EventPump.h"

#include <SDL.h>

#include "platform/runtime/Runtime.h"

namespace pf::runtime {

EventPump::EventPump(Runtime& runtime) : runtime_(runtime) {}

int EventPump::poll() {
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
        ++count;
        if (runtime_.exitRequested()) break;
    }
    return count;
}

void EventPump::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    runtime_.notifyDeactivate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    runtime_.notifyActivate();
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            runtime_.notifyDeactivate();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            runtime_.notifyActivate();
            break;
        case SDL_QUIT:
            runtime_.notifyExiting();
            break;
        default:
            break;
    }
    onEvent.dispatch(event);
}

}  // namespace pf::runtime
