/*
 * Forwards calls to a UI-kit label until dispose() lets it go; with no label held, both calls do
 * nothing.
 */
#include "common/UiTextLabel.h"

#include <utility>

#include "platform/ui/Label.h"

namespace velloran {

UiTextLabel::UiTextLabel(std::shared_ptr<pf::ui::Label> label) : label_(std::move(label)) {}

void UiTextLabel::setText(const std::string& text) {
    if (label_) {
        label_->setText(text);
    }
}

void UiTextLabel::dispose() {
    if (label_) {
        label_->dispose();
    }
    label_.reset();
}

}  // namespace velloran
