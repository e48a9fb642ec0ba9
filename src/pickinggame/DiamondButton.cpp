/*
 * Builds one cell of the diamond grid, which places itself from its column and row and later takes
 * a scratch picture and a value label on top.
 */
#include "pickinggame/DiamondButton.h"

#include <string>

#include "common/NumberFormatUtil.h"
#include "platform/display/DisplayObject.h"
#include "theme/ButtonStyles.h"
#include "theme/FontStyles.h"
#include "ui/ThemedLabel.h"

namespace velloran {

DiamondButton::DiamondButton(int column, int row, double scale) : column_(column), row_(row), scale_(scale) {
    // Column 2 of row 1 is "diamond7", at x = 2 * (94 + 8) = 204 and y = 65 + 8 = 73 before
    // scaling.
    setName("diamond" + std::to_string(row * 5 + column));
    styleNameList().add(ButtonStyles::DIAMOND);
    isToggle = false;
    setSize(WIDTH * scale, HEIGHT * scale);
    setX(column * (WIDTH + GAP) * scale);
    setY(row * (HEIGHT + GAP) * scale);
}

void DiamondButton::addScratch(const std::shared_ptr<pf::display::DisplayObject>& picture) {
    // A missing picture is skipped, so the diamond can still show its value.
    if (!picture) return;
    picture->setName("scratch");
    picture->setX((WIDTH * scale_ - picture->width()) / 2);
    picture->setY((HEIGHT * scale_ - picture->height()) / 2);
    addRawChild(picture);
}

void DiamondButton::addValueLabel(double value) {
    valueLabel_ = ThemedLabel::create();
    valueLabel_->setName("valueLabel");
    valueLabel_->styleNameList().add(FontStyles::BOLD_24_444444);
    valueLabel_->setText(NumberFormatUtil::format(value));
    valueLabel_->setWidth(WIDTH * scale_);
    // 65 / 2 - 14 puts the label's top at 18.5 units before scaling.
    valueLabel_->setY(HEIGHT * scale_ / 2 - 14 * scale_);
    addRawChild(valueLabel_);
}

}  // namespace velloran
