#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

// Light animations by key (an action or banner label, "_", a resource name): the list of steps of
// each and how many rounds it plays (-1: endlessly). Keys keep their insertion order. The steps are
// kept as the definition gives them; the players of the steps read them.
class AnimationMap {
public:
    using Steps = std::vector<pf::json::Value>;

    void put(const std::string& key, Steps steps, int rounds);
    const std::vector<std::string>& getKeys() const { return keys_; }
    // Null when absent.
    const Steps* get(const std::string& key) const;
    // 0 when absent.
    int getAnimationRounds(const std::string& key) const;
    bool containsKey(const std::string& key) const { return entries_.contains(key); }
    void destroy();

private:
    struct Entry {
        Steps steps;
        int rounds = 0;
    };
    std::vector<std::string> keys_;
    std::unordered_map<std::string, Entry> entries_;
};

// Builds an AnimationMap from a definition's list of animation entries.
class AnimationFactory {
public:
    // Every entry's element keyIndex is its key, element keyIndex + 1 its resources; each resource
    // is [name, rounds, step...] and is stored under key + "_" + name. Malformed entries are skipped;
    // an empty or absent spec gives an empty map.
    static std::shared_ptr<AnimationMap> createFromArray(const pf::json::Value* spec, int keyIndex = 0);
};

}  // namespace velloran
