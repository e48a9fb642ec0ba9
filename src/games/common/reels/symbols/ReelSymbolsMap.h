#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace velloran {

class IReelSymbol;

// The pools of reel symbols by symbol index. keys() and values() list every put in put order (a key
// put twice is listed twice); get() gives the last pool put under a key, or null.
class ReelSymbolsMap {
public:
    using Pool = std::vector<std::shared_ptr<IReelSymbol>>;

    void put(int32_t key, std::shared_ptr<Pool> pool);
    std::shared_ptr<Pool> get(int32_t key) const;
    const std::vector<int32_t>& keys() const { return keys_; }
    const std::vector<std::shared_ptr<Pool>>& values() const { return values_; }
    // Destroys every symbol of every pool (empty cells skipped) and forgets the pools.
    void destroySymbols();

private:
    std::unordered_map<int32_t, std::shared_ptr<Pool>> table_;
    std::vector<int32_t> keys_;
    std::vector<std::shared_ptr<Pool>> values_;
};

}  // namespace velloran
