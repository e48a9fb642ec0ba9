#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/text/TextFormat.h"

namespace pf::text {

// A display object that shows a text in one format: lines broken at "\n" and, with word wrap, at
// spaces so that they fit the field's width (a word longer than the width is broken between
// letters); each line aligned left, centred or right within the field.
//
// The field is fieldWidth x fieldHeight points; a size of 0 follows the text. The text is laid out
// again only when the text, the format, the alignment, the wrapping or the field width change (or the
// stage's pixel density does); drawing reuses the layout. Glyphs come from the shared glyph atlas,
// rasterised at the stage's pixel density so that scaled stages stay sharp.
class TextField : public display::DisplayObject {
public:
    TextField(std::string text = {}, ElementFormat format = {}, TextAlign align = TextAlign::Left);
    static std::shared_ptr<TextField> create(std::string text = {}, ElementFormat format = {},
                                             TextAlign align = TextAlign::Left) {
        return std::make_shared<TextField>(std::move(text), std::move(format), align);
    }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const ElementFormat& format() const { return format_; }
    void setFormat(ElementFormat format);
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    double fieldWidth() const { return fieldWidth_; }
    void setFieldWidth(double width);
    double fieldHeight() const { return fieldHeight_; }
    void setFieldHeight(double height) { fieldHeight_ = height; }

    // The laid-out text's size in points (widest line; line height times lines).
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // How many times the text was laid out (a layout runs only after a change).
    int layoutCount() const { return layoutCount_; }

    display::Rectangle localBounds() const override;
    void render(display::Painter& painter) override;

private:
    struct PlacedGlyph {
        int page;
        display::Rectangle rect;  // points, in the field's space
        float u0, v0, u1, v1;
    };
    void ensureLayout() const;
    void layout() const;

    std::string text_;
    ElementFormat format_;
    TextAlign align_;
    bool wordWrap_ = false;
    double fieldWidth_ = 0;
    double fieldHeight_ = 0;

    mutable bool dirty_ = true;
    mutable double layoutScale_ = 0;
    mutable int layoutCount_ = 0;
    mutable std::vector<PlacedGlyph> glyphs_;
    mutable double textWidth_ = 0;
    mutable double textHeight_ = 0;
    mutable int lines_ = 0;
};

}  // namespace pf::text
