#pragma once

#include <limits>
#include <string>

namespace velloran {

// One product as the platform store reported it: its id, its price in units of the currency, the
// currency code and the store's own price text (empty when the store sent none).
struct ProductFacade {
    std::string productId;
    double price = std::numeric_limits<double>::quiet_NaN();
    std::string currency;
    std::string formattedPrice;
};

}  // namespace velloran
