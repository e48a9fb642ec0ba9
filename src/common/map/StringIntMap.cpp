/*
 * Looks up numbers by text in a hash table, where a stored 0 reads the same as a missing key.
 */
#include "common/map/StringIntMap.h"

namespace velloran {

void StringIntMap::put(const std::string& key, int32_t value) {
    table_.insert_or_assign(key, value);
}

int32_t StringIntMap::get(const std::string& key) const {
    const auto found = table_.find(key);
    return found == table_.end() ? 0 : found->second;
}

}  // namespace velloran
