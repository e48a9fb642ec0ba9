/*
 * Writes each list both to a lookup table and to a record of puts, which destroy clears together.
 */
#include "common/map/StringVectorStringMap.h"

namespace velloran {

void StringVectorStringMap::put(const std::string& key, Texts value) {
    // The copy has to come first, since the move below takes the contents.
    values_.push_back(value);
    table_.insert_or_assign(key, std::move(value));
}

std::optional<StringVectorStringMap::Texts> StringVectorStringMap::get(const std::string& key) const {
    const auto found = table_.find(key);
    if (found == table_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void StringVectorStringMap::destroy() {
    table_.clear();
    values_.clear();
}

}  // namespace velloran
