#pragma once

#include <memory>

#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"

namespace velloran {

class AssetBundleLoader;
class BottomBar;
class Coin;
class DialogsAssetFactory;
class EnvironmentConfig;
class IMain;
class ISlotMachineConfig;
class MessageBar;
class TopBar;
class UIAssetsFactory;

// The game-screen hub: one container over the shown slot machine for the whole run. It owns the
// top bar, the bottom bar and the message bar (built by the first init and kept across reloads),
// opens the app's dialogs in answer to the hub signals (through UIDialogOpeners), and remembers the
// player's special coin offer so that the bottom bar and the daily offer dialog can show it.
//
// Made once by the main controller (which must have made the game loader first: the constructor
// announces "UI" at once) and never destroyed before the end of the run. The offer, and whether
// the daily offer dialog was asked for and opened, live for the whole run: reset keeps them, so
// the daily offer dialog opens at most once per run.
class UI : public pf::display::Sprite {
public:
    // Takes the main controller's ui bundle loader (which must exist) and announces
    // SlotSignals::componentLoaded "UI" before anything else is built.
    UI(IMain& main, std::shared_ptr<EnvironmentConfig> environmentConfig);
    ~UI() override;
    UI(const UI&) = delete;
    UI& operator=(const UI&) = delete;

    // The first call builds the asset factories, the balance-display factory and the bars; every
    // later call (after a reload) only populates the top bar again. The configuration may be null.
    void init(const std::shared_ptr<ISlotMachineConfig>& slotMachineConfig);
    // Hands a newly loaded game's configuration to the top bar; nothing before the first init.
    void setSlotMachineConfig(const std::shared_ptr<ISlotMachineConfig>& config);
    void showWelcomeDialog();
    // Opens the daily offer dialog once the app is active and an offer is known (once per run).
    void showDailyOffer();
    // On reload: the bars forget their per-login state.
    void reset();
    const std::shared_ptr<AssetBundleLoader>& getBundleLoader() const { return bundleLoader_; }

    double fixedScale() const { return fixedScale_; }
    bool isInitComplete() const { return initComplete_; }
    const std::shared_ptr<TopBar>& topBar() const { return topBar_; }
    const std::shared_ptr<BottomBar>& bottomBar() const { return bottomBar_; }
    const std::shared_ptr<MessageBar>& messageBar() const { return messageBar_; }
    const std::shared_ptr<Coin>& specialCoinOffer() const { return specialCoinOffer_; }
    bool isSpecialOfferShown() const { return specialOfferShown_; }
    bool isDoShowDailyOffer() const { return doShowDailyOffer_; }

private:
    void onStoreInitialized();
    void showSpecialOfferOnBottomBar();
    void openDailyOffer();

    IMain& main_;
    std::shared_ptr<EnvironmentConfig> environmentConfig_;
    std::shared_ptr<AssetBundleLoader> bundleLoader_;
    double fixedScale_;
    bool initComplete_ = false;

    std::shared_ptr<UIAssetsFactory> uiAssets_;
    std::shared_ptr<DialogsAssetFactory> dialogAssets_;
    std::shared_ptr<TopBar> topBar_;
    std::shared_ptr<BottomBar> bottomBar_;
    std::shared_ptr<MessageBar> messageBar_;

    std::shared_ptr<Coin> specialCoinOffer_;
    bool specialOfferShown_ = false;
    bool doShowDailyOffer_ = false;

    pf::core::ConnectionSet connections_;  // signal listeners and requests waiting for the foreground
};

}  // namespace velloran
