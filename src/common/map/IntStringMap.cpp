/*
 * Keeps one text per number in a hash table, where a later put overwrites the earlier text and
 * lookups hand out copies.
 */
#include "common/map/IntStringMap.h"

#include <algorithm>
#include <utility>

namespace velloran {

void IntStringMap::put(int32_t key, std::string value) {
    table_.insert_or_assign(key, std::move(value));
}

std::optional<std::string> IntStringMap::get(int32_t key) const {
    const auto found = table_.find(key);
    if (found == table_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void IntStringMap::populateByKeyList(const std::vector<std::vector<int32_t>>& keyLists,
                                     const std::vector<std::string>& values) {
    const std::size_t pairs = std::min(keyLists.size(), values.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        for (int32_t key : keyLists[i]) {
            // A key listed twice ends with the text of its last pair: {{1, 2}, {2}} with {"a",
            // "b"} gives "a" for 1 and "b" for 2.
            put(key, values[i]);
        }
    }
}

void IntStringMap::destroy() {
    table_.clear();
}

}  // namespace velloran
