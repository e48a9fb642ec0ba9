#pragma once

#include <memory>
#include <optional>
#include <string>

namespace velloran {

// One coin package of the store as the screens show it: the coins it grants, whether it is the
// player's daily special offer, and the price text the platform store gave it (none until the
// store has priced it, which is what "available" means). The store controller makes and owns
// the packages; screens hold them by shared pointer while they show them.
class Coin : public std::enable_shared_from_this<Coin> {
public:
    struct Definition {
        double value = 0;  // coins granted, multipliers of a running sale included
        bool specialOffer = false;
        std::optional<std::string> formattedPrice;  // the store's price text; none: not priced
    };

    explicit Coin(Definition definition);
    static std::shared_ptr<Coin> create(Definition definition) {
        return std::make_shared<Coin>(std::move(definition));
    }

    double value() const { return definition_.value; }
    bool isSpecialOffer() const { return definition_.specialOffer; }
    bool isAvailable() const { return definition_.formattedPrice.has_value(); }
    // Empty while the store has not priced the package.
    std::string getFormattedPrice() const { return definition_.formattedPrice.value_or(""); }

    // A tap on a button that sells this package: SlotSignals.stopAutoSpin, then
    // SlotSignals.buyCoins with the package.
    void purchaseHandler();

private:
    Definition definition_;
};

}  // namespace velloran
