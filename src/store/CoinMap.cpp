/*
 * Looks coin packages up by a linear search for the id and uses the index found to reach the
 * package, so a change to one vector has to be made to the other as well. Packages stand in the
 * order they were put in until sortByValueHighToLow runs; one put in later goes to the end,
 * whatever its value.
 */
#include "store/CoinMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "store/Coin.h"

namespace velloran {

void CoinMap::putCoin(const std::string& productId, std::shared_ptr<Coin> coin) {
    // Null is refused here, so the sort and empty() can dereference entries unchecked. For a
    // repeated id the package already held stays.
    if (!coin || hasCoin(productId)) return;
    ids_.push_back(productId);
    coins_.push_back(std::move(coin));
}

void CoinMap::sortByValueHighToLow() {
    std::vector<std::size_t> order(coins_.size());
    std::iota(order.begin(), order.end(), 0);
    // A value that is not a number sorts last (it must not break the ordering).
    const auto key = [this](std::size_t i) {
        const double value = coins_[i]->value;
        return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
    };
    // Sorting indices lets one order rebuild both lists: values 5, 20, 10 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&key](std::size_t a, std::size_t b) { return key(a) > key(b); });
    std::vector<std::string> ids;
    std::vector<std::shared_ptr<Coin>> coins;
    for (std::size_t i : order) {
        ids.push_back(ids_[i]);
        coins.push_back(coins_[i]);
    }
    ids_ = std::move(ids);
    coins_ = std::move(coins);
}

std::shared_ptr<Coin> CoinMap::getCoin(const std::string& productId) const {
    const auto at = std::find(ids_.begin(), ids_.end(), productId);
    return at == ids_.end() ? nullptr : coins_[static_cast<std::size_t>(at - ids_.begin())];
}

bool CoinMap::hasCoin(const std::string& productId) const {
    return std::find(ids_.begin(), ids_.end(), productId) != ids_.end();
}

void CoinMap::empty() {
    for (const std::shared_ptr<Coin>& coin : coins_) coin->destroy();
    ids_ = {};
    coins_ = {};
}

}  // namespace velloran
