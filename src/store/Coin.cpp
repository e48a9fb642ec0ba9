/*
 * Works out a package's coins from its base value and the player's multiplier, and announces a tap
 * on it as a purchase.
 */
#include "store/Coin.h"

#include <utility>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "player/Player.h"

namespace velloran {

Coin::Coin(std::string productId, double baseValue, bool isSpecialOffer)
    : id(std::move(productId)),
      value(baseValue * playerCoinMultiplier()),
      originalValue(baseValue),
      specialOffer(isSpecialOffer) {}

double Coin::playerCoinMultiplier() {
    return ClientConfig::player ? ClientConfig::player->getCoinMultiplier() : 1;
}

void Coin::purchaseHandler() {
    SlotSignals::stopAutoSpin.dispatch();
    // shared_from_this() throws std::bad_weak_ptr unless a shared pointer owns the package.
    SlotSignals::buyCoins.dispatch(shared_from_this());
}

void Coin::destroy() {
    id.clear();
    currency.clear();
    formattedPrice.clear();
}

}  // namespace velloran
