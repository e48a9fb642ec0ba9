#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velloran {

class IAnimation;

using AnimationList = std::vector<std::shared_ptr<IAnimation>>;

// Light-animation lists by key (a label or symbol action, "_", a resource name) with the rounds
// each plays (-1: without end), as AnimationFactory builds them from a game definition. Keys keep
// their insertion order; a key put twice is listed twice and the later list replaces the earlier.
// The map owns the animation objects: destroy() destroys every one of them.
class AnimationMap {
public:
    void put(const std::string& key, AnimationList animations);
    void putAnimationRounds(const std::string& key, int rounds);
    bool containsKey(const std::string& key) const { return lists_.contains(key); }
    // Null when absent.
    const AnimationList* get(const std::string& key) const;
    const std::vector<std::string>& getKeys() const { return keys_; }
    // 0 for a key never stored.
    int getAnimationRounds(const std::string& key) const;
    void destroy();

private:
    std::vector<std::string> keys_;
    std::unordered_map<std::string, AnimationList> lists_;
    std::unordered_map<std::string, int> rounds_;
};

}  // namespace velloran
