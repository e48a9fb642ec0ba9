/*
 * Frees the spin report at each app-wide preSpin and grants it to the first taker after that.
 */
#include "games/features/SpinReport.h"

#include "common/SlotSignals.h"

namespace velloran {

SpinReport::SpinReport() : preSpin_(SlotSignals::preSpin.add([this] { taken_ = false; })) {}

bool SpinReport::take() {
    if (taken_) {
        return false;
    }
    taken_ = true;
    return true;
}

}  // namespace velloran
