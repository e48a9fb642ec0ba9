#pragma once

#include <memory>

#include "components/ActionDialogBase.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace pf::display {
class Image;
class Sprite;
}  // namespace pf::display

namespace velloran {

class AlignableLabel;
class AssetBundleLoader;
class AssetBundleLoaders;
class AssetFactory;
class IAsset;
class Reward;
class ThemedButton;

// The dialog of a free-spin gift: the gift's text, the free-spin picture with the count over it
// ("1  0  X") beside the icon of the gift's game, and COLLECT. It loads the icon of that one game
// (its loader goes into the app-wide game-icon slot) and is laid out and shown once the icon has
// loaded, or without it after ICON_WAIT_S. On the claim's success it switches to the gift's game and ends at
// once (SlotSignals::closeRewardDialog). A claim that failed on the way enables COLLECT again; one the server
// refused ends the dialog. Held by std::shared_ptr; it closes itself on closeRewardDialog.
class FreespinsRewardDialog : public PopupDialog {
public:
    static constexpr double ICON_WIDTH = 114;  // dialog units
    static constexpr double ICON_HEIGHT = 89;
    // How long the dialog waits for the icon before it shows without it (s).
    static constexpr double ICON_WAIT_S = 3;
    static constexpr const char* BACKGROUND_PICTURE = "pictures/freespinreward_v2.png";

    FreespinsRewardDialog(std::shared_ptr<AssetBundleLoaders> bundleLoaders,
                          std::shared_ptr<AssetFactory> assetFactory, std::shared_ptr<Reward> gift);
    ~FreespinsRewardDialog() override;

    // Starts loading the icon; the dialog shows itself once it has loaded. Call once it is held.
    void load();

    const std::shared_ptr<Reward>& gift() const { return gift_; }
    const std::shared_ptr<AlignableLabel>& countLabel() const { return count_; }
    const std::shared_ptr<ThemedButton>& collectButton() const { return collect_; }
    const std::shared_ptr<IAsset>& gameIcon() const { return icon_; }
    // True once the icon loader reported and the dialog was laid out.
    bool isLaidOut() const { return laidOut_; }

protected:
    void destroy() override;

private:
    void layOut();
    void layOutAndShow();
    void onClaimSuccess(const std::shared_ptr<Reward>& claimed);

    std::shared_ptr<Reward> gift_;
    std::shared_ptr<AssetFactory> assetFactory_;
    std::weak_ptr<AssetBundleLoaders> bundleLoaders_;
    std::shared_ptr<AssetBundleLoader> iconLoader_;
    pf::core::Signal<> iconsLoaded_;
    std::shared_ptr<pf::display::Sprite> row_;
    std::shared_ptr<AlignableLabel> count_;
    std::shared_ptr<IAsset> icon_;
    std::shared_ptr<ThemedButton> collect_;
    pf::anim::DelayedCall iconWait_;
    bool loading_ = false;
    bool laidOut_ = false;
    bool claimed_ = false;
    pf::core::ConnectionSet listeners_;
};

}  // namespace velloran
