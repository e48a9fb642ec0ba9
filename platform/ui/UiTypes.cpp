/*
 * Turns button states into names and reads names of states and alignments back into enum values,
 * matching exact lower-case spellings.
 */
#include "platform/ui/UiTypes.h"

namespace pf::ui {

std::string_view toString(ButtonState state) {
    switch (state) {
        case ButtonState::Up:
            return "up";
        case ButtonState::Down:
            return "down";
        case ButtonState::Hover:
            return "hover";
        case ButtonState::Disabled:
            return "disabled";
    }
    // Reached only by a value outside the enum, which reads as "up".
    return "up";
}

// Accepts exactly the names toString gives; "Up" or an empty name gives nullopt.
std::optional<ButtonState> parseButtonState(std::string_view name) {
    if (name == "up") return ButtonState::Up;
    if (name == "down") return ButtonState::Down;
    if (name == "hover") return ButtonState::Hover;
    if (name == "disabled") return ButtonState::Disabled;
    return std::nullopt;
}

std::optional<HorizontalAlign> parseHorizontalAlign(std::string_view name) {
    if (name == "left") return HorizontalAlign::Left;
    if (name == "center" || name == "centre") return HorizontalAlign::Center;
    if (name == "right") return HorizontalAlign::Right;
    if (name == "justify") return HorizontalAlign::Justify;
    return std::nullopt;
}

// "center" is not a vertical name and gives nullopt, as "middle" does in the horizontal parser.
std::optional<VerticalAlign> parseVerticalAlign(std::string_view name) {
    if (name == "top") return VerticalAlign::Top;
    if (name == "middle") return VerticalAlign::Middle;
    if (name == "bottom") return VerticalAlign::Bottom;
    if (name == "justify") return VerticalAlign::Justify;
    return std::nullopt;
}

}  // namespace pf::ui
