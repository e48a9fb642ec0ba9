#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/text/TextField.h"
#include "platform/ui/Control.h"

namespace pf::ui {

// The kit's text renderer on the platform text engine: one text in an element format, with a
// separate format while disabled and one while selected (for toggles), word wrap and alignment.
// Without an explicit width it is as wide as its text, up to its maximum width (with word wrap the
// text breaks there); with one the lines align within it.
class TextRenderer : public Control {
public:
    TextRenderer();
    static std::shared_ptr<TextRenderer> create() { return std::make_shared<TextRenderer>(); }
    std::string_view styleKind() const override { return "TextRenderer"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<text::ElementFormat>& elementFormat() const { return format_; }
    void setElementFormat(std::optional<text::ElementFormat> format);
    const std::optional<text::ElementFormat>& disabledElementFormat() const { return disabledFormat_; }
    void setDisabledElementFormat(std::optional<text::ElementFormat> format);
    const std::optional<text::ElementFormat>& selectedElementFormat() const { return selectedFormat_; }
    void setSelectedElementFormat(std::optional<text::ElementFormat> format);
    bool isSelected() const { return selected_; }
    void setIsSelected(bool value);
    text::TextAlign textAlign() const { return align_; }
    void setTextAlign(text::TextAlign align);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool value);

    // The format in force now (disabled, selected or plain); the engine's default when none is set.
    text::ElementFormat currentFormat() const;
    const text::TextField& textField() const { return *field_; }
    int numLines() const { return field_->numLines(); }

protected:
    void draw() override;

private:
    std::shared_ptr<text::TextField> field_;
    std::string text_;
    std::optional<text::ElementFormat> format_;
    std::optional<text::ElementFormat> disabledFormat_;
    std::optional<text::ElementFormat> selectedFormat_;
    text::TextAlign align_ = text::TextAlign::Left;
    bool wordWrap_ = false;
    bool selected_ = false;
};

}  // namespace pf::ui
