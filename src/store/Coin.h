#pragma once

#include <memory>
#include <string>

namespace velloran {

// One coin package of the store's catalogue as the screens read it: the coins it grants, its
// price text from the platform store, whether it is the player's daily special offer and whether
// the platform store returned a price for it. The store controller fills it; screens hold it by
// shared pointer (make it with std::make_shared) while they show it.
class Coin : public std::enable_shared_from_this<Coin> {
public:
    double value = 0;  // coins granted, multipliers of a running sale included
    std::string formattedPrice;
    bool specialOffer = false;
    bool available = false;

    bool isSpecialOffer() const { return specialOffer; }
    bool isAvailable() const { return available; }
    const std::string& getFormattedPrice() const { return formattedPrice; }

    // A tap on a button that sells this package: SlotSignals.stopAutoSpin, then
    // SlotSignals.buyCoins with the package.
    void purchaseHandler();
};

}  // namespace velloran
