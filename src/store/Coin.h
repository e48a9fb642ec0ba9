#pragma once

#include <string>

namespace velloran {

// One coin package of the store's catalogue as the screens read it: the coins it grants, its
// price text from the platform store, whether it is the player's daily special offer and whether
// the platform store returned a price for it. The store controller fills it.
class Coin {
public:
    double value = 0;  // coins granted
    std::string formattedPrice;
    bool specialOffer = false;
    bool available = false;

    bool isSpecialOffer() const { return specialOffer; }
    bool isAvailable() const { return available; }
    const std::string& getFormattedPrice() const { return formattedPrice; }
};

}  // namespace velloran
