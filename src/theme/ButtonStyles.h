#pragma once

#include <memory>
#include <string>

namespace pf::ui {
class Button;
class Check;
class ToggleButton;
}  // namespace pf::ui

namespace velloran {

class AssetFactory;
class TextureCreator;
class VelloranTheme;

// The theme's companion that registers the looks of pop-up, close, collect, buy, accept, green and
// diamond-pick buttons and of check boxes. Its base settings are the theme's plus a hand cursor and
// half size: the controls are drawn at scale 0.5.
class ButtonStyles {
public:
    static constexpr const char* CLOSE = "CLOSE";
    // No style is registered under it: the rating dialog's star radios set their own pictures.
    static constexpr const char* RATING_STAR = "REVIEW_STAR";
    static constexpr const char* POPUP_BLUE = "POPUP_BLUE";
    static constexpr const char* POPUP_GREY = "POPUP_GREY";
    static constexpr const char* COLLECT = "COLLECT";
    static constexpr const char* DIAMOND = "DIAMOND";
    static constexpr const char* DIAMOND_AUTOPICK = "DIAMOND_AUTOPICK";
    static constexpr const char* COLLECT_FLOATING = "COLLECT_FLOATING";
    static constexpr const char* BUY = "BUY";
    static constexpr const char* ACCEPT = "ACCEPT";
    static constexpr const char* GREEN = "GREEN";
    static constexpr const char* BIG_CHECK = "BIG_CHECK";

    explicit ButtonStyles(VelloranTheme& theme);

    // Registers the check box default and "BIG_CHECK", then the button and toggle styles.
    void init();

    void setBaseButtonStyles(pf::ui::Button& button) const;
    void closeStyle(pf::ui::Button& button) const;
    void popupBlueStyle(pf::ui::Button& button) const;
    void popupGreyStyle(pf::ui::Button& button) const;
    void greenStyle(pf::ui::Button& button) const;
    void greenSmallStyle(pf::ui::Button& button) const;
    void collectStyle(pf::ui::Button& button) const;
    void collectFloatingStyle(pf::ui::Button& button) const;
    void buyStyle(pf::ui::Button& button) const;
    void acceptStyle(pf::ui::Button& button) const;
    void diamondStyle(pf::ui::ToggleButton& button) const;
    void diamondAutopickStyle(pf::ui::Button& button) const;
    void checkStyle(pf::ui::Check& check) const;
    void bigCheckStyle(pf::ui::Check& check) const;

private:
    // The picture as the default icon at `scale`, its pressed copy while down and, when given, the
    // disabled picture at the same scale.
    void setIcons(pf::ui::Button& button, const char* picture, double scale,
                  const char* disabledPicture) const;
    void setCheckIcons(pf::ui::Check& check, double scale, double labelSize) const;
    // On-demand text style of the dialog scale, centred.
    std::string fontStyle(const char* kind, double size, double colour) const;

    VelloranTheme& theme_;
    std::shared_ptr<AssetFactory> assetFactory_;
    std::shared_ptr<TextureCreator> textureCreator_;
};

}  // namespace velloran
