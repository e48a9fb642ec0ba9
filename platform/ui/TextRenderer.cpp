/*
 * Hands one text and its settings to a text field and reports the size the field measures. Setters
 * only store a value and mark the control invalid; draw later passes everything to the field at
 * once, so the field can lag behind the properties until the next validation.
 */
#include "platform/ui/TextRenderer.h"

#include <cmath>

namespace pf::ui {

TextRenderer::TextRenderer() : field_(text::TextField::create()) {
    addRawChild(field_);
    setTouchable(false);
}

void TextRenderer::setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    invalidate(Invalidation::Data);
}

void TextRenderer::setElementFormat(std::optional<text::ElementFormat> format) {
    format_ = std::move(format);
    invalidate(Invalidation::Styles);
}

void TextRenderer::setDisabledElementFormat(std::optional<text::ElementFormat> format) {
    disabledFormat_ = std::move(format);
    invalidate(Invalidation::Styles);
}

void TextRenderer::setSelectedElementFormat(std::optional<text::ElementFormat> format) {
    selectedFormat_ = std::move(format);
    invalidate(Invalidation::Styles);
}

void TextRenderer::setIsSelected(bool value) {
    if (selected_ == value) return;
    selected_ = value;
    invalidate(Invalidation::Selected);
}

void TextRenderer::setTextAlign(text::TextAlign align) {
    if (align_ == align) return;
    align_ = align;
    invalidate(Invalidation::Styles);
}

void TextRenderer::setWordWrap(bool value) {
    if (wordWrap_ == value) return;
    wordWrap_ = value;
    invalidate(Invalidation::Styles);
}

text::ElementFormat TextRenderer::currentFormat() const {
    // Disabled wins over selected, and each falls through when its format is unset: a disabled,
    // selected text with only a selected format uses that one.
    if (!isEnabled() && disabledFormat_) return *disabledFormat_;
    if (selected_ && selectedFormat_) return *selectedFormat_;
    if (format_) return *format_;
    return {};
}

void TextRenderer::draw() {
    field_->setText(text_);
    field_->setFormat(currentFormat());
    field_->setAlign(align_);
    field_->setWordWrap(wordWrap_);
    // An explicit width wins; the maximum counts only with word wrap and when finite. Otherwise
    // the width passed is 0.
    double fieldWidth = 0;
    if (isSet(explicitWidth())) {
        fieldWidth = explicitWidth();
    } else if (wordWrap_ && std::isfinite(maxWidth())) {
        fieldWidth = maxWidth();
    }
    field_->setFieldWidth(fieldWidth);
    double measuredWidth = field_->textWidth();
    // With a wrap limit of 200, a measured 203.5 is reported as 200. Other sizes are rounded up
    // below, 57.2 to 58.
    if (fieldWidth > 0 && !isSet(explicitWidth()) && measuredWidth > fieldWidth) measuredWidth = fieldWidth;
    saveMeasurements(std::ceil(measuredWidth), std::ceil(field_->textHeight()));
    // Lines align within the renderer's final width.
    if (align_ != text::TextAlign::Left || wordWrap_) field_->setFieldWidth(actualWidth());
    field_->setFieldHeight(actualHeight());
}

}  // namespace pf::ui
