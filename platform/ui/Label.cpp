/*
 * Wraps one text renderer as a padded control: the setters hand values to the renderer and
 * invalidate the label, and draw() narrows the renderer by the paddings, validates it and measures
 * the label from the outcome.
 */
#include "platform/ui/Label.h"

#include <cmath>
#include <limits>

namespace pf::ui {

Label::Label() : renderer_(TextRenderer::create()) {
    addRawChild(renderer_);
    setTouchable(false);
}

void Label::setText(std::string text) {
    renderer_->setText(std::move(text));
    invalidate(Invalidation::Data);
}

void Label::setWordWrap(bool value) {
    renderer_->setWordWrap(value);
    invalidate(Invalidation::Styles);
}

void Label::setPadding(double value) {
    paddingTop = paddingRight = paddingBottom = paddingLeft = value;
    invalidate(Invalidation::Layout);
}

void Label::setIsEnabled(bool value) {
    Control::setIsEnabled(value);
    renderer_->setIsEnabled(value);
}

void Label::draw() {
    const double horizontal = paddingLeft + paddingRight;
    const double vertical = paddingTop + paddingBottom;
    // A label 100 wide with 10 of padding on each side gives the renderer 80, and paddings wider
    // than the label give 0 rather than a negative width.
    renderer_->setWidth(isSet(explicitWidth()) ? std::max(0.0, explicitWidth() - horizontal) : kUnset);
    renderer_->setMaxWidth(std::isfinite(maxWidth()) ? std::max(0.0, maxWidth() - horizontal)
                                                     : std::numeric_limits<double>::infinity());
    // Must come before the measuring, which reads the renderer's size.
    renderer_->validate();
    saveMeasurements(renderer_->actualWidth() + horizontal, renderer_->actualHeight() + vertical);
    renderer_->setPosition(paddingLeft, paddingTop);
    if (isSet(explicitHeight())) {
        // Text stands at the top of a taller label, as the engine draws it.
        renderer_->setHeight(std::max(0.0, actualHeight() - vertical));
        renderer_->validate();
    }
}

}  // namespace pf::ui
