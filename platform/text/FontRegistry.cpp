/*
 * Maps a family and weight to a font file and keeps the SDL_ttf fonts opened from those files.
 * Registration appends to or updates faces_, and a face's index there is its identity everywhere
 * else. face() resolves a description to such an index through find() and opens the file at the
 * wanted pixel size on first use, caching it in opened_. The registry owns the opened fonts and
 * closes them on replacement, clear() or destruction.
 */
#include "platform/text/FontRegistry.h"

#include <SDL_ttf.h>

#include <fstream>
#include <sstream>

namespace pf::text {

namespace {

// Called before fonts are opened here, since SDL_ttf must be initialised first; the check keeps
// repeated calls from initialising it again.
void ensureTtf() {
    if (TTF_WasInit() == 0) TTF_Init();
}

}  // namespace

FontRegistry& FontRegistry::getInstance() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() = default;

FontRegistry::~FontRegistry() {
    clear();
}

// Pointers handed out by face() dangle after this. Both containers must be emptied together,
// because the keys of opened_ hold indices into faces_.
void FontRegistry::clear() {
    for (auto& [key, font] : opened_) TTF_CloseFont(font);
    opened_.clear();
    faces_.clear();
}

pf::core::Status FontRegistry::registerFont(const std::string& family, FontWeight weight,
                                            const std::filesystem::path& file) {
    ensureTtf();
    // Opened at size 12 only to prove that the file loads. This happens before faces_ is touched,
    // so a bad file leaves an earlier registration intact.
    TTF_Font* probe = TTF_OpenFont(file.string().c_str(), 12);
    if (probe == nullptr) {
        return pf::core::Status::failure("cannot open font " + file.string() + ": " + TTF_GetError());
    }
    TTF_CloseFont(probe);
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i].family == family && faces_[i].weight == weight) {
            // The slot keeps its index, so faceId() returns the same number for the new file.
            // Glyphs already in the atlas under that number stay until GlyphAtlas::clear().
            faces_[i].file = file;
            // Faces opened from the old file are closed; they open again from the new one.
            for (auto it = opened_.begin(); it != opened_.end();) {
                if (it->first.first == static_cast<int>(i)) {
                    TTF_CloseFont(it->second);
                    // erase() invalidates the current iterator and returns the next one, so the
                    // loop advances only in the other branch.
                    it = opened_.erase(it);
                } else {
                    ++it;
                }
            }
            return pf::core::Status::success();
        }
    }
    faces_.push_back({family, weight, file});
    return pf::core::Status::success();
}

// Stops at the first bad line; fonts from the lines before it stay registered.
pf::core::Status FontRegistry::registerFontsFrom(const std::filesystem::path& directory) {
    const auto listFile = directory / "fonts.list";
    std::ifstream in(listFile);
    if (!in) return pf::core::Status::failure("cannot read " + listFile.string());
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string family;
        std::string weight;
        std::string file;
        // The last read takes the rest of the line, so the file name may itself contain '|'. A
        // line such as "Sample|bold|" fails, as nothing is left to read.
        if (!std::getline(fields, family, '|') || !std::getline(fields, weight, '|') ||
            !std::getline(fields, file)) {
            return pf::core::Status::failure(listFile.string() + ":" + std::to_string(lineNumber) +
                                             ": expected family|weight|file");
        }
        if (weight != "normal" && weight != "bold") {
            return pf::core::Status::failure(listFile.string() + ":" + std::to_string(lineNumber) +
                                             ": weight must be normal or bold");
        }
        // Any ".." is refused, even inside a plain name such as "a..b.ttf".
        if (file.find('/') != std::string::npos || file.find("..") != std::string::npos) {
            return pf::core::Status::failure(listFile.string() + ":" + std::to_string(lineNumber) +
                                             ": font file must lie in the fonts folder");
        }
        auto status =
            registerFont(family, weight == "bold" ? FontWeight::Bold : FontWeight::Normal, directory / file);
        if (!status) return status;
    }
    return pf::core::Status::success();
}

bool FontRegistry::hasFont(const std::string& family, FontWeight weight) const {
    for (const Face& f : faces_) {
        if (f.family == family && f.weight == weight) return true;
    }
    return false;
}

std::optional<FontDescription> FontRegistry::fallbackFont() const {
    if (faces_.empty()) return std::nullopt;
    FontDescription first{faces_.front().family};
    first.fontWeight = faces_.front().weight;
    return first;
}

// An exact match wins at once, then a face of the same family, then index 0. The result is -1 only
// when nothing is registered.
int FontRegistry::find(const FontDescription& font) const {
    int sameFamily = -1;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i].family != font.fontName) continue;
        if (faces_[i].weight == font.fontWeight) return static_cast<int>(i);
        sameFamily = static_cast<int>(i);
    }
    if (sameFamily >= 0) return sameFamily;
    return faces_.empty() ? -1 : 0;
}

int FontRegistry::faceId(const FontDescription& font) const {
    return find(font);
}

// The registry keeps ownership, so callers must not close the font.
_TTF_Font* FontRegistry::face(const FontDescription& font, int pixelSize) {
    const int index = find(font);
    if (index < 0) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    // The key uses the resolved index, so different descriptions that fall back to one face share
    // one opened font.
    const auto key = std::make_pair(index, pixelSize);
    if (auto it = opened_.find(key); it != opened_.end()) return it->second;
    ensureTtf();
    TTF_Font* opened = TTF_OpenFont(faces_[static_cast<std::size_t>(index)].file.string().c_str(), pixelSize);
    // A failed open is not cached, so the next call tries the file again.
    if (opened == nullptr) return nullptr;
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    opened_[key] = opened;
    return opened;
}

}  // namespace pf::text
