#pragma once

#include <cstdint>
#include <string>

namespace pf::text {

enum class FontWeight { Normal, Bold };
enum class FontPosture { Normal, Italic };
enum class TextAlign { Left, Center, Right };

// Which registered font a text uses: a family name and weight (posture is kept for callers that
// name it; only normal faces are registered).
struct FontDescription {
    std::string fontName;
    FontWeight fontWeight = FontWeight::Normal;
    FontPosture fontPosture = FontPosture::Normal;

    bool operator==(const FontDescription&) const = default;
};

// How a run of text looks: font, size in points, colour 0xRRGGBB and alpha 0..1.
struct ElementFormat {
    FontDescription fontDescription;
    double fontSize = 12;
    uint32_t color = 0x000000;
    double alpha = 1.0;

    bool operator==(const ElementFormat&) const = default;
};

}  // namespace pf::text
