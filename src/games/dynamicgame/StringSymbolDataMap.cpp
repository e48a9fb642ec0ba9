/*
 * Keeps symbol entries by name in a hash table, sharing ownership of them with whoever got one
 * through get().
 */
#include "games/dynamicgame/StringSymbolDataMap.h"

#include <utility>

#include "games/dynamicgame/SymbolData.h"

namespace velloran {

void StringSymbolDataMap::put(const std::string& name, std::shared_ptr<SymbolData> data) {
    // A name put twice keeps the later entry.
    table_[name] = std::move(data);
}

std::shared_ptr<SymbolData> StringSymbolDataMap::get(const std::string& name) const {
    const auto found = table_.find(name);
    return found == table_.end() ? nullptr : found->second;
}

void StringSymbolDataMap::destroy() {
    // Holders of an entry from get() see it destroyed too; the null check is needed because put()
    // accepts null.
    for (auto& [name, data] : table_) {
        if (data) {
            data->destroy();
        }
    }
    table_.clear();
}

}  // namespace velloran
