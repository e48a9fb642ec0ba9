#include "store/Coin.h"

#include "common/SlotSignals.h"

namespace velloran {

Coin::Coin(Definition definition) : definition_(std::move(definition)) {}

void Coin::purchaseHandler() {
    SlotSignals::stopAutoSpin.dispatch();
    SlotSignals::buyCoins.dispatch(shared_from_this());
}

}  // namespace velloran
