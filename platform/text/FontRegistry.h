#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Result.h"
#include "platform/text/TextFormat.h"

struct _TTF_Font;

namespace pf::text {

// The fonts texts can use, registered by family name and weight from font files (TrueType or
// OpenType), and the opened faces at each pixel size. One for the process: getInstance().
//
// A text asking for a family and weight that are not registered gets the other weight of that
// family, or else the first font registered.
class FontRegistry {
public:
    static FontRegistry& getInstance();

    // Fails when the file cannot be opened as a font. A second registration of a family and weight
    // replaces the first.
    pf::core::Status registerFont(const std::string& family, FontWeight weight,
                                  const std::filesystem::path& file);
    // Registers every line "family|normal or bold|file name" of the file "fonts.list" in `directory`.
    pf::core::Status registerFontsFrom(const std::filesystem::path& directory);
    bool hasFont(const std::string& family, FontWeight weight) const;
    std::size_t numFonts() const { return faces_.size(); }
    // Closes every face and forgets every font (tests start clean with it).
    void clear();

    // The face for a description at a pixel size; null when no font is registered at all.
    _TTF_Font* face(const FontDescription& font, int pixelSize);
    // A small number that tells faces apart (for glyph caches); -1 when there is none.
    int faceId(const FontDescription& font) const;
    // The first font registered: where a character that a text's own font lacks is drawn from.
    // Null when no font is registered.
    std::optional<FontDescription> fallbackFont() const;

    ~FontRegistry();

private:
    FontRegistry();
    struct Face {
        std::string family;
        FontWeight weight;
        std::filesystem::path file;
    };
    int find(const FontDescription& font) const;

    std::vector<Face> faces_;
    std::map<std::pair<int, int>, _TTF_Font*> opened_;
};

}  // namespace pf::text
