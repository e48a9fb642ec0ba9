#pragma once

#include <memory>
#include <vector>

namespace velloran {

class Coin;

// The store's catalogue of coin packages, highest value first, as the screens walk it. The store
// fills it when the platform store has returned its products (then UpstartSignals::storeInitialized
// follows) and empties it for a reload.
//
// One instance for the whole run (getInstance()).
class CoinController {
public:
    static CoinController& getInstance();
    // Tests only.
    static void resetInstance();

    // Keeps the packages sorted by value, highest first (packages of equal value keep their order).
    void setCoins(std::vector<std::shared_ptr<Coin>> coins);
    const std::vector<std::shared_ptr<Coin>>& getCoins() const { return coins_; }
    // Forgets the products.
    void clean() { coins_.clear(); }

private:
    std::vector<std::shared_ptr<Coin>> coins_;
};

}  // namespace velloran
