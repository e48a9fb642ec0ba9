#pragma once

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace pf::runtime {

// One alert of the platform's own (outside the app's display list), for the moments when the app
// cannot draw its own alerts yet.
struct NativeAlert {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // left to right
};

// Called once with the index of the pressed button, or -1 when the alert was closed without one.
using AlertCallback = std::function<void(int buttonIndex)>;

// Puts an alert up and later calls `respond` with the pressed button. The runtime's default shows an
// SDL message box on the app's window; tests install one that presses buttons themselves.
using AlertHandler = std::function<void(const NativeAlert& alert, AlertCallback respond)>;

// Shows the alert as a modal SDL message box over `window` and returns the pressed button's index
// (-1 when closed without one, or when no box could be shown; `error` then says why).
int showSdlMessageBox(SDL_Window* window, const NativeAlert& alert, std::string* error);

}  // namespace pf::runtime
