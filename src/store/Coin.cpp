#include "store/Coin.h"

#include "common/SlotSignals.h"

namespace velloran {

void Coin::purchaseHandler() {
    SlotSignals::stopAutoSpin.dispatch();
    SlotSignals::buyCoins.dispatch(shared_from_this());
}

}  // namespace velloran
