/*
 * Wraps a single text field in a scroll container. Setters store the text or format and
 * invalidate; draw() then applies format and wrap width before the inherited layout measures the
 * field.
 */
#include "platform/ui/ScrollText.h"

#include <algorithm>

namespace pf::ui {

ScrollText::ScrollText() : field_(text::TextField::create()) {
    field_->setWordWrap(true);
    // Touches pass the field by and reach the container, which handles the drag.
    field_->setTouchable(false);
    setLayout(std::make_shared<VerticalLayout>());
    addChild(field_);
}

void ScrollText::setText(std::string text) {
    field_->setText(std::move(text));
    invalidate(Invalidation::Data);
}

void ScrollText::setTextFormat(std::optional<text::ElementFormat> format) {
    format_ = std::move(format);
    invalidate(Invalidation::Styles);
}

void ScrollText::setDisabledTextFormat(std::optional<text::ElementFormat> format) {
    disabledFormat_ = std::move(format);
    invalidate(Invalidation::Styles);
}

void ScrollText::draw() {
    const auto& format = !isEnabled() && disabledFormat_ ? disabledFormat_ : format_;
    field_->setFormat(format ? *format : text::ElementFormat{});
    const double width = isSet(explicitWidth()) ? explicitWidth() : maxWidth();
    // The wrap width decides the text's height, so it must be set before layoutScroller(). Width
    // 300 with side paddings 10 and 20 wraps at 270.
    if (std::isfinite(width)) field_->setFieldWidth(std::max(0.0, width - paddingLeft() - paddingRight()));
    layoutScroller();
}

}  // namespace pf::ui
