#pragma once

#include <limits>
#include <memory>
#include <string>

namespace velloran {

// One coin package of the store's catalogue: the coins it grants now (its base coins times the
// player's coin multiplier, times the sale multiplier while a sale runs), its store price once the
// platform store has reported it, and whether it is the player's daily special offer. The store
// controller makes and rewrites it; screens hold it by shared pointer while they show it (make it
// with std::make_shared).
class Coin : public std::enable_shared_from_this<Coin> {
public:
    static constexpr double NO_PRICE = std::numeric_limits<double>::quiet_NaN();

    Coin() = default;
    // value: the base coins; the package grants them times the player's coin multiplier.
    Coin(std::string productId, double baseValue, bool isSpecialOffer);

    std::string id;
    double value = 0;  // coins granted, multipliers included
    double originalValue = 0;
    double price = NO_PRICE;
    std::string currency;
    std::string formattedPrice;
    bool specialOffer = false;
    bool available = false;

    bool isSpecialOffer() const { return specialOffer; }
    bool isAvailable() const { return available; }
    void makeAvailable() { available = true; }
    const std::string& getFormattedPrice() const { return formattedPrice; }

    // A tap on a button that sells this package: SlotSignals.stopAutoSpin, then
    // SlotSignals.buyCoins with the package.
    void purchaseHandler();
    // Clears the id, the currency and the price text.
    void destroy();

    // The player's coin multiplier now (1 without a player).
    static double playerCoinMultiplier();
};

}  // namespace velloran
