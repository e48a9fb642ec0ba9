/*
 * Stores each list twice, in a table for lookup by key and in a running record of puts, so the
 * record outgrows the table once a key is put again.
 */
#include "common/map/IntVectorStringMap.h"

#include <algorithm>

namespace velloran {

void IntVectorStringMap::put(int32_t key, Texts value) {
    // Copied before the move below takes the contents; a list later replaced in the table stays in
    // this record until destroy.
    values_.push_back(value);
    table_.insert_or_assign(key, std::move(value));
}

std::optional<IntVectorStringMap::Texts> IntVectorStringMap::get(int32_t key) const {
    const auto found = table_.find(key);
    if (found == table_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void IntVectorStringMap::populateByKeyList(const std::vector<std::vector<int32_t>>& keyLists,
                                           const std::vector<Texts>& values) {
    const std::size_t pairs = std::min(keyLists.size(), values.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        for (int32_t key : keyLists[i]) {
            put(key, values[i]);
        }
    }
}

void IntVectorStringMap::destroy() {
    table_.clear();
    values_.clear();
}

}  // namespace velloran
