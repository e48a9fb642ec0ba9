#pragma once

#include <memory>

#include "platform/core/Connection.h"

namespace velloran {

class AssetBundleLoaders;
class PopupDialog;
class Reward;

// Opens the dialog that fits each gift the controller shows (SlotSignals::showReward): the coin
// dialog for coins, the free-spin dialog for free spins in a game of the catalogue. A free-spin
// gift for a game the catalogue lacks opens nothing: the gift display moves on at once, as when a
// dialog ends (SlotSignals::closeRewardDialog). Made once by the shell, after the controller.
class RewardDialogFactory {
public:
    explicit RewardDialogFactory(std::shared_ptr<AssetBundleLoaders> bundleLoaders);
    ~RewardDialogFactory();
    RewardDialogFactory(const RewardDialogFactory&) = delete;
    RewardDialogFactory& operator=(const RewardDialogFactory&) = delete;

    // The last dialog opened (it may have closed since).
    const std::shared_ptr<PopupDialog>& lastDialog() const { return dialog_; }

private:
    void open(const std::shared_ptr<Reward>& gift);

    std::shared_ptr<AssetBundleLoaders> bundleLoaders_;
    std::shared_ptr<PopupDialog> dialog_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
