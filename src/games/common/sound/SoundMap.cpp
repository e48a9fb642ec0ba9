#include "games/common/sound/SoundMap.h"

#include <utility>

namespace velloran {

SoundMap::SoundMap(const std::vector<std::string>& keys, const std::vector<Sounds>& values) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        put(keys[i], i < values.size() ? values[i] : Sounds{});
    }
}

void SoundMap::put(const std::string& key, Sounds list) {
    table_[key] = std::move(list);
}

const SoundMap::Sounds* SoundMap::get(const std::string& key) const {
    const auto found = table_.find(key);
    return found == table_.end() ? nullptr : &found->second;
}

}  // namespace velloran
