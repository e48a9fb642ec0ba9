/*
 * Listens for each gift the controller shows and opens the dialog for its type, keeping that
 * dialog in dialog_ until the next one replaces it. A gift that fits no branch ends its turn at
 * once.
 */
#include "reward/RewardDialogFactory.h"

#include <utility>

#include "asset/UIAssetsFactory.h"
#include "common/DebugConsole.h"
#include "common/GameConfig.h"
#include "common/SlotSignals.h"
#include "reward/CoinRewardDialog.h"
#include "reward/FreespinsRewardDialog.h"
#include "reward/Reward.h"

namespace velloran {

RewardDialogFactory::RewardDialogFactory(std::shared_ptr<AssetBundleLoaders> bundleLoaders)
    : bundleLoaders_(std::move(bundleLoaders)) {
    connections_ += SlotSignals::showReward.add([this](const std::shared_ptr<Reward>& gift) { open(gift); });
}

RewardDialogFactory::~RewardDialogFactory() {
    // The listener captures `this`, so it must be gone before the object is.
    connections_.disconnectAll();
}

void RewardDialogFactory::open(const std::shared_ptr<Reward>& gift) {
    if (!gift) return;
    DebugConsole::getInstance().debug("gift dialog for " + gift->getType() + " " + gift->getId());
    if (gift->getType() == Reward::COINS) {
        dialog_ = std::make_shared<CoinRewardDialog>(DialogsAssetFactory::getInstance(), gift);
        dialog_->show();
        return;
    }
    if (gift->getType() == Reward::FREESPINS && gift->getGame() &&
        GameConfig::getInstance().gamesContains(*gift->getGame())) {
        // Held under its own type because load() is called on it, while dialog_ only knows
        // PopupDialog.
        auto dialog =
            std::make_shared<FreespinsRewardDialog>(bundleLoaders_, DialogsAssetFactory::getInstance(), gift);
        dialog_ = dialog;
        dialog->load();
        return;
    }
    DebugConsole::getInstance().warn("gift " + gift->getId() +
                                     " is for a game the catalogue lacks: not shown");
    // No dialog exists to report its end, so without this dispatch the gifts waiting behind this
    // one would stay waiting.
    SlotSignals::closeRewardDialog.dispatch();
}

}  // namespace velloran
