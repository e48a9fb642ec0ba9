/*
 * Keeps animation lists and their round counts in two separate tables under the same keys, beside
 * a vector that remembers the order of the put calls.
 */
#include "common/animator/AnimationMap.h"

#include "common/animator/IAnimation.h"

namespace velloran {

void AnimationMap::put(const std::string& key, AnimationList animations) {
    keys_.push_back(key);
    lists_.insert_or_assign(key, std::move(animations));
}

void AnimationMap::putAnimationRounds(const std::string& key, int rounds) {
    rounds_.insert_or_assign(key, rounds);
}

// The pointer stays valid while other keys are added, but a put of the same key changes the list
// behind it, and destroy ends it.
const AnimationList* AnimationMap::get(const std::string& key) const {
    const auto found = lists_.find(key);
    return found == lists_.end() ? nullptr : &found->second;
}

int AnimationMap::getAnimationRounds(const std::string& key) const {
    const auto found = rounds_.find(key);
    return found == rounds_.end() ? 0 : found->second;
}

void AnimationMap::destroy() {
    for (const auto& [key, animations] : lists_) {
        for (const auto& animation : animations) {
            if (animation) {
                animation->destroy();
            }
        }
    }
    keys_.clear();
    lists_.clear();
    rounds_.clear();
}

}  // namespace velloran
