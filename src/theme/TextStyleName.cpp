/*
 * Splits a text style name into font kind, size, colour and alignment, which the theme uses to
 * register its regular styles from their names alone. The name is eaten from both ends: kind, size
 * and FIXED from the front, then the alignment from the back, and what remains must be a colour as
 * a whole. A part that does not fit ends the parse with nullopt.
 */
#include "theme/TextStyleName.h"

#include <cctype>

#include "theme/Fonts.h"
#include "theme/VelloranTheme.h"

namespace velloran {

namespace {

// Shortens `text` in place on a match and leaves it untouched otherwise.
bool consumeSuffix(std::string_view& text, std::string_view suffix) {
    // Strictly longer, so that something is left for the colour: a text that is just "_LEFT" is
    // not consumed.
    if (text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix) {
        text.remove_suffix(suffix.size());
        return true;
    }
    return false;
}

std::optional<uint32_t> hexColour(std::string_view digits) {
    // Exactly six digits keep the value within 0xFFFFFF and rule out overflow.
    if (digits.size() != 6) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value =
            value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    }
    return value;
}

// Compares the complete word, so DARK and DARK_GREY cannot be confused and the order of the rows
// does not matter.
std::optional<uint32_t> colourWord(std::string_view word) {
    const struct {
        std::string_view word;
        uint32_t colour;
    } palette[] = {
        {"WHITE", VelloranTheme::WHITE_TEXT_COLOR},
        {"BLACK", VelloranTheme::BLACK_TEXT_COLOR},
        {"LIGHT", VelloranTheme::LIGHT_TEXT_COLOR},
        {"DARK", VelloranTheme::DARK_TEXT_COLOR},
        {"DISABLED", VelloranTheme::DISABLED_TEXT_COLOR},
        {"DARK_DISABLED", VelloranTheme::DARK_DISABLED_TEXT_COLOR},
        {"GREY_2", VelloranTheme::GREY_TEXT_COLOR_2},
        {"DARK_GREY", VelloranTheme::DARK_GREY_TEXT_COLOR},
        {"ALMOST_BLACK", VelloranTheme::ALMOST_BLACK_COLOR},
        {"YELLOW", VelloranTheme::YELLOW_TEXT_COLOR},
        {"DARK_YELLOW", VelloranTheme::DARK_YELLOW_TEXT_COLOR},
        {"RED", VelloranTheme::RED_TEXT_COLOR},
    };
    for (const auto& entry : palette) {
        if (entry.word == word) return entry.colour;
    }
    // The prefix needs a small x. A word such as "0x39010" has seven characters, fits neither form
    // and gives nullopt.
    if (word.size() == 8 && word.substr(0, 2) == "0x") return hexColour(word.substr(2));
    return hexColour(word);
}

}  // namespace

// "BOLD_16_FIXED_GREY_2_RIGHT" gives kind BOLD and size 16, drops FIXED_, takes "right" from the
// end and looks up "GREY_2".
std::optional<TextStyleName> TextStyleName::parse(std::string_view name) {
    // Longer kinds first, so that ALT_BOLD is not read as ALT_ then BOLD.
    static constexpr std::string_view kinds[] = {
        Fonts::ALT_REGULAR, Fonts::ALT_BOLD, Fonts::ROBOTO_BOLD, Fonts::ROBOTO_BLACK, Fonts::REGULAR,
        Fonts::MEDIUM,      Fonts::BOLD,     Fonts::HEAVY,       Fonts::LIGHT,        Fonts::DIGITAL};
    TextStyleName parts;
    std::string_view rest;
    for (std::string_view kind : kinds) {
        // The length test makes the index of the underscore valid and leaves at least one
        // character after it.
        if (name.size() > kind.size() + 1 && name.substr(0, kind.size()) == kind &&
            name[kind.size()] == '_') {
            parts.kind = std::string(kind);
            rest = name.substr(kind.size() + 1);
            break;
        }
    }
    if (parts.kind.empty()) return std::nullopt;
    std::size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
    // One to four digits followed by an underscore are required, so the conversion below cannot
    // fail or overflow.
    if (digits == 0 || digits > 4 || digits >= rest.size() || rest[digits] != '_') return std::nullopt;
    parts.size = std::stod(std::string(rest.substr(0, digits)));
    rest.remove_prefix(digits + 1);
    if (rest.substr(0, 6) == "FIXED_") rest.remove_prefix(6);
    // Must be done before the colour lookup, because colour words may hold underscores themselves
    // and are matched whole.
    if (consumeSuffix(rest, "_LEFT")) {
        parts.alignment = "left";
    } else if (consumeSuffix(rest, "_RIGHT")) {
        parts.alignment = "right";
    } else if (consumeSuffix(rest, "_CENTER")) {
        parts.alignment = "center";
    }
    const std::optional<uint32_t> colour = colourWord(rest);
    if (!colour) return std::nullopt;
    parts.colour = *colour;
    return parts;
}

}  // namespace velloran
