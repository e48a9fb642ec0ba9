#pragma once

#include <memory>
#include <string>
#include <vector>

namespace velloran {

class Coin;

// The coin catalogue: product ids and their packages, in two lists kept in step. Each product id
// is held at most once (a second putCoin of an id is ignored).
class CoinMap {
public:
    void putCoin(const std::string& productId, std::shared_ptr<Coin> coin);
    // By value, largest first (equal values keep their order); the id list follows.
    void sortByValueHighToLow();
    // Null when the id is not in the catalogue.
    std::shared_ptr<Coin> getCoin(const std::string& productId) const;
    bool hasCoin(const std::string& productId) const;
    const std::vector<std::shared_ptr<Coin>>& getCoins() const { return coins_; }
    const std::vector<std::string>& getIds() const { return ids_; }
    // Destroys every package and starts two new empty lists.
    void empty();

    auto begin() const { return coins_.begin(); }
    auto end() const { return coins_.end(); }
    std::size_t size() const { return coins_.size(); }

private:
    std::vector<std::string> ids_;
    std::vector<std::shared_ptr<Coin>> coins_;
};

}  // namespace velloran
