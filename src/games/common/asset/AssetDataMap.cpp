/*
 * Fills a hash table from two parallel lists by way of put, and on destroy empties the entries as
 * well as the table.
 */
#include "games/common/asset/AssetDataMap.h"

#include <algorithm>
#include <utility>

#include "games/common/asset/AssetData.h"

namespace velloran {

AssetDataMap::AssetDataMap(const std::vector<std::string>& keys,
                           const std::vector<std::shared_ptr<AssetData>>& values) {
    const std::size_t n = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < n; ++i) {
        put(keys[i], values[i]);
    }
}

void AssetDataMap::put(const std::string& key, std::shared_ptr<AssetData> value) {
    table_[key] = std::move(value);
}

std::shared_ptr<AssetData> AssetDataMap::get(const std::string& key) const {
    // find leaves the table unchanged for an unknown id, where operator[] would have to insert a
    // null entry.
    auto it = table_.find(key);
    return it == table_.end() ? nullptr : it->second;
}

void AssetDataMap::destroy() {
    // The entries are shared pointers, so anyone else holding one sees its strings emptied too.
    for (auto& [key, value] : table_) {
        if (value) {
            value->destroy();
        }
    }
    table_.clear();
}

}  // namespace velloran
