/*
 * Keeps one bet layer of a banner clip visible. Two triggers lead to showBet(): the banner handing
 * over its clip, which also supplies armature_, and a change of bet level. showBet() hides the
 * whole series before it shows one layer, and it needs armature_ to be set.
 */
#include "games/features/BetDisplayFeature.h"

#include <cmath>

#include "asset/GameSymbol.h"
#include "common/BetLevelConfig.h"
#include "common/SlotSignals.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "platform/skel/Armature.h"
#include "platform/skel/Slot.h"

namespace velloran {

namespace {

std::string layerName(int64_t index) {
    return BetDisplayFeature::BET_LAYER_PREFIX + std::to_string(index);
}

}  // namespace

BetDisplayFeature::BetDisplayFeature(Params params)
    : params_(std::move(params)), betLevelChanged_(SlotSignals::betLevelChanged.add([this](double index) {
          // This listener lives from construction, possibly before a clip exists, and showBet()
          // uses armature_ unchecked.
          if (armature_) {
              showBet(index);
          }
      })) {}

BetDisplayFeature::~BetDisplayFeature() = default;

void BetDisplayFeature::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    connections_.disconnectAll();
    if (!signals) {
        return;
    }
    connections_ += signals->topBannerClipUsedInFeature.add(
        [this](const std::shared_ptr<TopBannerClip>& clip, const std::shared_ptr<GameSymbol>& symbol) {
            if (!clip || !symbol || clip->resourceName != params_.resourceName || !symbol->getArmature()) {
                return;
            }
            armature_ = symbol->getArmature();
            // Bet changes heard before the clip came were dropped, so the present level is read
            // here.
            showBet(BetLevelConfig::betLevel());
        });
}

void BetDisplayFeature::hideBetLayers() {
    // The first missing name ends the search, so layers must be numbered from 0 without gaps.
    for (int64_t i = 0;; ++i) {
        const auto slot = armature_->getSlot(layerName(i));
        if (!slot) {
            return;
        }
        slot->hide();
    }
}

void BetDisplayFeature::showBet(double index) {
    hideBetLayers();
    // Only a whole index names a layer; the range check keeps the conversion defined.
    if (!(index >= 0 && index < 1.0e9) || std::trunc(index) != index) {
        // An index such as -1, 2.5 or NaN leaves all the layers just hidden, so no outdated bet
        // stays on view.
        return;
    }
    if (const auto slot = armature_->getSlot(layerName(static_cast<int64_t>(index)))) {
        slot->show();
    }
}

void BetDisplayFeature::destroy() {
    // Both listeners are cut before armature_ is released.
    betLevelChanged_.disconnect();
    connections_.disconnectAll();
    armature_.reset();
    NeutralFeature::destroy();
}

}  // namespace velloran
