#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/text/TextField.h"
#include "platform/ui/ScrollContainer.h"

namespace pf::ui {

// A long text that scrolls (kind "ScrollText"): the text wraps at the container's width less its
// paddings, in textFormat (disabledTextFormat while disabled).
class ScrollText : public ScrollContainer {
public:
    ScrollText();
    static std::shared_ptr<ScrollText> create() { return std::make_shared<ScrollText>(); }
    std::string_view styleKind() const override { return "ScrollText"; }

    const std::string& text() const { return field_->text(); }
    void setText(std::string text);
    void setTextFormat(std::optional<text::ElementFormat> format);
    void setDisabledTextFormat(std::optional<text::ElementFormat> format);
    const std::optional<text::ElementFormat>& textFormat() const { return format_; }
    const text::TextField& textField() const { return *field_; }

protected:
    void draw() override;

private:
    std::shared_ptr<text::TextField> field_;
    std::optional<text::ElementFormat> format_;
    std::optional<text::ElementFormat> disabledFormat_;
};

}  // namespace pf::ui
