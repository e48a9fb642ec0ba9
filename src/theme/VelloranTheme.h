#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/ITheme.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/display/Geometry.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/StyleNameTheme.h"
#include "theme/VLStateSkinSelector.h"

namespace pf::ui {
class Button;
class Control;
class Panel;
class ScrollContainer;
class ToggleButton;
class ImageLoader;
class ListItemRenderer;
class GroupedListHeaderOrFooterRenderer;
class Header;
}  // namespace pf::ui

namespace velloran {

class AssetBundleLoaders;
class AssetFactory;
class ButtonStyles;
class FontStyles;
class Scale9Asset;
class SignalingKitPopUpManager;
class TextureCreator;

// The one theme of the app: the kit's style-name theme, filled with a style function per control
// kind and style name, the text styles by name (ITheme), the scaled dimensions every style uses, the
// palette, and the skins drawn from the embedded theme bundle.
//
// getInstance() makes the instance on first use; init() sets it up once the theme bundle has
// loaded (scale, factory over the bundle, fonts and text styles, slicing, kit globals, control
// styles) and installs it as the kit's theme. Until then the scale is 1 and nothing is registered.
//
// Control styles registered through applyStyle run only while the application is active; one asked
// for in the background runs when the app is active again, unless its control was disposed first.
// Text styles apply at once.
//
// The theme bundle's textures are drawn again after a lost graphics context and after a promotion
// override of the bundle: the theme empties its texture cache and announces
// SlotSignals::themeRecreatedTextures, on which themed controls restyle.
class VelloranTheme : public pf::ui::StyleNameTheme, public ITheme {
public:
    // Palette.
    static constexpr uint32_t PRIMARY_BACKGROUND_COLOR = 0x000000;
    static constexpr uint32_t RED_TEXT_COLOR = 0xF80212;
    static constexpr uint32_t WHITE_TEXT_COLOR = 0xFFFFFF;
    static constexpr uint32_t BLACK_TEXT_COLOR = 0x000000;
    static constexpr uint32_t LIGHT_TEXT_COLOR = 0xE5E5E5;
    static constexpr uint32_t LIGHT_GREY_TEXT_COLOR = 0xCCCCCC;
    static constexpr uint32_t GREY_TEXT_COLOR = 0xBABABA;
    static constexpr uint32_t GREY_TEXT_COLOR_2 = 0x999999;
    static constexpr uint32_t DARK_GREY_TEXT_COLOR = 0x333333;
    static constexpr uint32_t DARK_TEXT_COLOR = 0x1A1816;
    static constexpr uint32_t ALMOST_BLACK_COLOR = 0x262626;
    static constexpr uint32_t SELECTED_TEXT_COLOR = 0xFF9900;
    static constexpr uint32_t DISABLED_TEXT_COLOR = 0x8A8A8A;
    static constexpr uint32_t DARK_DISABLED_TEXT_COLOR = 0x383430;
    static constexpr uint32_t YELLOW_TEXT_COLOR = 0xFEC62E;
    static constexpr uint32_t DARK_YELLOW_TEXT_COLOR = 0xE4AC21;
    static constexpr uint32_t LIST_BACKGROUND_COLOR = 0x383430;
    static constexpr uint32_t TAB_BACKGROUND_COLOR = 0x1A1816;
    static constexpr uint32_t TAB_DISABLED_BACKGROUND_COLOR = 0x292624;
    static constexpr uint32_t GROUPED_LIST_HEADER_BACKGROUND_COLOR = 0x2E2A26;
    static constexpr uint32_t GROUPED_LIST_FOOTER_BACKGROUND_COLOR = 0x2E2A26;
    static constexpr uint32_t MODAL_OVERLAY_COLOR = 0x29241E;
    static constexpr double MODAL_OVERLAY_ALPHA = 0.8;
    static constexpr uint32_t DRAWER_OVERLAY_COLOR = 0x29241E;
    static constexpr double DRAWER_OVERLAY_ALPHA = 0.4;

    // The theme's own style names for parts of kit controls: the buttons of an alert and the items
    // of a picker's list.
    static inline const std::string THEME_STYLE_NAME_ALERT_BUTTON_GROUP_BUTTON =
        "velloran-alert-button-group-button";
    static inline const std::string THEME_STYLE_NAME_PICKER_LIST_ITEM_RENDERER =
        "velloran-picker-list-item-renderer";
    // A scroll container laid out as a toolbar.
    static inline const std::string THEME_STYLE_NAME_TOOLBAR_SCROLL_CONTAINER =
        "velloran-toolbar-scroll-container";

    // Nine-slice centre rectangles at scale 1, and as init scaled them (the scale-1 values before).
    static constexpr pf::display::Rectangle BUTTON_SCALE9_GRID_1{10, 10, 40, 40};
    static constexpr pf::display::Rectangle COLORED_BUTTON_GRID_1{15, 15, 57, 57};
    static constexpr pf::display::Rectangle SMALL_BUTTON_GRID_1{8, 8, 32, 32};
    inline static pf::display::Rectangle BUTTON_SCALE9_GRID = BUTTON_SCALE9_GRID_1;
    inline static pf::display::Rectangle COLORED_BUTTON_GRID = COLORED_BUTTON_GRID_1;
    inline static pf::display::Rectangle SMALL_BUTTON_GRID = SMALL_BUTTON_GRID_1;

    static inline const std::string SINGLETON_ERROR =
        "Singleton can only be accessed through VelloranMobileTheme.getInstance()";

    // Use getInstance(); a second live instance throws std::logic_error(SINGLETON_ERROR).
    VelloranTheme();
    ~VelloranTheme() override;

    static VelloranTheme& getInstance();
    static std::shared_ptr<VelloranTheme> instancePtr();
    // Tests only: uninstalls and forgets the instance (the next getInstance() makes a new one) and
    // restores the grids.
    static void resetForTests();

    // The set-up; runs once (a second call does nothing).
    void init(const AssetBundleLoaders& bundleLoaders);
    bool isInitialized() const { return initialized_; }

    // ITheme.
    bool hasTextFormat(const std::string& styleName) override;
    // A scale other than -1 multiplies the size, unrounded; a later registration replaces an earlier.
    void createFontStyle(const std::string& styleName, const std::string& fontKind, double size,
                         double colour, const std::string& alignment, double alpha = 1,
                         double scale = -1) override;

    std::optional<pf::text::ElementFormat> getElementFormat(const std::string& styleName) const;
    // The font description bound to a kind, if any.
    std::optional<pf::text::FontDescription> fontFor(const std::string& fontKind) const;
    std::size_t numTextFormats() const { return elementFormats_.size(); }
    // size × scale, rounded with halves going up.
    int getScaledFontSize(double size) const;

    // Wraps a style function so that it runs only while the app is active (see above), and never
    // after the theme is gone.
    pf::ui::StyleFunction applyStyle(pf::ui::StyleFunction fn) const;

    const std::shared_ptr<AssetFactory>& assetFactory() const { return assetFactory_; }
    const std::shared_ptr<TextureCreator>& textureCreator() const { return textureCreator_; }
    ButtonStyles* buttonStyles() const { return buttonStyles_.get(); }

    double scale() const { return scale_; }
    int gridSize() const { return gridSize_; }
    int gutterSize() const { return gutterSize_; }
    int smallGutterSize() const { return smallGutterSize_; }
    int extraSmallGutterSize() const { return extraSmallGutterSize_; }
    int controlSize() const { return controlSize_; }
    int popUpFillSize() const { return popUpFillSize_; }
    int buttonMinWidth() const { return buttonMinWidth_; }

    const pf::text::ElementFormat& scrollTextFormat() const { return scrollTextFormat_; }
    const pf::text::ElementFormat& scrollTextDisabledFormat() const { return scrollTextDisabledFormat_; }

    // Makes the buttons of every alert's button group (plain kit buttons until themed buttons that
    // restyle themselves are installed here).
    inline static std::function<std::shared_ptr<pf::ui::Button>()> alertButtonFactory;

    // Shared settings of the control styles.
    void setBaseButtonStyles(pf::ui::Button& button) const;
    void setScrollerStyles(pf::ui::ScrollContainer& scroller) const;
    std::shared_ptr<pf::ui::ImageLoader> imageLoaderFactory() const;
    void setPanelStyles(pf::ui::Panel& panel) const;
    void applyPanelStyle(pf::ui::Panel& panel, double height) const;

    // Skins of the theme bundle as the texture cache holds them now (null when missing).
    VLStateSkinSelector::Skin plainSkin(const std::string& picture) const;
    VLStateSkinSelector::Skin nineSkin(const std::string& picture) const;
    VLStateSkinSelector::Skin threeSkin(const std::string& picture) const;

    // The label format under a text-style name, set on a button for a state when registered.
    void setLabel(pf::ui::Button& button, const std::string& styleName) const;
    void setDownLabel(pf::ui::Button& button, const std::string& styleName) const;
    void setDisabledLabel(pf::ui::Button& button, const std::string& styleName) const;
    // The disabled label, also on the selected side of a toggle.
    void setDisabledLabels(pf::ui::Button& button, const std::string& styleName) const;

    // Registers fn under a kind's default or a style name, deferred through applyStyle unless
    // `atOnce`.
    template <class T>
    void setDefaultStyle(std::string_view kind, std::function<void(T&)> fn, bool atOnce = false);
    template <class T>
    void setNamedStyle(std::string_view kind, const std::string& name, std::function<void(T&)> fn,
                       bool atOnce = false);

private:
    void computeDimensions();
    void initFonts();
    void registerSlicing();
    void setKitGlobals();
    void initStyleProviders();
    void initButtonStyles();
    void initContainerStyles();
    void onContextCreated();
    void onThemeAssetsOverride();

    bool initialized_ = false;
    double scale_ = 1;
    int gridSize_ = 88;
    int gutterSize_ = 22;
    int smallGutterSize_ = 11;
    int extraSmallGutterSize_ = 2;
    int controlSize_ = 58;
    int popUpFillSize_ = 552;
    int buttonMinWidth_ = 200;

    std::map<std::string, pf::text::FontDescription, std::less<>> fonts_;
    std::map<std::string, pf::text::ElementFormat, std::less<>> elementFormats_;
    pf::text::ElementFormat scrollTextFormat_;
    pf::text::ElementFormat scrollTextDisabledFormat_;

    std::shared_ptr<AssetFactory> assetFactory_;
    std::shared_ptr<TextureCreator> textureCreator_;
    std::unique_ptr<FontStyles> fontStyles_;
    std::unique_ptr<ButtonStyles> buttonStyles_;
    std::shared_ptr<SignalingKitPopUpManager> popUpManager_;
    pf::core::ConnectionSet connections_;
    // Deferred styles capture its token: they run theme code, and tests make a new theme.
    pf::core::LivenessGuard guard_;

    inline static std::shared_ptr<VelloranTheme> instance_;
    inline static bool constructed_ = false;
};

template <class T>
void VelloranTheme::setDefaultStyle(std::string_view kind, std::function<void(T&)> fn, bool atOnce) {
    pf::ui::StyleFunction styled = pf::ui::styleFunction<T>(std::move(fn));
    getStyleProviderForKind(kind).setDefaultStyleFunction(atOnce ? std::move(styled)
                                                                 : applyStyle(std::move(styled)));
}

template <class T>
void VelloranTheme::setNamedStyle(std::string_view kind, const std::string& name, std::function<void(T&)> fn,
                                  bool atOnce) {
    pf::ui::StyleFunction styled = pf::ui::styleFunction<T>(std::move(fn));
    getStyleProviderForKind(kind).setFunctionForStyleName(
        name, atOnce ? std::move(styled) : applyStyle(std::move(styled)));
}

}  // namespace velloran
