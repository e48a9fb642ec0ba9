/*
 * Turns style names into looks: init hands the theme a set of callbacks, and the theme runs one of
 * them on a control that asks for that name. A callback picks state pictures through a new
 * VLStateSkinSelector and may add labels, icons and a size. Styles build on one another: collect
 * and buy start from greenSmallStyle, floating collect and accept from greenStyle, and both check
 * boxes from setCheckIcons. The callbacks hold a plain pointer to this object, so it has to live
 * as long as a control can still be styled through them.
 */
#include "theme/ButtonStyles.h"

#include <cmath>

#include "asset/AssetFactory.h"
#include "asset/ImageAsset.h"
#include "common/Util.h"
#include "platform/ui/ToggleButton.h"
#include "theme/AssetSizes.h"
#include "theme/Fonts.h"
#include "theme/ThemeAssets.h"
#include "theme/VLStateSkinSelector.h"
#include "theme/VelloranTheme.h"

namespace velloran {

namespace {

// Sets the size before the control's scale (the kit's width and height are after it), so that a
// control at scale 0.5 is drawn at half this size.
void setOwnSize(pf::ui::Button& button, double width, double height) {
    // The absolute value keeps the size positive for a mirrored control with a negative scale. At
    // scale 0.5 an own size of 200 by 80 becomes setSize(100, 40).
    button.setSize(width * std::abs(button.scaleX()), height * std::abs(button.scaleY()));
}

}  // namespace

using pf::ui::Button;
using pf::ui::ButtonState;
using pf::ui::Check;
using pf::ui::ToggleButton;

ButtonStyles::ButtonStyles(VelloranTheme& theme)
    : theme_(theme), assetFactory_(theme.assetFactory()), textureCreator_(theme.textureCreator()) {}

// Registration runs no style by itself; the callbacks work later, on the control they are given.
void ButtonStyles::init() {
    theme_.setDefaultStyle<Check>("Check", [this](Check& c) { checkStyle(c); });
    theme_.setNamedStyle<Check>(
        "Check", BIG_CHECK, [this](Check& c) { bigCheckStyle(c); }, true);
    // One helper serves the plain button styles through a member pointer. The inner callback
    // copies `this` and `fn`, so it stays valid after this local helper is gone.
    const auto button = [this](const char* name, void (ButtonStyles::*fn)(Button&) const) {
        theme_.setNamedStyle<Button>("Button", name, [this, fn](Button& b) { (this->*fn)(b); });
    };
    button(POPUP_BLUE, &ButtonStyles::popupBlueStyle);
    button(POPUP_GREY, &ButtonStyles::popupGreyStyle);
    button(COLLECT, &ButtonStyles::collectStyle);
    button(CLOSE, &ButtonStyles::closeStyle);
    // The dialog base's close button.
    button("CLOSE_BUTTON_STYLE", &ButtonStyles::closeStyle);
    button(DIAMOND_AUTOPICK, &ButtonStyles::diamondAutopickStyle);
    button(COLLECT_FLOATING, &ButtonStyles::collectFloatingStyle);
    button(BUY, &ButtonStyles::buyStyle);
    button(ACCEPT, &ButtonStyles::acceptStyle);
    button(GREEN, &ButtonStyles::greenStyle);
    // Registered apart from the others because diamondStyle takes a ToggleButton and does not fit
    // the helper's Button signature.
    theme_.setNamedStyle<ToggleButton>("ToggleButton", DIAMOND, [this](ToggleButton& b) { diamondStyle(b); });
}

// Gives back the style's name as a string, which setLabel and its down and disabled variants take
// as their text style.
std::string ButtonStyles::fontStyle(const char* kind, double size, double colour) const {
    return Util::getFontStyle(theme_, kind, size, colour);
}

// Call this before setOwnSize: that helper reads the button's scale, and this method is what sets
// it to 0.5. It also has to come before a style's own labels, which would otherwise be replaced by
// the theme's.
void ButtonStyles::setBaseButtonStyles(Button& button) const {
    theme_.setBaseButtonStyles(button);
    button.useHandCursor = true;
    button.setScale(0.5);
}

// Skips setBaseButtonStyles, so the button keeps the scale it came with and is not halved like the
// pop-up buttons.
void ButtonStyles::closeStyle(Button& button) const {
    auto skins = std::make_shared<VLStateSkinSelector>();
    skins->setDefaultSkin(theme_.plainSkin(ThemeAssets::CLOSE_BUTTON));
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::CLOSE_BUTTON_OVER), ButtonState::Hover);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::CLOSE_BUTTON_DOWN), ButtonState::Down);
    button.setSkinSelector(skins);
    // Three times the close button's size at every scale.
    button.minTouchWidth = AssetSizes::CLOSE_BUTTON_SIZE * 3;
    // 30.7 times 3 makes the least touch area 92.1 units on a side, however small the picture is
    // drawn.
    button.minTouchHeight = AssetSizes::CLOSE_BUTTON_SIZE * 3;
    button.useHandCursor = true;
}

void ButtonStyles::popupBlueStyle(Button& button) const {
    // Has to come first, because the size below is worked out from the scale set here.
    setBaseButtonStyles(button);
    auto skins = std::make_shared<VLStateSkinSelector>();
    skins->setDefaultSkin(theme_.plainSkin(ThemeAssets::POPUP_BLUE_BUTTON_IDLE));
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::POPUP_BLUE_BUTTON_OVER), ButtonState::Hover);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::POPUP_BLUE_BUTTON_DOWN), ButtonState::Down);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::POPUP_BLUE_BUTTON_DISABLED), ButtonState::Disabled);
    button.setSkinSelector(skins);
    // With a theme scale of 1 the own size is 200 by 80, and the button covers 100 by 40 at its
    // scale of 0.5.
    setOwnSize(button, 200 * theme_.scale(), 80 * theme_.scale());
}

void ButtonStyles::popupGreyStyle(Button& button) const {
    setBaseButtonStyles(button);
    // No disabled picture: a disabled grey button shows its idle one.
    auto skins = std::make_shared<VLStateSkinSelector>();
    skins->setDefaultSkin(theme_.plainSkin(ThemeAssets::POPUP_GREY_BUTTON_IDLE));
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::POPUP_GREY_BUTTON_OVER), ButtonState::Hover);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::POPUP_GREY_BUTTON_DOWN), ButtonState::Down);
    button.setSkinSelector(skins);
    setOwnSize(button, 200 * theme_.scale(), 80 * theme_.scale());
}

// Sets no size and no scale, so the caller's values stand. The accept and floating collect styles
// add a picture on top of it.
void ButtonStyles::greenStyle(Button& button) const {
    auto skins = std::make_shared<VLStateSkinSelector>();
    skins->setDefaultSkin(theme_.plainSkin(ThemeAssets::GREEN_BUTTON));
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::GREEN_BUTTON_DISABLED), ButtonState::Disabled);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::GREEN_BUTTON_OVER), ButtonState::Hover);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::GREEN_BUTTON_DOWN), ButtonState::Down);
    button.setSkinSelector(skins);
    theme_.setLabel(button, fontStyle(Fonts::ALT_BOLD, 32, 0xFFFFFF));
    // Size 30 against 32 makes the text shrink slightly while the button is pressed.
    theme_.setDownLabel(button, fontStyle(Fonts::ALT_BOLD, 30, 0xFFFFFF));
    theme_.setDisabledLabel(button, fontStyle(Fonts::ALT_BOLD, 32, 0xCCCCCC));
    button.useHandCursor = true;
}

// Not registered under a name of its own; it is the common ground of collectStyle and buyStyle. It
// gives no disabled label, unlike greenStyle.
void ButtonStyles::greenSmallStyle(Button& button) const {
    auto skins = std::make_shared<VLStateSkinSelector>();
    skins->setDefaultSkin(theme_.plainSkin(ThemeAssets::GREEN_BUTTON_SMALL));
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::GREEN_BUTTON_SMALL_DISABLED), ButtonState::Disabled);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::GREEN_BUTTON_SMALL_OVER), ButtonState::Hover);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::GREEN_BUTTON_SMALL_DOWN), ButtonState::Down);
    button.setSkinSelector(skins);
    theme_.setLabel(button, fontStyle(Fonts::BOLD, 32, 0xD9FF8C));
    theme_.setDownLabel(button, fontStyle(Fonts::BOLD, 32, 0xFFF2C2));
    button.useHandCursor = true;
    // Since the base settings are not applied here, the scale used is the one the button already
    // had: at 1 it covers 120 by 45 times the theme scale.
    setOwnSize(button, 120 * theme_.scale(), 45 * theme_.scale());
}

// The default, disabled and pressed icons are fetched one by one because scale and pivot are set
// on the picture itself.
void ButtonStyles::setIcons(Button& button, const char* picture, double scale,
                            const char* disabledPicture) const {
    auto icon = assetFactory_->getImageAsset(picture);
    icon->setScale(scale);
    button.setDefaultIcon(icon);
    // With null the disabled icon is left unset, as the buy and accept styles do.
    if (disabledPicture != nullptr) {
        auto disabled = assetFactory_->getImageAsset(disabledPicture);
        disabled->setScale(scale);
        button.setDisabledIcon(disabled);
    }
    // Pressed: a little smaller and moved right and down by 1% of its own size.
    auto pressed = assetFactory_->getImageAsset(picture);
    // The scale must be set before the pivots, which divide by it to get back the unscaled size,
    // and it must not be zero. A picture 200 wide with `scale` 0.5 gets 0.49 and a width of 98; 98
    // / 0.49 is 200 again, so the pivot is -2. A negative pivot moves the picture right and down.
    pressed->setScale(scale * 0.98);
    pressed->setPivotX(-pressed->width() / pressed->scaleX() * 0.01);
    pressed->setPivotY(-pressed->height() / pressed->scaleY() * 0.01);
    button.setDownIcon(pressed);
}

// The skin goes on first and the word is a picture laid over it as an icon, here at half size.
void ButtonStyles::collectStyle(Button& button) const {
    greenSmallStyle(button);
    setIcons(button, ThemeAssets::COLLECT_TEXT, 0.5, ThemeAssets::COLLECT_TEXT_DISABLED);
}

// The same word picture as collectStyle at 0.7 instead of 0.5, on the larger green skin, which
// fixes no size.
void ButtonStyles::collectFloatingStyle(Button& button) const {
    greenStyle(button);
    setIcons(button, ThemeAssets::COLLECT_TEXT, 0.7, ThemeAssets::COLLECT_TEXT_DISABLED);
}

void ButtonStyles::buyStyle(Button& button) const {
    greenSmallStyle(button);
    setIcons(button, ThemeAssets::BUY_TEXT, 0.5, nullptr);
}

// The word picture is shown at its full size, so its pressed copy is at 0.98.
void ButtonStyles::acceptStyle(Button& button) const {
    greenStyle(button);
    setIcons(button, ThemeAssets::ACCEPT_TEXT, 1, nullptr);
}

void ButtonStyles::diamondStyle(ToggleButton& button) const {
    auto skins = std::make_shared<VLStateSkinSelector>();
    skins->setDefaultSkin(theme_.plainSkin(ThemeAssets::DIAMOND));
    // Pressing shows the same picture as the idle state, so a diamond does not change while it is
    // held down.
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::DIAMOND), ButtonState::Down);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::DIAMOND_OVER), ButtonState::Hover);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::DIAMOND_DISABLED), ButtonState::Disabled);
    // The last argument addresses the selected variant of the state. With both entries a disabled
    // diamond looks the same whether it was picked or not.
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::DIAMOND_DISABLED), ButtonState::Disabled, true);
    button.setSkinSelector(skins);
    button.useHandCursor = true;
}

// Has no picture for the pressed state; the response to the pointer is the hover picture together
// with the growth set below.
void ButtonStyles::diamondAutopickStyle(Button& button) const {
    auto skins = std::make_shared<VLStateSkinSelector>();
    skins->setDefaultSkin(theme_.plainSkin(ThemeAssets::DIAMOND_AUTOPICK_BUTTON));
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::DIAMOND_AUTOPICK_BUTTON_OVER), ButtonState::Hover);
    skins->setSkinForState(theme_.plainSkin(ThemeAssets::DIAMOND_AUTOPICK_BUTTON_DISABLED),
                           ButtonState::Disabled);
    button.setSkinSelector(skins);
    button.useHandCursor = true;
    // Drawn about its centre relative to its own scale, so 1.1 is 1.1 times the scale it has now.
    button.scaleWhenHovering = 1.1;
}

// The base settings come first so that the label set at the end replaces theirs. They also put the
// check box at scale 0.5, which halves the icons and the text together.
void ButtonStyles::setCheckIcons(Check& check, double scale, double labelSize) const {
    setBaseButtonStyles(check);
    auto icon = assetFactory_->getImageAsset(ThemeAssets::CHECKBOX);
    icon->setScale(scale);
    check.setDefaultIcon(icon);
    auto selected = assetFactory_->getImageAsset(ThemeAssets::CHECKBOX_SELECTED);
    selected->setScale(scale);
    check.setDefaultSelectedIcon(selected);
    // The disabled label stays the base's.
    theme_.setLabel(check, fontStyle(Fonts::ALT_BOLD, labelSize, 0xDDCED3));
}

void ButtonStyles::checkStyle(Check& check) const {
    setCheckIcons(check, 1, 32);
}

void ButtonStyles::bigCheckStyle(Check& check) const {
    setCheckIcons(check, 1.5, 48);
}

}  // namespace velloran
