/*
 * Adds a selected flag to buttons and settles each change with the toggle group, if there is one.
 * A tap arrives in trigger, which decides whether to change the flag, and then goes through
 * setIsSelected like a change by code.
 */
#include "platform/ui/ToggleButton.h"

#include "platform/ui/ToggleGroup.h"

namespace pf::ui {

ToggleButton::~ToggleButton() {
    if (group_ != nullptr) group_->removeItem(this);
}

void ToggleButton::setIsSelected(bool value) {
    if (selected_ == value) return;
    selected_ = value;
    labelRenderer_->setIsSelected(value);
    invalidate(Invalidation::Selected);
    // The group reads isSelected, so the flag is set before this call. On a selection it deselects
    // the other toggles and dispatches its own signal before this toggle's onChange.
    if (group_ != nullptr) group_->itemChanged(*this);
    onChange.dispatch();
}

void ToggleButton::setDefaultSelectedLabelFormat(text::ElementFormat f) {
    labelFormats().setDefaultSelectedValue(std::move(f));
    invalidate(Invalidation::Styles);
}

void ToggleButton::setSelectedDisabledLabelFormat(text::ElementFormat f) {
    setLabelFormatForState(std::move(f), ButtonState::Disabled, true);
}

void ToggleButton::setDefaultSelectedIcon(std::shared_ptr<display::DisplayObject> icon) {
    icons().setDefaultSelectedValue(std::move(icon));
    invalidate(Invalidation::Styles);
}

void ToggleButton::trigger() {
    Button::trigger();
    // The base trigger may leave the button disposed, hence the test after it.
    if (!isToggle || disposed()) return;
    // Within a group that requires a selection, a tap does not deselect the selected toggle.
    if (selected_ && group_ != nullptr && group_->isSelectionRequired) return;
    setIsSelected(!selected_);
}

Check::Check() {
    horizontalAlign = HorizontalAlign::Left;
}

Radio::Radio() {
    horizontalAlign = HorizontalAlign::Left;
}

void Radio::trigger() {
    Button::trigger();
    // A tap on a selected radio leaves it selected, with or without a group.
    if (!isToggle || disposed() || isSelected()) return;
    setIsSelected(true);
}

}  // namespace pf::ui
