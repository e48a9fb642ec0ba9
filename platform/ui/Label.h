#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/TextRenderer.h"

namespace pf::ui {

// A text on its own, styled by style name (kind "Label"): the theme sets its text renderer's
// formats and alignment. Paddings surround the text; an explicit or maximum width narrows the text
// renderer by them (word wrap breaks lines there).
class Label : public Control {
public:
    // The kit's own variant names, which the theme styles as headings and details.
    static inline const std::string kAlternateStyleNameHeading = "pf-label-heading";
    static inline const std::string kAlternateStyleNameDetail = "pf-label-detail";

    Label();
    static std::shared_ptr<Label> create() { return std::make_shared<Label>(); }
    std::string_view styleKind() const override { return "Label"; }

    const std::string& text() const { return renderer_->text(); }
    void setText(std::string text);
    bool wordWrap() const { return renderer_->wordWrap(); }
    void setWordWrap(bool value);
    TextRenderer& textRenderer() { return *renderer_; }
    const TextRenderer& textRenderer() const { return *renderer_; }
    // Shorthands for the text renderer's properties.
    void setElementFormat(std::optional<text::ElementFormat> format) {
        renderer_->setElementFormat(std::move(format));
    }
    void setDisabledElementFormat(std::optional<text::ElementFormat> format) {
        renderer_->setDisabledElementFormat(std::move(format));
    }
    void setTextAlign(text::TextAlign align) { renderer_->setTextAlign(align); }

    void setPadding(double value);
    double paddingTop = 0;
    double paddingRight = 0;
    double paddingBottom = 0;
    double paddingLeft = 0;

    void setIsEnabled(bool value) override;

protected:
    void draw() override;

private:
    std::shared_ptr<TextRenderer> renderer_;
};

}  // namespace pf::ui
