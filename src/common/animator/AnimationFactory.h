#pragma once

#include <memory>

#include "platform/json/Json.h"

namespace velloran {

class AnimationMap;
class BaseAnimation;

// Builds light animations from a light-animation record in the array form the definition reader
// makes: a list of entries, entry[startIndex] the key and entry[startIndex + 1] a list of resource
// groups [resource name, rounds, animation, animation, ...], each animation being
// [name, arguments, applyTo (optional), skipDelay (optional)]. Every group is stored under the
// key, "_" and the resource name. No state: each owner builds its map once and keeps it.
class AnimationFactory {
public:
    // Malformed entries and groups are passed over; an animation with an unknown name adds
    // nothing, and one whose arguments do not fit its init is reported and left out.
    static std::shared_ptr<AnimationMap> createFromArray(const pf::json::Value& topBannerAnimations,
                                                         int startIndex);
    // The same for a record a configuration may lack: null gives an empty map.
    static std::shared_ptr<AnimationMap> createFromArray(const pf::json::Value* topBannerAnimations,
                                                         int startIndex);
    // One animation from its array form, initialised; null (after a report for bad arguments)
    // when it cannot be made.
    static std::shared_ptr<BaseAnimation> createAnimation(const pf::json::Value& animation);
};

}  // namespace velloran
