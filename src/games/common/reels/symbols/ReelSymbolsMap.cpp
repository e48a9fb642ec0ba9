/*
 * Keeps the pools in a table for lookup and in two parallel lists for walking. Destruction walks
 * the list, so a pool replaced in the table under the same key is still destroyed.
 */
#include "games/common/reels/symbols/ReelSymbolsMap.h"

#include "games/common/reels/symbols/IReelSymbol.h"

namespace velloran {

void ReelSymbolsMap::put(int32_t key, std::shared_ptr<Pool> pool) {
    keys_.push_back(key);
    values_.push_back(pool);
    // The list copies the pointer first, since this move empties it.
    table_.insert_or_assign(key, std::move(pool));
}

std::shared_ptr<ReelSymbolsMap::Pool> ReelSymbolsMap::get(int32_t key) const {
    const auto found = table_.find(key);
    return found == table_.end() ? nullptr : found->second;
}

void ReelSymbolsMap::destroySymbols() {
    for (const auto& pool : values_) {
        if (!pool) {
            continue;
        }
        for (const auto& symbol : *pool) {
            if (symbol) {
                symbol->destroy();
            }
        }
    }
    table_.clear();
    keys_.clear();
    values_.clear();
}

}  // namespace velloran
