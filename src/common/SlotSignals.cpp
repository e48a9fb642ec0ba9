/*
 * Hands the test reset and the signal count to the registry keyed by SlotSignals.
 */
#include "common/SlotSignals.h"

namespace velloran {

void SlotSignals::resetForTests() {
    HubRegistry<SlotSignals>::removeAllListeners();
}

std::size_t SlotSignals::signalCount() {
    return HubRegistry<SlotSignals>::size();
}

}  // namespace velloran
