/*
 * A number field is built from layers: frame, dim placeholder digits, the value in front of them
 * and an optional caption. Values pass through a NumberCounter, which is given this container, and
 * the two callbacks write the outcome to the value label. After destroy() the field stays on
 * display but ignores new values.
 */
#include "components/bottombar/NumberContainer.h"

#include "asset/Scale9Asset.h"
#include "asset/UIAssets.h"
#include "asset/UIAssetsFactory.h"
#include "common/NumberCounter.h"
#include "common/NumberFormatUtil.h"
#include "common/SizeConfig.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "theme/StyleNames.h"
#include "ui/ThemedLabel.h"

namespace velloran {

namespace {

std::shared_ptr<pf::ui::LayoutGroup> digitGroup(const std::shared_ptr<pf::ui::HorizontalLayout>& layout,
                                                double x, double width, double height) {
    auto group = pf::ui::LayoutGroup::create(layout);
    group->setPosition(x, 0);
    group->setSize(width, height);
    return group;
}

}  // namespace

NumberContainer::NumberContainer(std::shared_ptr<AssetBundleLoader>, double width, double fixedScale,
                                 const std::string& caption, const std::string& backgroundText)
    : fixedScale_(fixedScale),
      width_(width),
      height_((SizeConfig::WIDESCREEN ? 40 : 48) * fixedScale),
      layout_(std::make_shared<pf::ui::HorizontalLayout>()) {
    const bool wide = SizeConfig::WIDESCREEN;
    const std::string valueStyle =
        wide ? StyleNames::DIGITAL_38_FIXED_RED_LEFT : StyleNames::DIGITAL_32_FIXED_RED_LEFT;
    const std::string backgroundStyle =
        wide ? StyleNames::DIGITAL_38_FIXED_0x390101_LEFT : StyleNames::DIGITAL_32_FIXED_0x390101_LEFT;

    // Without a factory the field has no frame, but digits and caption are still built.
    if (const auto factory = UIAssetsFactory::getInstance()) {
        frame_ = factory->getScale9Asset(UIAssets::NUMBER_FIELD, width_, height_);
        frame_->setName("numberFieldFrame");
        addChild(frame_);
    }

    // One layout object serves all the groups, so changing it later affects digits and caption
    // together. Digits are centred when there is no caption and pushed to the right when there is
    // one.
    layout_->verticalAlign = pf::ui::VerticalAlign::Middle;
    layout_->horizontalAlign =
        caption.empty() ? pf::ui::HorizontalAlign::Center : pf::ui::HorizontalAlign::Right;
    const double inset = 12 * fixedScale_;
    // Both digit groups get the same place and size so that value and placeholder digits line up:
    // a width of 300 at scale 1 gives x 12 and width 276.
    backgroundGroup_ = digitGroup(layout_, inset, width_ - 2 * inset, height_);
    valueGroup_ = digitGroup(layout_, inset, width_ - 2 * inset, height_);
    valueGroup_->setName("numberValueGroup");

    backgroundLabel_ = pf::ui::Label::create();
    backgroundLabel_->styleNameList().add(backgroundStyle);
    backgroundLabel_->setText(backgroundText);
    backgroundLabel_->paddingTop = fixedScale_;
    backgroundGroup_->addChild(backgroundLabel_);
    addChild(backgroundGroup_);

    valueLabel_ = ThemedLabel::create();
    valueLabel_->setName("numberValue");
    valueLabel_->styleNameList().add(valueStyle);
    valueLabel_->paddingTop = fixedScale_;
    valueGroup_->addChild(valueLabel_);
    addChild(valueGroup_);

    if (!caption.empty()) {
        auto captionGroup = pf::ui::LayoutGroup::create(layout_);
        captionGroup->setPosition(inset, 0);
        // No width is set here, unlike for the digit groups, so the shared right alignment does
        // not push the caption across the field.
        captionGroup->setHeight(height_);
        auto captionLabel = ThemedLabel::create();
        captionLabel->setName("numberCaption");
        captionLabel->styleNameList().add(wide ? StyleNames::BOLD_18_FIXED_WHITE_LEFT
                                               : StyleNames::BOLD_16_FIXED_WHITE_LEFT);
        captionLabel->setText(caption);
        captionGroup->addChild(captionLabel);
        addChild(captionGroup);
    }

    // Created last, because its callbacks write to valueLabel_, which must exist by then.
    counter_ = std::make_unique<NumberCounter>(*this);
}

NumberContainer::~NumberContainer() {
    destroy();
}

void NumberContainer::addButton(const std::shared_ptr<pf::display::DisplayObject>& sprite) {
    const double gap = 5 * fixedScale_;
    sprite->setPosition(width_ - sprite->width() - gap, gap);
    addChild(sprite);
    // Takes off both insets, the button and its gap. At scale 1, a field of 300 with a button of
    // 40 puts the button at x 255 and leaves 231 for digits, which end at 243. Both groups shrink
    // alike to stay aligned.
    const double digitsWidth = width_ - 24 * fixedScale_ - sprite->width() - gap;
    backgroundGroup_->setWidth(digitsWidth);
    valueGroup_->setWidth(digitsWidth);
}

void NumberContainer::updateValue(double value, bool count, double duration, double minShowTime) {
    if (counter_) counter_->updateValue(value, count, duration, minShowTime);
}

void NumberContainer::increaseValue(double delta, bool count, double duration, double minShowTime) {
    if (counter_) counter_->increaseValue(delta, count, duration, minShowTime);
}

void NumberContainer::reset() {
    if (counter_) counter_->reset();
}

double NumberContainer::getValue() const {
    // Reads as 0 once the counter has been destroyed.
    return counter_ ? counter_->getValue() : 0;
}

void NumberContainer::setValueCallback(double value) {
    valueLabel_->setText(NumberFormatUtil::format(value));
}

void NumberContainer::resetCallback() {
    // An empty text, not a zero, so that just the placeholder digits remain visible.
    valueLabel_->setText("");
}

void NumberContainer::destroy() {
    // May be called early and again from the destructor; the second call finds no counter and does
    // nothing.
    if (counter_) {
        counter_->destroy();
        counter_.reset();
    }
}

}  // namespace velloran
