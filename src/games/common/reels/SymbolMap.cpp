/*
 * Pairs ids with symbols for lookup while keeping a shared list of the ids in order. An id that
 * put appends is therefore seen by everyone holding that list.
 */
#include "games/common/reels/SymbolMap.h"

#include <algorithm>
#include <utility>

#include "games/common/reels/Symbol.h"

namespace velloran {

SymbolMap::SymbolMap(std::shared_ptr<Ids> keys, const std::vector<std::shared_ptr<Symbol>>& values)
    : keys_(keys ? std::move(keys) : std::make_shared<Ids>()) {
    const std::size_t n = std::min(keys_->size(), values.size());
    for (std::size_t i = 0; i < n; ++i) {
        table_[(*keys_)[i]] = values[i];
    }
}

void SymbolMap::put(int32_t id, std::shared_ptr<Symbol> symbol) {
    auto [it, added] = table_.insert_or_assign(id, std::move(symbol));
    // An id can be listed without a symbol when the constructor got fewer values than keys, so the
    // search prevents listing it twice.
    if (added && std::find(keys_->begin(), keys_->end(), id) == keys_->end()) {
        keys_->push_back(id);
    }
}

const std::shared_ptr<Symbol>& SymbolMap::get(int32_t id) const {
    // The static null pointer gives a missing id something lasting to return by reference.
    static const std::shared_ptr<Symbol> none;
    auto it = table_.find(id);
    return it == table_.end() ? none : it->second;
}

void SymbolMap::destroy() {
    table_.clear();
}

}  // namespace velloran
