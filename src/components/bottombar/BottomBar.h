#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"

namespace pf::ui {
class LayoutGroup;
}

namespace velloran {

class AssetBundleLoader;
class AssetBundleLoaders;
class AssetFactory;
class BalanceContainer;
class BottomBarFactory;
class Coin;
class IMain;
class NumberContainer;
class Scale3Asset;
class Scale9Asset;
class ThemedButton;
class ThemedPickerList;
class ThemedToggleButton;

// The control strip along the bottom edge of the game screen. From left to right: the special
// offer, COLLECT BONUS, BUY COINS, PAY TABLE, CHANGE SLOT and SPIN, and above the left part of
// that row the COINS, WIN and BET fields (BET opens the bet list, which is only ever shown as a
// pop-up). It turns taps into app-wide signals, follows the spin cycle (SPIN's labels and enabled
// state, the utility buttons), free spins and the bet index.
//
// Laid out once, at construction, in the 1024 x 768 reference space: heights and offsets are
// reference units times the UI scale s, button widths fractions of the screen's long side L. The
// screen hub builds it once and never destroys it; label changes on signals that can arrive in
// the background wait until the app is active. Everything it listens to is cut when it goes.
class BottomBar : public pf::display::Sprite {
public:
    static constexpr double BACKGROUND_HEIGHT = 104;  // times s
    static constexpr double SPIN_LOCK_SECONDS = 0.15;

    // Builds the game selector and shows it; set by whoever provides the selector.
    using GameSelectorOpener = std::function<void(std::shared_ptr<AssetBundleLoaders> bundleLoaders,
                                                  std::shared_ptr<AssetFactory> assets)>;

    BottomBar(IMain& main, std::shared_ptr<AssetBundleLoader> bundleLoader, double fixedScale,
              std::shared_ptr<AssetFactory> uiAssetFactory);
    ~BottomBar() override;

    // On reload: the WIN field goes blank (its unlit digits stay).
    void reset();
    // On reload: the offer button drops its sale countdown and price text.
    void clean();
    void disableGameButtons();
    void enableGameButtons();
    void showSpecialOffer(const std::shared_ptr<Coin>& coin);

    void setGameSelectorOpener(GameSelectorOpener opener) { openGameSelector_ = std::move(opener); }

    // The bar's height H in pixels: 159 s on wide screens, 169 s on others.
    double barHeight() const { return barHeight_; }

    BottomBarFactory& factory() { return *bottomBarFactory_; }
    const std::shared_ptr<ThemedButton>& specialOfferButton() const { return specialOfferButton_; }
    const std::shared_ptr<ThemedButton>& collectButton() const { return collectButton_; }
    const std::shared_ptr<ThemedButton>& buyCoinsButton() const { return buyCoinsButton_; }
    const std::shared_ptr<ThemedButton>& payTableButton() const { return payTableButton_; }
    const std::shared_ptr<ThemedButton>& gamesButton() const { return gamesButton_; }
    const std::shared_ptr<ThemedToggleButton>& spinButton() const { return spinButton_; }
    const std::shared_ptr<BalanceContainer>& balanceContainer() const { return balanceContainer_; }
    const std::shared_ptr<NumberContainer>& winContainer() const { return winContainer_; }
    const std::shared_ptr<NumberContainer>& betContainer() const { return betContainer_; }
    const std::shared_ptr<ThemedPickerList>& betLevelList() const { return betLevelList_; }
    const std::shared_ptr<pf::ui::LayoutGroup>& buttonRow() const { return buttonRow_; }
    const std::shared_ptr<pf::ui::LayoutGroup>& fieldRow() const { return fieldRow_; }
    const std::shared_ptr<Scale9Asset>& background() const { return background_; }
    const std::shared_ptr<Scale3Asset>& frameShadow() const { return frameShadow_; }

    // The gap between the buttons and at both ends of a row of that width on a screen of that long
    // side: the rest of the long side shared by seven.
    static double buttonGap(double longSide, double rowWidth) { return (longSide - rowWidth) / 7; }

private:
    void layOut();
    void listen();
    void hookBetLevelList();
    void rebuildBetLevelList();
    void onBetLevelChosen();
    void onUpdateBetLevel();
    void showBetAmount();
    void onPostSpin();
    void onChangeSlot();
    void onSpinTapped();
    void updateSpinState();
    void setUtilityButtons(bool on);
    std::string idleLabel() const;
    // Runs fn now in the foreground, else on the return to it (unless the bar goes first).
    void whenActive(std::function<void()> fn);

    IMain& main_;
    double fixedScale_;
    std::shared_ptr<AssetFactory> uiAssetFactory_;
    std::unique_ptr<BottomBarFactory> bottomBarFactory_;
    double barHeight_;

    std::shared_ptr<Scale9Asset> background_;
    std::shared_ptr<Scale3Asset> frameShadow_;
    std::shared_ptr<pf::ui::LayoutGroup> buttonRow_;
    std::shared_ptr<pf::ui::LayoutGroup> fieldRow_;
    std::shared_ptr<ThemedButton> specialOfferButton_;
    std::shared_ptr<ThemedButton> collectButton_;
    std::shared_ptr<ThemedButton> buyCoinsButton_;
    std::shared_ptr<ThemedButton> payTableButton_;
    std::shared_ptr<ThemedButton> gamesButton_;
    std::shared_ptr<ThemedToggleButton> spinButton_;
    std::shared_ptr<BalanceContainer> balanceContainer_;
    std::shared_ptr<NumberContainer> winContainer_;
    std::shared_ptr<NumberContainer> betContainer_;
    std::shared_ptr<ThemedPickerList> betLevelList_;

    bool showFreespins_ = false;
    std::string freespinText_;
    bool spinButtonEnabled_ = true;
    bool gamePlayEnabled_ = true;

    GameSelectorOpener openGameSelector_;
    pf::anim::DelayedCall spinLock_;
    pf::core::ConnectionSet listeners_;
    pf::core::ConnectionSet betListListeners_;
};

}  // namespace velloran
