/*
 * Wraps one themed label in a layout group, so that aligning the text means changing the group's
 * layout and not the label.
 */
#include "ui/AlignableLabel.h"

#include "components/LayoutGroupFactory.h"
#include "platform/ui/Layout.h"
#include "ui/ThemedLabel.h"

namespace velloran {

AlignableLabel::AlignableLabel(const std::string& style) : label_(ThemedLabel::create()) {
    setLayout(LayoutGroupFactory::centredRow());
    label_->styleNameList().add(style);
    addChild(label_);
}

void AlignableLabel::setStyle(const std::string& style) {
    // Clearing first keeps the old style from staying active beside the new one.
    label_->styleNameList().clear();
    label_->styleNameList().add(style);
}

void AlignableLabel::verticalAlign(pf::ui::VerticalAlign align) {
    // Writing the layout's field is not enough by itself; the group is also marked for a new
    // layout pass.
    layout()->verticalAlign = align;
    invalidateLayout();
}

void AlignableLabel::horizontalAlign(pf::ui::HorizontalAlign align) {
    layout()->horizontalAlign = align;
    invalidateLayout();
}

const std::string& AlignableLabel::text() const {
    return label_->text();
}

void AlignableLabel::text(const std::string& value) {
    label_->setText(value);
    // The label goes first, because the group places it by its size.
    label_->validate();
    validate();
}

void AlignableLabel::dispose() {
    if (label_) {
        // The label leaves the group before it is disposed, and the base class cleans up last.
        removeChild(label_.get());
        label_->dispose();
    }
    pf::ui::LayoutGroup::dispose();
}

}  // namespace velloran
