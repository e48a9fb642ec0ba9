#pragma once

namespace velloran {

class VelloranTheme;

// The second list of text styles the theme registers at set-up, after its own: sixteen styles,
// six of which the theme registered before (the later registration wins).
class FontStyles {
public:
    static constexpr const char* BOLD_24_DARK = "BOLD_24_DARK";
    static constexpr const char* BOLD_24_DARK_DISABLED = "BOLD_24_DARK_DISABLED";
    static constexpr const char* BOLD_16_GREY_2_RIGHT = "BOLD_16_FIXED_GREY_2_RIGHT";
    static constexpr const char* BOLD_42_DARK_GREY = "BOLD_42_DARK_GREY";
    static constexpr const char* MEDIUM_32_BLACK = "MEDIUM_32_BLACK";
    static constexpr const char* HEAVY_42_WHITE = "HEAVY_42_WHITE";
    static constexpr const char* ALT_BOLD_24_F7EEF1 = "ALT_BOLD_24_F7EEF1";
    static constexpr const char* BOLD_24_444444 = "BOLD_24_444444";
    static constexpr const char* BOLD_16_WHITE = "BOLD_16_WHITE";
    static constexpr const char* BOLD_32_GREY = "BOLD_32_GREY";
    static constexpr const char* BOLD_32_WHITE = "BOLD_32_WHITE";
    static constexpr const char* BOLD_62_BLACK = "BOLD_62_BLACK";
    static constexpr const char* LIGHT_24_0x8BEA00 = "LIGHT_24_0x8BEA00";
    static constexpr const char* HEAVY_14_WHITE = "HEAVY_14_WHITE";
    static constexpr const char* HEAVY_32_WHITE = "HEAVY_32_WHITE";
    static constexpr const char* DIGITAL_32_RED = "DIGITAL_32_RED";

    explicit FontStyles(VelloranTheme& theme) : theme_(theme) {}
    // Registers the sixteen through the theme, sizes scaled and rounded by it.
    void init();

private:
    VelloranTheme& theme_;
};

}  // namespace velloran
