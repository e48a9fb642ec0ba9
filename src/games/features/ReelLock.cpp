/*
 * Keeps a countdown per locked reel and drives it from the hub's showWinnings signal alone. Each
 * pass goes over the centre line once and either counts down a held reel or looks for a new grant.
 * The result leaves through lockReel and unlockReel.
 */
#include "games/features/ReelLock.h"

#include <algorithm>

#include "games/common/SlotMachineSignals.h"

namespace velloran {

void ReelLock::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    connections_.disconnectAll();
    lockedRounds_.clear();
    if (!signals) {
        return;
    }
    connections_ +=
        signals->showWinnings.add([this](double, double, SlotMachineSignals::Positions,
                                         SlotMachineSignals::Points, ReelLine line) { showWinnings(line); });
}

void ReelLock::showWinnings(ReelLine line) {
    SlotMachineSignals* h = hub().get();
    if (!h) {
        return;
    }
    for (std::size_t r = 0; r < line.size(); ++r) {
        const auto reel = static_cast<int32_t>(r);
        const auto held = std::find_if(lockedRounds_.begin(), lockedRounds_.end(),
                                       [reel](const Count& c) { return c.reel == reel; });
        if (held != lockedRounds_.end()) {
            // A grant of 2 is stored at one win display, drops to 1 at the next and unlocks at the
            // one after, so the reel is held for two spins.
            if (held->left <= 1) {
                lockedRounds_.erase(held);
                h->unlockReel.dispatch(reel);
            } else {
                --held->left;
            }
            continue;
        }
        if (!line[r]) {
            continue;
        }
        const int32_t mask = line[r]->mask();
        // The first grant with this exact mask and a positive number of rounds wins.
        for (const Params::Grant& grant : params_.symbols) {
            // A grant of no rounds locks nothing (the definition reader refuses one).
            if (grant.symbol == mask && grant.rounds > 0) {
                h->lockReel.dispatch(reel);
                lockedRounds_.push_back({reel, grant.rounds});
                break;
            }
        }
    }
}

void ReelLock::destroy() {
    connections_.disconnectAll();
    // The counts are dropped without sending unlockReel.
    lockedRounds_.clear();
    NeutralFeature::destroy();
}

}  // namespace velloran
