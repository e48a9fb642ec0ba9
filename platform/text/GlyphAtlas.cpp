/*
 * Rasterises glyphs on demand and packs their coverage into shared texture pages. glyph() looks up
 * the face, size and code point; on a miss it renders through SDL_ttf, trims the picture to its
 * covered pixels, has place() reserve a spot and uploads the alpha there. The resulting record is
 * cached, including for characters with nothing to draw. Face numbers come from FontRegistry, so
 * the cache holds good only while those numbers keep their files.
 */
#include "platform/text/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/display/Texture.h"
#include "platform/gfx/GpuTexture.h"
#include "platform/text/FontRegistry.h"

namespace pf::text {

namespace {

// Reserved to the right of and below each glyph, so that filtered sampling at its edge does not
// reach a neighbour.
constexpr int kPadding = 1;

// The face sits from bit 48 up, the size in bits 32 to 47 and the code point below. Face 2 at 16
// pixels with 'A' (0x41) gives 0x0002001000000041. Keys stay distinct only while face and size
// each fit in 16 bits.
uint64_t keyOf(int face, int pixelSize, char32_t codepoint) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(face)) << 48) |
           (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize) & 0xFFFF) << 32) |
           static_cast<uint64_t>(codepoint);
}

}  // namespace

GlyphAtlas& GlyphAtlas::getInstance() {
    static GlyphAtlas atlas;
    return atlas;
}

// Glyph pointers and page numbers obtained earlier are stale after this.
void GlyphAtlas::clear() {
    glyphs_.clear();
    pages_.clear();
}

// Packs in shelves: glyphs go left to right, and when a row is full the next starts below its
// tallest glyph. A 20x30 glyph reserves 21x31, so on a fresh page it lies at (0, 0) and the next
// one starts at x = 21. The outputs are set only when the result is true.
bool GlyphAtlas::place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding;
    const int h = height + kPadding;
    // With the padding, the largest side that fits is 511.
    if (w > kPageSize || h > kPageSize) return false;
    if (!pages_.empty()) {
        // Only the last page is tried; space left on earlier pages is not used again.
        Page& p = pages_.back();
        if (p.cursorX + w > kPageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + h <= kPageSize) {
            page = static_cast<int>(pages_.size()) - 1;
            x = p.cursorX;
            y = p.shelfY;
            p.cursorX += w;
            // The shelf may still grow, because nothing has been placed below it yet.
            p.shelfHeight = std::max(p.shelfHeight, h);
            return true;
        }
    }
    Page fresh;
    fresh.gpu = gfx::GpuTexture::createCoverage(kPageSize, kPageSize);
    fresh.texture = display::Texture::fromGpuTexture(fresh.gpu);
    pages_.push_back(std::move(fresh));
    Page& p = pages_.back();
    page = static_cast<int>(pages_.size()) - 1;
    x = 0;
    y = 0;
    p.cursorX = w;
    p.shelfHeight = h;
    return true;
}

// The returned pointer survives later insertions, since unordered_map does not move its elements
// on a rehash; clear() ends it.
const Glyph* GlyphAtlas::glyph(const FontDescription& font, int pixelSize, char32_t codepoint) {
    FontRegistry& fonts = FontRegistry::getInstance();
    const int face = fonts.faceId(font);
    if (face < 0) return nullptr;
    const uint64_t key = keyOf(face, pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    TTF_Font* ttf = fonts.face(font, pixelSize);
    if (ttf == nullptr) return nullptr;
    // Face 0 is the fallback itself. Excluding it ends the recursion after one step.
    if (face != 0 && TTF_GlyphIsProvided32(ttf, static_cast<Uint32>(codepoint)) == 0) {
        // A character the font lacks (the digital display face has no comma) is drawn from the
        // first registered font instead of as the font's replacement box.
        if (const std::optional<FontDescription> fallback = fonts.fallbackFont()) {
            if (const Glyph* borrowed = glyph(*fallback, pixelSize, codepoint)) {
                // The copy points at the same atlas area, so nothing is rasterised twice, and the
                // next lookup under this font's key hits directly.
                return &(glyphs_[key] = *borrowed);
            }
        }
    }

    Glyph g;
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(ttf, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // Not in the font: shown as the font's replacement box if it has one, else as nothing.
        advance = 0;
    }
    g.advance = advance;
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(ttf, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
    if (rendered != nullptr) {
        // RGBA32 fixes the byte order on every platform, so alpha is the fourth byte of each
        // pixel.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (rgba != nullptr) {
            SDL_LockSurface(rgba);
            // Trim to the pixels that carry coverage.
            int left = rgba->w;
            // The limits start crossed over, so a picture without coverage leaves right below left
            // and is skipped, keeping page at -1.
            int right = -1;
            int top = rgba->h;
            int bottom = -1;
            const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
            for (int row = 0; row < rgba->h; ++row) {
                for (int col = 0; col < rgba->w; ++col) {
                    // Rows are stepped by pitch, as a surface may pad them beyond four bytes per
                    // pixel.
                    if (pixels[row * rgba->pitch + col * 4 + 3] != 0) {
                        left = std::min(left, col);
                        right = std::max(right, col);
                        top = std::min(top, row);
                        bottom = std::max(bottom, row);
                    }
                }
            }
            if (right >= left && bottom >= top) {
                const int w = right - left + 1;
                const int h = bottom - top + 1;
                int page = 0;
                int x = 0;
                int y = 0;
                if (place(w, h, page, x, y)) {
                    std::vector<uint8_t> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                    for (int row = 0; row < h; ++row) {
                        for (int col = 0; col < w; ++col) {
                            coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(col)] =
                                pixels[(top + row) * rgba->pitch + (left + col) * 4 + 3];
                        }
                    }
                    pages_[static_cast<std::size_t>(page)].gpu->updateCoverage(x, y, w, h, coverage.data());
                    g.page = page;
                    g.x = x;
                    g.y = y;
                    g.width = w;
                    g.height = h;
                    // The glyph's picture starts at the pen, moved left when the glyph reaches back.
                    g.offsetX = left + std::min(0, minx);
                    g.offsetY = top;
                }
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    }
    // A glyph that could not be rendered or placed is cached too: it is not tried again, yet its
    // advance still moves the pen.
    return &(glyphs_[key] = g);
}

}  // namespace pf::text
