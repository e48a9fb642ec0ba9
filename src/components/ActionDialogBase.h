#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "components/DialogBase.h"

namespace pf::display {
class Sprite;
}

namespace velloran {

class AlignableLabel;
class ImageAsset;
class ThemedButton;
class ThemedLabel;

// A dialog of one action: a title, an optional picture of the UI bundle, an optional description
// and one action button, top to bottom. Subclasses hang their behaviour on `button`.
class ActionDialogBase : public DialogBase {
public:
    static constexpr double BUTTON_WIDTH = 283;
    static constexpr double BUTTON_HEIGHT = 86;
    static constexpr double DESCRIPTION_WIDTH = 550;

    ActionDialogBase(bool showCloseButton, const std::string& title, const std::string& mainAssetName = {},
                     const std::string& buttonText = {});

    void setTitle(const std::string& title);
    // Tints the title with a colour-matrix filter of that colour.
    void setTitleColor(uint32_t colour);
    void resetTitleColor();
    // The first call makes the label with that style; later calls only change its text.
    void setDescription(const std::string& text, const std::string& style = "MEDIUM_32_WHITE");

    const std::shared_ptr<ThemedButton>& button() const { return button_; }
    const std::shared_ptr<AlignableLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ThemedLabel>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<ImageAsset>& main() const { return main_; }

protected:
    // Fetches the picture again by name (so that promotion art shows), then validates.
    void onUIAssetsOverride() override;

    std::shared_ptr<ThemedButton> button_;
    std::shared_ptr<ImageAsset> main_;
    std::shared_ptr<pf::display::Sprite> mainContainer_;

private:
    void fetchMain();

    std::shared_ptr<AlignableLabel> titleLabel_;
    std::shared_ptr<pf::display::Sprite> textBgContainer_;
    std::shared_ptr<ThemedLabel> descriptionLabel_;
    std::string mainAssetName_;
};

// A small pop-up without close button over an embedded picture of the app.
class PopupDialog : public DialogBase {
public:
    static constexpr double WIDTH = 400;
    static constexpr double HEIGHT = 280;
    // The embedded picture below the resource folder.
    static constexpr const char* BACKGROUND_PICTURE = "pictures/popup_dialog_background.png";

    PopupDialog();
};

}  // namespace velloran
