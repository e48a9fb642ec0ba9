#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/text/TextFormat.h"

namespace pf::gfx {
class GpuTexture;
}
namespace pf::display {
class Texture;
}

namespace pf::text {

// Where one rasterised glyph lies in the atlas, and how to place it. Sizes and offsets are in
// pixels of its face size.
struct Glyph {
    int page = -1;  // -1: nothing to draw (a space)
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int offsetX = 0;  // from the pen position to the left edge of the picture
    int offsetY = 0;  // from the top of the line to the top edge of the picture
    int advance = 0;
};

// Every glyph drawn so far, rasterised once (white, with coverage as alpha) into shared pages of
// GPU texture, so that all texts draw from the same few textures and batch together. Pages keep their
// pixels and come back by themselves after a loss of the graphics context. One for the process.
class GlyphAtlas {
public:
    static GlyphAtlas& getInstance();

    // Rasterises on first use; null when the font cannot be had.
    const Glyph* glyph(const FontDescription& font, int pixelSize, char32_t codepoint);
    const std::shared_ptr<display::Texture>& page(int index) const {
        return pages_[static_cast<std::size_t>(index)].texture;
    }
    int numPages() const { return static_cast<int>(pages_.size()); }
    // The texts of a whole session fill a small part of one page this size; more pages come as
    // needed. A glyph wider or taller than a page, less the padding, is not drawn.
    static constexpr int kPageSize = 512;

    // Forgets every glyph and page (tests; fonts re-registered).
    void clear();

private:
    GlyphAtlas() = default;
    struct Page {
        std::shared_ptr<gfx::GpuTexture> gpu;
        std::shared_ptr<display::Texture> texture;
        int shelfY = 0;
        int shelfHeight = 0;
        int cursorX = 0;
    };
    bool place(int width, int height, int& page, int& x, int& y);

    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<Page> pages_;
};

}  // namespace pf::text
