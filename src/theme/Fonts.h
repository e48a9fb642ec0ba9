#pragma once

namespace velloran {

// The ten font kinds of text styles; the theme binds each to an embedded font.
struct Fonts {
    static constexpr const char* REGULAR = "REGULAR";
    static constexpr const char* MEDIUM = "MEDIUM";
    static constexpr const char* BOLD = "BOLD";
    static constexpr const char* HEAVY = "HEAVY";
    static constexpr const char* LIGHT = "LIGHT";
    static constexpr const char* ALT_REGULAR = "ALT_REGULAR";
    static constexpr const char* ALT_BOLD = "ALT_BOLD";
    static constexpr const char* DIGITAL = "DIGITAL";
    static constexpr const char* ROBOTO_BOLD = "ROBOTO_BOLD";
    static constexpr const char* ROBOTO_BLACK = "ROBOTO_BLACK";
};

}  // namespace velloran
