/*
 * Translates a NativeAlert into SDL's message box structures, blocks until the box closes, and
 * hands SDL's answer back as a button index.
 */
#include "platform/runtime/NativeAlert.h"

#include <SDL.h>

namespace pf::runtime {

int showSdlMessageBox(SDL_Window* window, const NativeAlert& alert, std::string* error) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    buttons.reserve(alert.buttons.size());
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // The button id is the index, so `pressed` needs no translation. The text pointer borrows
        // from `alert`, which must stay unchanged until the box closes.
        buttons.push_back(SDL_MessageBoxButtonData{flags, static_cast<int>(i), alert.buttons[i].c_str()});
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = window;
    data.title = alert.title.c_str();
    data.message = alert.message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.empty() ? nullptr : buttons.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        if (error != nullptr) *error = SDL_GetError();
        return -1;
    }
    return pressed;
}

}  // namespace pf::runtime
