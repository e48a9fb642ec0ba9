/*
 * Keeps lists of shared sounds under string ids and decodes or releases them in bulk. Lists enter
 * through put, which the constructor also uses, so a repeated id keeps its last list.
 * destroySounds empties the table, so a later initSounds finds nothing until lists are put in
 * again.
 */
#include "games/common/sound/SoundMap.h"

#include <algorithm>
#include <unordered_set>

#include "common/DebugConsole.h"
#include "games/common/sound/SoundData.h"

namespace velloran {

SoundMap::SoundMap(const std::vector<std::string>& keys, const std::vector<Sounds>& values) {
    const std::size_t count = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        put(keys[i], values[i]);
    }
    // In this branch count equals values.size(), so keys[count] exists: 5 ids with 3 lists name
    // keys[3] in the warning.
    if (values.size() < keys.size()) {
        DebugConsole::getInstance().warn("SoundMap: " + std::to_string(keys.size()) + " sound ids but " +
                                         std::to_string(values.size()) + " sound lists; the ids from \"" +
                                         keys[count] + "\" on have no sounds");
    }
}

void SoundMap::put(const std::string& key, Sounds list) {
    table_[key] = std::move(list);
}

const SoundMap::Sounds* SoundMap::get(const std::string& key) const {
    const auto found = table_.find(key);
    // The pointer leads into the table, so it must not be used after clear or destroySounds.
    return found == table_.end() ? nullptr : &found->second;
}

void SoundMap::initSounds() {
    // A sound shared by several lists is decoded once.
    std::unordered_set<const SoundData*> done;
    for (const auto& [key, list] : table_) {
        for (const std::shared_ptr<SoundData>& data : list) {
            if (data && done.insert(data.get()).second) {
                data->initSound();
            }
        }
    }
}

void SoundMap::destroySounds() {
    for (const auto& [key, list] : table_) {
        for (const std::shared_ptr<SoundData>& data : list) {
            // A shared sound is reached once per list; on the second visit its pointers are
            // already null and nothing is closed again.
            if (data) {
                data->destroySound();
            }
        }
    }
    table_.clear();
}

}  // namespace velloran
