/*
 * Translates SDL events into runtime notifications and signals free of SDL types. poll() takes
 * events off the queue one at a time and hands each to handle(), which makes the specific calls
 * first and then passes the raw event to onEvent.
 */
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
        // Checked after each event, so once an exit is requested the later events stay in SDL's
        // queue. The event that caused it is counted.
        if (runtime_.exitRequested()) break;
    }
    return count;
}

void EventPump::pointer(uint32_t windowId, double x, double y, PointerAction action) {
    // On a high-density screen the drawable has more pixels than the window has points.
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int windowWidth = 0;
        int windowHeight = 0;
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        // With a window 800 points wide and a drawable of 1600 pixels, x = 100 becomes 200. An
        // unknown window or a zero size leaves the coordinates as they came.
        if (windowWidth > 0 && windowHeight > 0 && drawableWidth > 0 && drawableHeight > 0) {
            x *= static_cast<double>(drawableWidth) / windowWidth;
            y *= static_cast<double>(drawableHeight) / windowHeight;
        }
    }
    onPointer.dispatch(x, y, action);
}

void EventPump::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                pointer(event.button.windowID, event.button.x, event.button.y,
                        event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up);
            }
            break;
        case SDL_MOUSEMOTION:
            pointer(event.motion.windowID, event.motion.x, event.motion.y, PointerAction::Move);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) onKeyDown.dispatch(static_cast<int>(event.key.keysym.sym));
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // Minimising can bring both events, so the runtime may be told to deactivate twice
                // in a row; nothing here filters repeats.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    runtime_.notifyDeactivate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    runtime_.notifyActivate();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
                        int width = 0;
                        int height = 0;
                        // Asks for the drawable's size because the event itself carries the
                        // window's size in points, which differs on a high-density screen.
                        SDL_GL_GetDrawableSize(window, &width, &height);
                        onResize.dispatch(width, height);
                    }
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
    // Reached from every case, since each break leaves only the switch; a return in a case would
    // hide that event from onEvent.
    onEvent.dispatch(event);
}

}  // namespace pf::runtime
