/*
 * Turns a JSON list of light animations into a lookup by composed key. createFromArray filters the
 * entries and passes the usable ones to put, which keeps the hash map and the ordered key list in
 * step; get and getAnimationRounds then read the map.
 */
#include "games/animation/AnimationMap.h"

namespace velloran {

void AnimationMap::put(const std::string& key, Steps steps, int rounds) {
    // A key put twice is listed once, at its first position, while its steps and rounds are
    // replaced.
    if (!entries_.contains(key)) {
        keys_.push_back(key);
    }
    entries_[key] = Entry{std::move(steps), rounds};
}

const AnimationMap::Steps* AnimationMap::get(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second.steps;
}

int AnimationMap::getAnimationRounds(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.rounds;
}

void AnimationMap::destroy() {
    keys_.clear();
    entries_.clear();
}

std::shared_ptr<AnimationMap> AnimationFactory::createFromArray(const pf::json::Value* spec, int keyIndex) {
    auto map = std::make_shared<AnimationMap>();
    if (spec == nullptr || !spec->is_array() || keyIndex < 0) {
        return map;
    }
    const auto at = static_cast<std::size_t>(keyIndex);
    for (const auto& entry : *spec) {
        // Both the key and the list after it must exist: keyIndex 0 needs two elements, keyIndex 2
        // needs four.
        if (!entry.is_array() || entry.size() <= at + 1 || !entry[at].is_string() ||
            !entry[at + 1].is_array()) {
            continue;
        }
        const std::string key = entry[at].get<std::string>();
        for (const auto& resource : entry[at + 1]) {
            if (!resource.is_array() || resource.size() < 2 || !resource[0].is_string() ||
                !resource[1].is_number()) {
                continue;
            }
            // With keyIndex 0, ["spin", [["logo", 3, a, b]]] is stored as "spin_logo" with 3
            // rounds and the steps a and b; a resource without steps gets an empty list.
            AnimationMap::Steps steps(resource.begin() + 2, resource.end());
            map->put(key + "_" + resource[0].get<std::string>(), std::move(steps), resource[1].get<int>());
        }
    }
    return map;
}

}  // namespace velloran
