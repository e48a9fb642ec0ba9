/*
 * Keeps texts by text key in a hash table, the last put winning; get returns a copy, and a stored
 * empty text stays distinct from an absent one.
 */
#include "common/map/StringMap.h"

#include <utility>

namespace velloran {

void StringMap::put(const std::string& key, std::string value) {
    table_.insert_or_assign(key, std::move(value));
}

std::optional<std::string> StringMap::get(const std::string& key) const {
    const auto found = table_.find(key);
    if (found == table_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool StringMap::containsKey(const std::string& key) const {
    return table_.contains(key);
}

bool StringMap::remove(const std::string& key) {
    return table_.erase(key) != 0;
}

}  // namespace velloran
