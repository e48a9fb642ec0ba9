/*
 * Pairs a hash table with a vector of its keys; a key in the table stands exactly once in the
 * vector, so both must change together.
 */
#include "common/map/IntMap.h"

#include <algorithm>

namespace velloran {

void IntMap::put(int32_t key, int32_t value) {
    if (table_.insert_or_assign(key, value).second) {
        keys_.push_back(key);
    }
}

int32_t IntMap::get(int32_t key) const {
    const auto found = table_.find(key);
    return found == table_.end() ? 0 : found->second;
}

bool IntMap::containsKey(int32_t key) const {
    return table_.contains(key);
}

void IntMap::remove(int32_t key) {
    if (table_.erase(key) != 0) {
        // The successful erase above proves the key is listed, so find cannot yield end().
        keys_.erase(std::find(keys_.begin(), keys_.end(), key));
    }
}

void IntMap::destroy() {
    table_.clear();
    keys_.clear();
}

}  // namespace velloran
