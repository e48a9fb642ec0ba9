/*
 * Builds a vertical dialog from fixed slots: title, picture container, description container and
 * action button, each added once by the constructor. The picture is looked up by name through
 * UIAssetsFactory and can be swapped later, while the description label is made on demand; both
 * land in containers that already hold their place in the column. PopupDialog takes another path:
 * it skips these slots and gives DialogBase a background decoded from embedded bytes.
 */
#include "components/ActionDialogBase.h"

#include <vector>

#include "asset/EmbeddedAsset.h"
#include "asset/ImageAsset.h"
#include "asset/UIAssetsFactory.h"
#include "common/DebugConsole.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/ui/Layout.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedLabel.h"

namespace velloran {

ActionDialogBase::ActionDialogBase(bool showCloseButton, const std::string& title,
                                   const std::string& mainAssetName, const std::string& buttonText)
    : DialogBase(showCloseButton, true),
      button_(ThemedButton::create()),
      mainContainer_(std::make_shared<pf::display::Sprite>()),
      titleLabel_(AlignableLabel::create("HEAVY_48_0xFFAE04")),
      textBgContainer_(std::make_shared<pf::display::Sprite>()),
      mainAssetName_(mainAssetName) {
    // The style name follows the same flag as the header, where DialogBase puts an invisible
    // placeholder when there is no close button.
    styleNameList().add(showCloseButton ? "BASE_DIALOG" : "BASE_DIALOG_NO_CLOSE_BUTTON");
    customHeaderStyleName = "DIALOG_HEADER";
    auto layout = std::make_shared<pf::ui::VerticalLayout>();
    layout->horizontalAlign = pf::ui::HorizontalAlign::Center;
    layout->paddingLeft = layout->paddingRight = 50 * fixedScale;
    layout->paddingBottom = 40 * fixedScale;
    layout->gap = 15 * fixedScale;
    // Replaces the layout that the DialogBase constructor has just set, so its paddings do not add
    // to these.
    setLayout(layout);

    titleLabel_->setName("dialogTitle");
    titleLabel_->text(title);
    addChild(titleLabel_);
    mainContainer_->setName("mainContainer");
    addChild(mainContainer_);
    // An empty name means a dialog without a picture; the container stays in the column as an
    // empty child.
    if (!mainAssetName_.empty()) {
        fetchMain();
    }
    textBgContainer_->setName("descriptionHolder");
    addChild(textBgContainer_);
    button_->styleNameList().add("BLUE_ROUND_BUTTON_STYLE");
    button_->setName("actionButton");
    button_->setSize(BUTTON_WIDTH * fixedScale, BUTTON_HEIGHT * fixedScale);
    button_->setLabel(buttonText);
    addChild(button_);
}

// Leaves main_ null when the factory or the picture is missing, so users of main() must check it.
// It does not remove an earlier picture; onUIAssetsOverride() does that before calling.
void ActionDialogBase::fetchMain() {
    const std::shared_ptr<UIAssetsFactory> factory = UIAssetsFactory::getInstance();
    main_ = factory ? factory->getImageAsset(mainAssetName_) : nullptr;
    if (!main_) {
        DebugConsole::getInstance().warn("ActionDialogBase: no picture " + mainAssetName_);
        return;
    }
    main_->setName("mainPicture");
    mainContainer_->addChildAt(main_, 0);
}

// The base call comes last because it validates at once: the new picture has to be in the
// container by then to be laid out. If the new lookup fails, the container stays empty, as the old
// picture is already disposed.
void ActionDialogBase::onUIAssetsOverride() {
    if (!mainAssetName_.empty() && mainContainer_) {
        if (main_) {
            mainContainer_->removeChild(main_.get());
            main_->dispose();
            main_.reset();
        }
        fetchMain();
        invalidate(pf::ui::Invalidation::Layout);
    }
    DialogBase::onUIAssetsOverride();
}

void ActionDialogBase::setTitle(const std::string& title) {
    if (titleLabel_) titleLabel_->text(title);
}

void ActionDialogBase::setTitleColor(uint32_t colour) {
    if (!titleLabel_) return;
    auto filter = std::make_shared<pf::display::ColorMatrixFilter>();
    filter->tint(colour, 1);
    titleLabel_->label()->setFilter(filter);
}

// Disposes the filter while the label still refers to it, then clears the reference; without a
// filter there is nothing to do.
void ActionDialogBase::resetTitleColor() {
    if (!titleLabel_ || !titleLabel_->label()->filter()) return;
    titleLabel_->label()->filter()->dispose();
    titleLabel_->label()->setFilter(nullptr);
}

void ActionDialogBase::setDescription(const std::string& text, const std::string& style) {
    if (descriptionLabel_) {
        descriptionLabel_->setText(text);
        return;
    }
    descriptionLabel_ = ThemedLabel::create();
    descriptionLabel_->setName("descriptionLabel");
    descriptionLabel_->styleNameList().add(style);
    descriptionLabel_->setText(text);
    descriptionLabel_->setWidth(DESCRIPTION_WIDTH * fixedScale);
    descriptionLabel_->setWordWrap(true);
    // Validated before it joins the container, after style, text, width and wrapping are set,
    // since all four affect the label's size.
    descriptionLabel_->validate();
    textBgContainer_->addChild(descriptionLabel_);
    invalidate(pf::ui::Invalidation::Layout);
}

PopupDialog::PopupDialog() : DialogBase(false, false) {
    setSize(WIDTH * fixedScale, HEIGHT * fixedScale);
    styleNameList().add("POPUP");
    const pf::core::Result<std::string> bytes = EmbeddedAsset(BACKGROUND_PICTURE).bytes();
    // Neither a failed read nor a failed decode stops construction: the pop-up is then left
    // without a background and a warning is logged.
    if (!bytes.ok()) {
        DebugConsole::getInstance().warn("PopupDialog: " + bytes.error());
        return;
    }
    // This pointer refers into `bytes`, which has to stay in scope until the texture has been
    // made.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.value().data());
    auto texture = pf::display::Texture::fromImageBytes({data, bytes.value().size()});
    if (texture.ok()) {
        setBackground(texture.value(), 0);
    } else {
        DebugConsole::getInstance().warn("PopupDialog: " + texture.error());
    }
}

}  // namespace velloran
