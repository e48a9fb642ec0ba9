// The theme's styles of buttons, toggle buttons and tabs, and the shared button settings.

#include "asset/TextureCreator.h"
#include "platform/ui/ButtonGroup.h"
#include "platform/ui/PickerList.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ToggleButton.h"
#include "theme/ButtonStyles.h"
#include "theme/StyleNames.h"
#include "theme/ThemeAssets.h"
#include "theme/VLStateSkinSelector.h"
#include "theme/VelloranTheme.h"

namespace velloran {

using pf::ui::Button;
using pf::ui::ButtonState;
using pf::ui::ToggleButton;

// Looks the picture up in textureCreator_ on every call instead of keeping a result, so a style
// function that runs again after the texture cache was emptied gets the newly drawn texture.
// textureCreator_ must be set before the first call.
VLStateSkinSelector::Skin VelloranTheme::plainSkin(const std::string& picture) const {
    return textureCreator_->getTexture(picture);
}

VLStateSkinSelector::Skin VelloranTheme::nineSkin(const std::string& picture) const {
    return textureCreator_->getScale9Textures(picture);
}

VLStateSkinSelector::Skin VelloranTheme::threeSkin(const std::string& picture) const {
    return textureCreator_->getScale3Textures(picture);
}

// An unregistered style name is not an error: getElementFormat returns an empty optional and the
// button keeps the label format it had. The other label setters follow the same rule.
void VelloranTheme::setLabel(Button& button, const std::string& styleName) const {
    if (auto format = getElementFormat(styleName)) button.setDefaultLabelFormat(*format);
}

void VelloranTheme::setDownLabel(Button& button, const std::string& styleName) const {
    if (auto format = getElementFormat(styleName)) button.setDownLabelFormat(*format);
}

void VelloranTheme::setDisabledLabel(Button& button, const std::string& styleName) const {
    if (auto format = getElementFormat(styleName)) button.setDisabledLabelFormat(*format);
}

void VelloranTheme::setDisabledLabels(Button& button, const std::string& styleName) const {
    if (auto format = getElementFormat(styleName)) {
        button.setDisabledLabelFormat(*format);
        // The true argument addresses the selected side, which the plain disabled format above is
        // not relied on to cover. Without this call a toggle that is both selected and disabled
        // would be left without the format given here.
        button.setLabelFormatForState(*format, ButtonState::Disabled, true);
    }
}

// Sets labels, spacing and minimum sizes but no skin, so callers add their own selector. A style
// that wants another label or padding must set it after this call, or the values here overwrite
// it.
void VelloranTheme::setBaseButtonStyles(Button& button) const {
    setLabel(button, "BOLD_24_DARK");
    setDisabledLabels(button, "BOLD_24_DARK_DISABLED");
    button.paddingTop = button.paddingBottom = smallGutterSize_;
    button.paddingLeft = button.paddingRight = gutterSize_;
    button.gap = smallGutterSize_;
    button.minGap = smallGutterSize_;
    button.setMinWidth(controlSize_);
    button.setMinHeight(controlSize_);
    // The touch area may be larger than the drawn button: with the initial sizes, a button at its
    // minimum is 58 by 58 but takes touches over at least 88 by 88.
    button.minTouchWidth = gridSize_;
    button.minTouchHeight = gridSize_;
    // The paddings and gaps above are assigned directly to members, so the layout is invalidated
    // once after the last of them.
    button.invalidateLayout();
}

namespace {

// A selector with a default skin and skins for some states, handed to the button.
struct Skins {
    // Each Skins makes a new selector, so every run of a style gives its button one of its own,
    // and a width or scale set on it does not reach other buttons.
    std::shared_ptr<VLStateSkinSelector> selector = std::make_shared<VLStateSkinSelector>();
    Skins& up(const VLStateSkinSelector::Skin& skin) {
        selector->setDefaultSkin(skin);
        return *this;
    }
    Skins& selected(const VLStateSkinSelector::Skin& skin) {
        selector->setDefaultSelectedSkin(skin);
        return *this;
    }
    Skins& down(const VLStateSkinSelector::Skin& skin) {
        selector->setSkinForState(skin, ButtonState::Down);
        return *this;
    }
    Skins& disabled(const VLStateSkinSelector::Skin& skin) {
        selector->setSkinForState(skin, ButtonState::Disabled);
        return *this;
    }
    // The selector is shared with the button, so the Skins object can be a temporary that ends
    // with the statement.
    void applyTo(Button& button) { button.setSkinSelector(selector); }
};

}  // namespace

// Needs scale_ computed and buttonStyles_ created beforehand. The lambdas copy the scale into s at
// registration, so a later change of scale_ would not reach them, while sizes such as controlSize_
// are read through this each time a style runs.
void VelloranTheme::initButtonStyles() {
    const double s = scale_;
    // The default look of buttons runs at once; that of toggles waits for the app to be active.
    const auto setButtonStyles = [this, s](Button& button) {
        Skins skins;
        skins.up(nineSkin(ThemeAssets::SMALL_BUTTON))
            .down(nineSkin(ThemeAssets::DEFAULT_BUTTON_DOWN))
            .disabled(nineSkin(ThemeAssets::DEFAULT_BUTTON_DISABLED));
        skins.selector->width = controlSize_;
        skins.selector->height = controlSize_;
        skins.selector->textureScale = s;
        skins.applyTo(button);
        setBaseButtonStyles(button);
    };
    // The final true bypasses applyStyle.
    setDefaultStyle<Button>("Button", setButtonStyles, true);
    setDefaultStyle<ToggleButton>("ToggleButton", setButtonStyles);
    buttonStyles_->init();

    // The base settings come first because the two labels below replace part of them; the disabled
    // label formats from the base stay in force.
    setNamedStyle<Button>("Button", THEME_STYLE_NAME_ALERT_BUTTON_GROUP_BUTTON, [this, s](Button& button) {
        setBaseButtonStyles(button);
        Skins()
            .up(threeSkin(ThemeAssets::BLUE_ROUND_BUTTON))
            .down(threeSkin(ThemeAssets::BLUE_ROUND_BUTTON_DOWN))
            .applyTo(button);
        setLabel(button, "BOLD_32_0xE0F6FF");
        setDownLabel(button, "BOLD_30_0xB3C4CC");
        // A fixed size in scaled units: at scale 0.5 the button is 104 by 49.
        button.setSize(208 * s, 98 * s);
    });
    setNamedStyle<ToggleButton>("ToggleButton", StyleNames::SPIN_BUTTON_STYLE, [this](ToggleButton& button) {
        setBaseButtonStyles(button);
        Skins()
            .up(nineSkin(ThemeAssets::SPIN_BUTTON_UP))
            .selected(nineSkin(ThemeAssets::SPIN_BUTTON_SELECTED))
            .down(nineSkin(ThemeAssets::SPIN_BUTTON_DOWN))
            .disabled(nineSkin(ThemeAssets::SPIN_BUTTON_UP))
            .applyTo(button);
        // Overrides the base padding, so the right side is wider than the left: 22 + 11 = 33
        // against 22 with the initial sizes.
        button.paddingRight = gutterSize_ + smallGutterSize_;
        button.scaleWhenDown = 0.97;
        button.invalidateLayout();
    });
    // Does not go through setBaseButtonStyles, so this style sets no padding, gap or minimum size.
    setNamedStyle<Button>("Button", StyleNames::GO_BACK_BUTTON_STYLE, [this](Button& button) {
        Skins()
            .up(plainSkin(ThemeAssets::GOBACK_BUTTON))
            .down(plainSkin(ThemeAssets::GOBACK_BUTTON_DOWN))
            .applyTo(button);
        setLabel(button, "BOLD_30_WHITE");
        setDisabledLabel(button, "BOLD_30_FIXED_DISABLED_LEFT");
        button.labelOffsetX = -10;
        button.invalidateLayout();
    });
    // Nine-slice looks that differ only in pictures and label.
    const auto pressable = [this](const char* name, const char* up, const char* down, const char* label) {
        // The inner lambda outlives this function, so it captures by value. For up, down and label
        // that copies only the pointers, so callers must pass strings that live as long as the
        // registered style, such as constants.
        setNamedStyle<Button>("Button", name, [this, up, down, label](Button& button) {
            Skins().up(nineSkin(up)).down(nineSkin(down)).applyTo(button);
            // A null label leaves the formats alone; otherwise one format serves both the normal
            // and the disabled state.
            if (label != nullptr) {
                setLabel(button, label);
                setDisabledLabel(button, label);
            }
            button.scaleWhenDown = 0.97;
        });
    };
    const char* whiteLabel = StyleNames::HEAVY_36_FIXED_0x373737_LEFT;
    pressable(StyleNames::OFFER_BUTTON_STYLE, ThemeAssets::OFFER_BUTTON, ThemeAssets::OFFER_BUTTON_DOWN,
              nullptr);
    pressable(StyleNames::WHITE_BUTTON_STYLE, ThemeAssets::WHITE_BUTTON, ThemeAssets::WHITE_BUTTON_DOWN,
              whiteLabel);
    pressable(StyleNames::GOLD_BUTTON_STYLE, ThemeAssets::GOLD_BUTTON, ThemeAssets::GOLD_BUTTON_DOWN,
              whiteLabel);
    // Both states use the pressed picture of the white button, so a press changes only the scale.
    pressable(StyleNames::HIGHLIGHTED_WHITE_BUTTON_STYLE, ThemeAssets::WHITE_BUTTON_DOWN,
              ThemeAssets::WHITE_BUTTON_DOWN, nullptr);
    pressable(StyleNames::INVISIBLE_BUTTON, ThemeAssets::INVISIBLE_BUTTON, ThemeAssets::INVISIBLE_BUTTON,
              whiteLabel);
    pressable(StyleNames::SMALL_BUTTON_STYLE, ThemeAssets::SMALL_BUTTON, ThemeAssets::SMALL_BUTTON,
              StyleNames::BOLD_20_FIXED_WHITE_LEFT);
    // Three-slice looks.
    const auto round = [this](const char* name, const char* up, const char* down, const char* label,
                              const char* downLabel) {
        // As in pressable, the captured strings must outlive the registration. No disabled skin or
        // label is set here.
        setNamedStyle<Button>("Button", name, [this, up, down, label, downLabel](Button& button) {
            Skins skins;
            skins.up(threeSkin(up));
            // With no down picture the selector gets no skin for the Down state, only the default
            // one.
            if (down != nullptr) skins.down(threeSkin(down));
            skins.applyTo(button);
            if (label != nullptr) setLabel(button, label);
            if (downLabel != nullptr) setDownLabel(button, downLabel);
            button.scaleWhenDown = 0.97;
        });
    };
    round(StyleNames::GREEN_BUTTON_STYLE, ThemeAssets::GREEN_ROUND_BUTTON,
          ThemeAssets::GREEN_ROUND_BUTTON_DOWN, StyleNames::BOLD_32_FIXED_0xD9FF8C_CENTER,
          StyleNames::BOLD_32_FIXED_0xFFF2C2_CENTER);
    round(StyleNames::BLUE_ROUND_BUTTON_STYLE, ThemeAssets::BLUE_ROUND_BUTTON,
          ThemeAssets::BLUE_ROUND_BUTTON_DOWN, StyleNames::BOLD_32_0xE0F6FF, StyleNames::BOLD_30_0xB3C4CC);
    round(StyleNames::FB_CONNECT_BUTTON, ThemeAssets::FB_CONNECT_BUTTON, ThemeAssets::FB_CONNECT_BUTTON_DOWN,
          nullptr, nullptr);
    // The top bar's connect button: a plain skin under the label the top bar gives it.
    round(StyleNames::FB_CONNECT_BUTTON_MAIN, ThemeAssets::FB_CONNECT_BUTTON_MAIN, nullptr,
          StyleNames::BOLD_24_FIXED_WHITE_CENTER, nullptr);

    // Buttons of a button group, plain or toggles.
    const auto groupButton = [this, s](Button& button) {
        Skins skins;
        skins.up(nineSkin(ThemeAssets::DEFAULT_BUTTON))
            .down(nineSkin(ThemeAssets::DEFAULT_BUTTON_DOWN))
            .disabled(nineSkin(ThemeAssets::DEFAULT_BUTTON_DISABLED));
        // Uses gridSize_ where the default button look uses controlSize_, for the skin and the
        // minimum size alike: 88 instead of 58 with the initial sizes.
        skins.selector->width = gridSize_;
        skins.selector->height = gridSize_;
        skins.selector->textureScale = s;
        skins.applyTo(button);
        setLabel(button, StyleNames::BOLD_28_FIXED_DARK_LEFT);
        setDisabledLabels(button, StyleNames::BOLD_28_FIXED_DARK_DISABLED_LEFT);
        button.paddingTop = button.paddingBottom = smallGutterSize_;
        button.paddingLeft = button.paddingRight = gutterSize_;
        button.gap = button.minGap = smallGutterSize_;
        button.setMinWidth(gridSize_);
        button.setMinHeight(gridSize_);
        button.minTouchWidth = button.minTouchHeight = gridSize_;
        button.invalidateLayout();
    };
    // Styles are stored per control kind, so the same function is registered under both kinds. It
    // takes a Button&, which a ToggleButton also binds to.
    setNamedStyle<Button>("Button", pf::ui::ButtonGroup::kDefaultChildStyleNameButton, groupButton);
    setNamedStyle<ToggleButton>("ToggleButton", pf::ui::ButtonGroup::kDefaultChildStyleNameButton,
                                groupButton);
    // A picker list without a style name shows no button of its own.
    const auto hiddenPickerButton = [](Button& button) { button.setVisible(false); };
    setNamedStyle<Button>("Button", pf::ui::PickerList::kDefaultChildStyleNameButton, hiddenPickerButton);
    setNamedStyle<ToggleButton>("ToggleButton", pf::ui::PickerList::kDefaultChildStyleNameButton,
                                hiddenPickerButton);
    // Same look as the default button, but registered without atOnce, so it goes through
    // applyStyle.
    setNamedStyle<Button>("Button", StyleNames::PICKER_LIST_BUTTON, setButtonStyles);

    setNamedStyle<ToggleButton>(
        "ToggleButton", pf::ui::TabBar::kDefaultChildStyleNameTab, [this, s](ToggleButton& tab) {
            Skins skins;
            // Only the default and selected skins are set; a pressed tab is marked by
            // scaleWhenDown below.
            skins.up(nineSkin(ThemeAssets::TAB_INACTIVE)).selected(nineSkin(ThemeAssets::TAB_BLUE));
            skins.selector->textureScale = s;
            skins.applyTo(tab);
            setLabel(tab, StyleNames::MEDIUM_26_WHITE);
            tab.scaleWhenDown = 0.97;
            // The touch height is far above the minimum drawn height: 200 against 58 at scale 1,
            // and 100 at scale 0.5.
            tab.minTouchHeight = 200 * s;
            tab.paddingTop = tab.paddingBottom = extraSmallGutterSize_;
            tab.paddingLeft = tab.paddingRight = smallGutterSize_;
            tab.gap = extraSmallGutterSize_;
            tab.setMinWidth(buttonMinWidth_);
            tab.setMinHeight(controlSize_);
            tab.invalidateLayout();
        });
}

}  // namespace velloran
