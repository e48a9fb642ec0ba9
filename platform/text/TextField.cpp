/*
 * Lays out a string as positioned glyph quads and draws them. Setters only mark the layout dirty;
 * the measuring methods and render() call ensureLayout(), which rebuilds it when it is dirty or
 * the content scale has changed. layout() decodes the text, breaks it into lines, aligns them and
 * stores quads in points with their texture coordinates, taking font metrics from FontRegistry and
 * glyph pictures from GlyphAtlas. It measures in whole font pixels and converts to points at the
 * end.
 */
#include "platform/text/TextField.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Painter.h"
#include "platform/display/Texture.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphAtlas.h"

namespace pf::text {

namespace {

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    // Each code point consumes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a
            // character.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The sequence's last byte would lie past the end. With 0xE2 0x82 ending the string, i + 2
        // reaches the size, so one U+FFFD is added and decoding ends.
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);  // cut off at the end
            break;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: for 0xC3 0xA9, 0x03 shifts to 0xC0 and joined
            // with 0x29 gives 0xE9, which is é.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the bytes after it are examined afresh and a valid
            // character among them is kept.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

struct Line {
    std::vector<char32_t> chars;
    int width = 0;  // pixels, trailing spaces left out
};

}  // namespace

TextField::TextField(std::string text, ElementFormat format, TextAlign align)
    : text_(std::move(text)), format_(std::move(format)), align_(align) {}

void TextField::setText(std::string text) {
    // Setting the same text again costs no layout, so callers may do it every frame.
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextField::setFormat(ElementFormat format) {
    if (format == format_) return;
    // Colour and alpha are applied when drawing; only the font and size need a new layout.
    if (!(format.fontDescription == format_.fontDescription) || format.fontSize != format_.fontSize)
        dirty_ = true;
    format_ = std::move(format);
}

void TextField::setAlign(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    dirty_ = true;
}

void TextField::setWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    dirty_ = true;
}

void TextField::setFieldWidth(double width) {
    // The width matters even without word wrap, because alignment uses it as the box.
    if (width == fieldWidth_) return;
    fieldWidth_ = width;
    dirty_ = true;
}

double TextField::textWidth() const {
    ensureLayout();
    return textWidth_;
}

double TextField::textHeight() const {
    ensureLayout();
    return textHeight_;
}

int TextField::numLines() const {
    ensureLayout();
    return lines_;
}

display::Rectangle TextField::localBounds() const {
    // A positive field size wins over the measured one, so the layout is needed only for a
    // dimension left at zero or below.
    const double w = fieldWidth_ > 0 ? fieldWidth_ : textWidth();
    const double h = fieldHeight_ > 0 ? fieldHeight_ : textHeight();
    return {0, 0, w, h};
}

void TextField::ensureLayout() const {
    // A new content scale needs other pixel sizes, so the glyphs must be chosen and placed again.
    if (dirty_ || layoutScale_ != display::contentScaleFactor()) layout();
}

void TextField::layout() const {
    // Cleared before the early return below: without a font the empty result stands until a setter
    // or a scale change asks for another layout.
    dirty_ = false;
    layoutScale_ = display::contentScaleFactor();
    ++layoutCount_;
    glyphs_.clear();
    textWidth_ = 0;
    textHeight_ = 0;
    lines_ = 0;

    // Glyphs are rasterised at whole pixel sizes; pixels per point makes up the rounding, so that a
    // text of 16.25 points is exactly as wide as it should be.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(format_.fontSize * layoutScale_)));
    // For 16.25 points at a content scale of 2, 32.5 rounds to 33 pixels and scale becomes 33 /
    // 16.25, about 2.03 pixels per point. A size of zero or less would break the division, so the
    // content scale stands in.
    const double scale = format_.fontSize > 0 ? pixelSize / format_.fontSize : layoutScale_;
    const FontDescription& font = format_.fontDescription;
    TTF_Font* ttf = FontRegistry::getInstance().face(font, pixelSize);
    if (ttf == nullptr) return;
    GlyphAtlas& atlas = GlyphAtlas::getInstance();

    auto advance = [&](char32_t previous, char32_t cp) {
        const Glyph* g = atlas.glyph(font, pixelSize, cp);
        int a = g != nullptr ? g->advance : 0;
        // A previous of 0 marks the start of a line, where there is no pair to kern. The placement
        // loop below adds up the same amounts, so measured and drawn widths agree.
        if (previous != 0)
            a += TTF_GetFontKerningSizeGlyphs32(ttf, static_cast<Uint32>(previous), static_cast<Uint32>(cp));
        return a;
    };
    auto measure = [&](const std::vector<char32_t>& chars) {
        int pen = 0;
        int visible = 0;
        char32_t previous = 0;
        for (char32_t cp : chars) {
            pen += advance(previous, cp);
            // Spaces move the pen but not the visible end: "ab  " measures like "ab", while the
            // gap in "a b" counts. A run of only spaces gives 0.
            if (cp != U' ') visible = pen;
            previous = cp;
        }
        return visible;
    };

    // The wrap limit in pixels, where 0 means no wrapping. The small term keeps a product such as
    // 99.9999999 from being floored to 99.
    const int maxWidth =
        wordWrap_ && fieldWidth_ > 0 ? static_cast<int>(std::floor(fieldWidth_ * scale + 1e-6)) : 0;
    std::vector<Line> lines;
    std::vector<char32_t> chars = decodeUtf8(text_);
    std::size_t start = 0;
    // Equality is allowed so that empty text still gives one line and "a\n" gives two, the second
    // one empty.
    while (start <= chars.size()) {
        std::size_t end = start;
        while (end < chars.size() && chars[end] != U'\n') ++end;
        std::vector<char32_t> paragraph(chars.begin() + static_cast<std::ptrdiff_t>(start),
                                        chars.begin() + static_cast<std::ptrdiff_t>(end));
        // Drops the carriage return of a "\r\n" line end, which would otherwise be laid out as a
        // character.
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
        if (maxWidth <= 0) {
            lines.push_back({paragraph, measure(paragraph)});
        } else {
            // Greedy: words are added while the line still fits; spaces at a break are dropped.
            Line line;
            std::size_t i = 0;
            while (i < paragraph.size()) {
                // A token is the longest run of only spaces or only other characters.
                std::size_t j = i;
                const bool space = paragraph[i] == U' ';
                while (j < paragraph.size() && (paragraph[j] == U' ') == space) ++j;
                std::vector<char32_t> token(paragraph.begin() + static_cast<std::ptrdiff_t>(i),
                                            paragraph.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
                if (space) {
                    // Spaces at the start of a line are dropped. Later ones are appended without
                    // updating the width, which leaves out trailing spaces anyway.
                    if (!line.chars.empty()) line.chars.insert(line.chars.end(), token.begin(), token.end());
                    continue;
                }
                std::vector<char32_t> candidate = line.chars;
                candidate.insert(candidate.end(), token.begin(), token.end());
                // The whole line is measured again, so kerning across the join is included.
                const int w = measure(candidate);
                // With a limit of 100, words 60 wide and a space of 10, the second word would make
                // 130, so the line is closed and the word starts the next. A word too wide even
                // for an empty line falls through to the letter loop.
                if (w <= maxWidth || line.chars.empty()) {
                    if (w <= maxWidth) {
                        line.chars = std::move(candidate);
                        line.width = w;
                        continue;
                    }
                } else {
                    lines.push_back(line);
                    line = {};
                    if (measure(token) <= maxWidth) {
                        line.chars = token;
                        line.width = measure(token);
                        continue;
                    }
                }
                // A word wider than the field on its own: broken between letters.
                for (char32_t cp : token) {
                    std::vector<char32_t> longer = line.chars;
                    longer.push_back(cp);
                    const int lw = measure(longer);
                    // The line is always empty when this loop begins. Requiring a character before
                    // a break gives every line at least one, so a field narrower than a letter
                    // still makes progress. The last piece stays open for the next word to join.
                    if (lw > maxWidth && !line.chars.empty()) {
                        lines.push_back(line);
                        line = {{cp}, measure({cp})};
                    } else {
                        line.chars = std::move(longer);
                        line.width = lw;
                    }
                }
            }
            // An empty paragraph also arrives here and gives an empty line, which keeps its height
            // in the text.
            line.width = measure(line.chars);
            lines.push_back(line);
        }
        if (end >= chars.size()) break;
        start = end + 1;
    }

    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const int lineHeight = TTF_FontLineSkip(ttf);
    // Without a field width, lines are aligned within the widest one.
    const double boxWidth = fieldWidth_ > 0 ? fieldWidth_ * scale : widest;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        double pen = 0;
        // Flooring keeps a centred line on whole pixels: a box of 101 and a line of 50 start at
        // 25, not 25.5.
        if (align_ == TextAlign::Center) pen = std::floor((boxWidth - l.width) / 2);
        if (align_ == TextAlign::Right) pen = boxWidth - l.width;
        const double top = static_cast<double>(n) * lineHeight;
        char32_t previous = 0;
        for (char32_t cp : l.chars) {
            if (previous != 0) {
                pen += TTF_GetFontKerningSizeGlyphs32(ttf, static_cast<Uint32>(previous),
                                                      static_cast<Uint32>(cp));
            }
            const Glyph* g = atlas.glyph(font, pixelSize, cp);
            // Spaces have no page and give no quad, but their advance is still added below.
            if (g != nullptr && g->page >= 0) {
                constexpr float page = GlyphAtlas::kPageSize;
                // The rectangle is converted to points, while the texture coordinates are
                // fractions of the page: x = 128 on a 512 page becomes 0.25.
                glyphs_.push_back({g->page,
                                   {(pen + g->offsetX) / scale, (top + g->offsetY) / scale, g->width / scale,
                                    g->height / scale},
                                   static_cast<float>(g->x) / page,
                                   static_cast<float>(g->y) / page,
                                   static_cast<float>(g->x + g->width) / page,
                                   static_cast<float>(g->y + g->height) / page});
            }
            if (g != nullptr) pen += g->advance;
            previous = cp;
        }
    }
    lines_ = static_cast<int>(lines.size());
    textWidth_ = widest / scale;
    // Every line counts with the full line skip: three lines of 40 pixels at a scale of 2 give 60
    // points.
    textHeight_ = static_cast<double>(lines.size()) * lineHeight / scale;
}

void TextField::render(display::Painter& painter) {
    ensureLayout();
    GlyphAtlas& atlas = GlyphAtlas::getInstance();
    for (const PlacedGlyph& g : glyphs_) {
        // Placed glyphs keep page numbers, which may no longer exist after GlyphAtlas::clear();
        // those are skipped.
        if (g.page >= atlas.numPages()) continue;
        // Colour and alpha are read at draw time, which is why setFormat() can change them without
        // a new layout.
        painter.drawQuad(g.rect, format_.color, format_.alpha, atlas.page(g.page).get(),
                         {g.u0, g.v0, g.u1, g.v1}, true);
    }
}

}  // namespace pf::text
