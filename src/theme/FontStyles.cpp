/*
 * Walks a table of text styles and registers each row through the theme's createFontStyle. The
 * theme calls it at the end of its initFonts, when the font kinds are bound and its own styles are
 * in place, so a row with a known name replaces the earlier style.
 */
#include "theme/FontStyles.h"

#include "theme/Fonts.h"
#include "theme/VelloranTheme.h"

namespace velloran {

void FontStyles::init() {
    // The alignment is a column of its own because it often cannot be read from the name:
    // BOLD_32_WHITE is right-aligned and HEAVY_32_WHITE is centred.
    const struct {
        const char* name;
        const char* kind;
        double size;
        uint32_t colour;
        const char* align;
    } styles[] = {
        {BOLD_24_DARK, Fonts::BOLD, 24, VelloranTheme::DARK_TEXT_COLOR, "left"},
        {BOLD_24_DARK_DISABLED, Fonts::BOLD, 24, VelloranTheme::DARK_DISABLED_TEXT_COLOR, "left"},
        {BOLD_16_GREY_2_RIGHT, Fonts::BOLD, 16, VelloranTheme::GREY_TEXT_COLOR_2, "right"},
        {BOLD_42_DARK_GREY, Fonts::BOLD, 42, VelloranTheme::DARK_GREY_TEXT_COLOR, "right"},
        {MEDIUM_32_BLACK, Fonts::MEDIUM, 32, VelloranTheme::BLACK_TEXT_COLOR, "center"},
        {HEAVY_42_WHITE, Fonts::HEAVY, 42, VelloranTheme::WHITE_TEXT_COLOR, "center"},
        {ALT_BOLD_24_F7EEF1, Fonts::ALT_BOLD, 24, 0xF7EEF1, "center"},
        {BOLD_24_444444, Fonts::BOLD, 24, 0x444444, "left"},
        {BOLD_16_WHITE, Fonts::BOLD, 16, VelloranTheme::WHITE_TEXT_COLOR, "center"},
        {BOLD_32_GREY, Fonts::BOLD, 32, VelloranTheme::GREY_TEXT_COLOR_2, "right"},
        {BOLD_32_WHITE, Fonts::BOLD, 32, VelloranTheme::WHITE_TEXT_COLOR, "right"},
        {BOLD_62_BLACK, Fonts::BOLD, 62, VelloranTheme::BLACK_TEXT_COLOR, "right"},
        {LIGHT_24_0x8BEA00, Fonts::LIGHT, 24, 0x8BEA00, "center"},
        {HEAVY_14_WHITE, Fonts::HEAVY, 14, VelloranTheme::WHITE_TEXT_COLOR, "center"},
        {HEAVY_32_WHITE, Fonts::HEAVY, 32, VelloranTheme::WHITE_TEXT_COLOR, "center"},
        // Drawn in the bold face, in a red of its own, whatever its name says.
        {DIGITAL_32_RED, Fonts::BOLD, 32, 0xFF2C32, "center"},
    };
    // Sizes are scaled here, before createFontStyle, which takes them as final: at scale 0.5 a 42
    // is passed as 21.
    for (const auto& style : styles) {
        theme_.createFontStyle(style.name, style.kind, theme_.getScaledFontSize(style.size), style.colour,
                               style.align);
    }
}

}  // namespace velloran
