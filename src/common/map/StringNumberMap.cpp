/*
 * Keeps doubles by text key in a hash table; since NaN compares unequal even to itself, a caller
 * detects a missing key with std::isnan or containsKey, not with ==.
 */
#include "common/map/StringNumberMap.h"

#include <limits>

namespace velloran {

void StringNumberMap::put(const std::string& key, double value) {
    table_.insert_or_assign(key, value);
}

double StringNumberMap::get(const std::string& key) const {
    const auto found = table_.find(key);
    return found == table_.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
}

bool StringNumberMap::containsKey(const std::string& key) const {
    return table_.contains(key);
}

void StringNumberMap::destroy() {
    table_.clear();
}

}  // namespace velloran
