#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velloran {

// The parts of a text-style name KIND_SIZE[_FIXED]_COLOUR[_ALIGN]: a font kind, the size at scale
// 1, a palette word, "0x" and six hexadecimal digits or six bare ones, and LEFT, RIGHT or CENTER.
// FIXED changes nothing. Names outside the grammar give nullopt.
struct TextStyleName {
    std::string kind;
    double size = 0;
    uint32_t colour = 0;
    // "left", "right" or "center"; empty when the name has no alignment part.
    std::string alignment;

    static std::optional<TextStyleName> parse(std::string_view name);
};

}  // namespace velloran
