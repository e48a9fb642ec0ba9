#pragma once

#include <memory>

#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/display/Sprite.h"

namespace velloran {

class AssetBundleLoader;
class EnvironmentConfig;
class ISlotMachineConfig;
class NextLevel;
class ThemedButton;
class TopBarAlphaSettings;
class TournamentWidget;

// The controls at the top left and top right of the game screen: the level bar, the tournament
// widget while tournaments are on, and for a guest the button that connects the account to the
// social network. It hides them while a reel dance plays and dims them during spins as the shown
// game's configuration asks (TopBarAlphaSettings); while auto-spin runs they stay dimmed from spin
// to spin. Sizes are reference units times fixedScale.
//
// Built once by the screen hub's first init and kept for the whole run; populate follows every
// login, setSlotMachineConfig every game that is shown.
class TopBar : public pf::display::Sprite {
public:
    static constexpr double DIMMED_LEVEL_BAR_ALPHA = 0.3;

    // The environment configuration is not used.
    TopBar(std::shared_ptr<AssetBundleLoader> bundleLoader, double fixedScale,
           const std::shared_ptr<EnvironmentConfig>& environmentConfig);
    ~TopBar() override;
    TopBar(const TopBar&) = delete;
    TopBar& operator=(const TopBar&) = delete;

    // After every login: a guest gets the connect button, anyone else loses it; then the game's
    // dimming settings when the configuration is not null.
    void populate(const std::shared_ptr<ISlotMachineConfig>& slotMachineConfig);
    // Takes the game's dimming settings (none for a null configuration).
    void setSlotMachineConfig(const std::shared_ptr<ISlotMachineConfig>& config);
    void reset();

    const std::shared_ptr<NextLevel>& nextLevel() const { return nextLevel_; }
    const std::shared_ptr<TournamentWidget>& tournamentWidget() const { return tournamentWidget_; }
    const std::shared_ptr<ThemedButton>& connectButton() const { return connectButton_; }
    bool isAutoSpinning() const { return autoSpinning_; }

private:
    void buildTournamentWidget();
    void removeTournamentWidget();
    void buildConnectButton();
    void removeConnectButton();
    void setOverlayObjectsVisible(bool visible);
    void dim();
    void restore();

    std::shared_ptr<AssetBundleLoader> bundleLoader_;
    double fixedScale_;
    std::shared_ptr<NextLevel> nextLevel_;
    std::shared_ptr<TournamentWidget> tournamentWidget_;
    std::shared_ptr<ThemedButton> connectButton_;
    pf::core::Connection connectTrigger_;
    std::shared_ptr<const TopBarAlphaSettings> topBarAlphaSettings_;
    bool autoSpinning_ = false;
    pf::anim::DelayedCall pendingRestore_;
    pf::core::ConnectionSet spinConnections_;  // preSpin and postSpin, while the game dims
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
