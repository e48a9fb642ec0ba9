#include "games/features/BigWinFeature.h"

#include "common/SlotSignals.h"

namespace velloran {

bool BigWinFeature::dispatchGameResult(const std::string&, double winFactor, double bet) {
    winFactor_ = winFactor;
    bet_ = bet;
    return false;
}

double BigWinFeature::postSpinActions() {
    // The amount is the reported spin's: the bet it was played at, not one changed since.
    if (winFactor_ >= megaWinThreshold_) {
        SlotSignals::megaWinTrigger.dispatch(winFactor_ * bet_);
        return MEGA_WIN_DELAY;
    }
    if (winFactor_ >= bigWinThreshold_) {
        SlotSignals::bigWinTrigger.dispatch(winFactor_ * bet_);
        return BIG_WIN_DELAY;
    }
    return 0;
}

}  // namespace velloran
