/*
 * Holds one win band, tests whether a win factor falls inside it, and tears down the reel dance it
 * was given.
 */
#include "games/common/slotmachineconfig/WinAction.h"

#include <utility>

#include "games/common/reels/ReelDanceData.h"

namespace velloran {

WinAction::WinAction(double minValue, bool minInclusive, double maxValue, bool maxInclusive,
                     std::string action, double winAmountTime, double completeDelay, std::string sound,
                     std::shared_ptr<ReelDanceData> reelDanceData)
    : minValue_(minValue),
      minInclusive_(minInclusive),
      maxValue_(maxValue),
      maxInclusive_(maxInclusive),
      action_(std::move(action)),
      winAmountTime_(winAmountTime),
      completeDelay_(completeDelay),
      sound_(std::move(sound)),
      reelDanceData_(std::move(reelDanceData)) {}

// Each flag decides only its own edge: from 2 inclusive to 5 exclusive, 2 passes and 5 does not,
// so neighbouring bands can share an edge. NaN lies in no band.
bool WinAction::contains(double w) const {
    const bool aboveMin = minInclusive_ ? w >= minValue_ : w > minValue_;
    const bool belowMax = maxInclusive_ ? w <= maxValue_ : w < maxValue_;
    return aboveMin && belowMax;
}

void WinAction::destroy() {
    if (reelDanceData_) {
        reelDanceData_->destroy();
    }
    action_.clear();
    sound_.clear();
}

}  // namespace velloran
