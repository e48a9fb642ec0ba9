#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace pf::ui {

// Where items sit across or along a layout. Justify stretches them to fill the space.
enum class HorizontalAlign { Left, Center, Right, Justify };
enum class VerticalAlign { Top, Middle, Bottom, Justify };
enum class Direction { Horizontal, Vertical };

// The touch states of a button. Toggles add a selected side to each.
enum class ButtonState { Up, Down, Hover, Disabled };

// Where an icon (or accessory) stands relative to the label.
enum class RelativePosition { Left, Right, Top, Bottom };

// Scroll policy of a scroller along one axis: Auto scrolls only when the content is larger.
enum class ScrollPolicy { Auto, On, Off };
// Whether scroll bars are drawn; the app never shows them.
enum class ScrollBarDisplayMode { None, Float, Fixed };

// "up", "down", "hover", "disabled".
std::string_view toString(ButtonState state);
std::optional<ButtonState> parseButtonState(std::string_view name);
// "left", "center", "right", "justify" ("centre" is accepted too). Unknown names give nullopt.
std::optional<HorizontalAlign> parseHorizontalAlign(std::string_view name);
// "top", "middle", "bottom", "justify".
std::optional<VerticalAlign> parseVerticalAlign(std::string_view name);

// What part of a control needs work at its next validation; flags combine.
enum class Invalidation : uint32_t {
    None = 0,
    Data = 1u << 0,
    Size = 1u << 1,
    State = 1u << 2,
    Styles = 1u << 3,
    Layout = 1u << 4,
    Selected = 1u << 5,
    Skin = 1u << 6,
    Scroll = 1u << 7,
    // A child control changed; the container may need to lay out again.
    Children = 1u << 8,
    All = 0xFFFFu,
};
constexpr Invalidation operator|(Invalidation a, Invalidation b) {
    return static_cast<Invalidation>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool any(Invalidation set, Invalidation flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

// An unset size or position (NaN), as the app's Number.
inline constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
inline bool isSet(double value) {
    return !std::isnan(value);
}

}  // namespace pf::ui
