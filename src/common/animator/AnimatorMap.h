#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/animator/Animator.h"
#include "common/map/ObjectMap.h"

namespace velloran {

// Animators by key (a reel symbol's light-animation keys).
class AnimatorMap : public ObjectMap<std::string, Animator> {};

// Animators by key, and every animator put in insertion order (the top banner's symbol lights).
class StringAnimatorMap : public ObjectMap<std::string, Animator> {
public:
    void put(const std::string& key, std::shared_ptr<Animator> animator) {
        values_.push_back(animator);
        ObjectMap::put(key, std::move(animator));
    }
    const std::vector<std::shared_ptr<Animator>>& values() const { return values_; }
    void destroy() {
        ObjectMap::destroy();
        values_.clear();
    }

private:
    std::vector<std::shared_ptr<Animator>> values_;
};

}  // namespace velloran
