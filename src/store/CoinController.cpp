#include "store/CoinController.h"

#include <algorithm>

#include "store/Coin.h"

namespace velloran {

CoinController& CoinController::getInstance() {
    static CoinController instance;
    return instance;
}

void CoinController::resetInstance() {
    getInstance().clean();
}

void CoinController::setCoins(std::vector<std::shared_ptr<Coin>> coins) {
    std::erase(coins, nullptr);
    std::stable_sort(
        coins.begin(), coins.end(),
        [](const std::shared_ptr<Coin>& a, const std::shared_ptr<Coin>& b) { return a->value > b->value; });
    coins_ = std::move(coins);
}

}  // namespace velloran
