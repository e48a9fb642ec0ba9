/*
 * Turns JSON records into initialised light animations and files them by key. A table pairs each
 * animation name with a function that constructs the matching class; createAnimation looks the
 * name up, constructs the object, lets its init read the arguments and drops it if they recorded a
 * fault. createFromArray walks the entries and their groups, sends each animation through
 * createAnimation and stores the list and its rounds under a combined key. Bad input costs only
 * the part it sits in, and the rest of the record is still built.
 */
#include "common/animator/AnimationFactory.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DebugConsole.h"
#include "common/animator/AnimationMap.h"
#include "common/animator/MotionAnimations.h"
#include "common/animator/StateAnimations.h"
#include "common/animator/SweepAnimations.h"
#include "platform/json/Fields.h"

namespace velloran {

namespace {

using Names = std::vector<std::string>;
using Maker = std::function<std::shared_ptr<BaseAnimation>(Names applyTo, bool skipDelay)>;

// Gives a function that constructs a T from the names, the delay flag and the extra arguments
// bound here. The extras are copied into the closure and stay unchanged there, so one table entry
// can make many animations. T needs a constructor that takes them in this order.
template <class T, class... Extra>
Maker maker(Extra... extra) {
    return [=](Names applyTo, bool skipDelay) {
        return std::make_shared<T>(std::move(applyTo), skipDelay, extra...);
    };
}

struct NamedMaker {
    std::string_view name;
    Maker make;
};

// Built on the first call and shared afterwards. Fill and Clear names, like plain and Inverted
// ones, use one class with different state texts, so a change to such a class affects both names.
const std::vector<NamedMaker>& makers() {
    static const std::vector<NamedMaker> table = {
        {"FillInsideOutAnimation", maker<FillInsideOutAnimation>(std::string(Light::HIGHLIGHT))},
        {"ClearInsideOutAnimation", maker<FillInsideOutAnimation>(std::string(Light::NORMAL))},
        {"FillOutsideInAnimation", maker<FillOutsideInAnimation>(std::string(Light::HIGHLIGHT))},
        {"ClearOutsideInAnimation", maker<FillOutsideInAnimation>(std::string(Light::NORMAL))},
        {"FlashOutsideInAnimation",
         maker<FlashOutsideInAnimation>(std::string(Light::NORMAL), std::string(Light::HIGHLIGHT))},
        {"FlashOutsideInAnimationInverted",
         maker<FlashOutsideInAnimation>(std::string(Light::HIGHLIGHT), std::string(Light::NORMAL))},
        {"FlashInsideOutAnimation",
         maker<FlashInsideOutAnimation>(std::string(Light::NORMAL), std::string(Light::HIGHLIGHT))},
        {"FlashInsideOutAnimationInverted",
         maker<FlashInsideOutAnimation>(std::string(Light::HIGHLIGHT), std::string(Light::NORMAL))},
        {"FlashAllAnimation", maker<FlashAllAnimation>()},
        {"FadeAllAnimation", maker<FadeAllAnimation>()},
        {"ResetAnimation", maker<ResetAnimation>()},
        {"HighlightAnimation", maker<HighlightAnimation>()},
        {"ScrambleRandomlyAnimation", maker<ScrambleRandomlyAnimation>()},
        {"EvenOddAnimation", maker<EvenOddAnimation>()},
        {"FlashLeftAnimation", maker<FlashLeftAnimation>()},
        {"FlashRightAnimation", maker<FlashRightAnimation>()},
        {"MultipleFlashLeftSpacingAnimation", maker<MultipleFlashLeftSpacingAnimation>()},
        {"TweenAnimation", maker<TweenAnimation>()},
        {"ShakeAnimation", maker<ShakeAnimation>()},
    };
    return table;
}

// Elements that are not texts are skipped, and anything but an array gives no names, which
// BaseAnimation::getKeys takes as every light of the set.
Names textList(const pf::json::Value& list) {
    Names names;
    if (list.is_array()) {
        for (const auto& name : list) {
            if (name.is_string()) {
                names.push_back(name.get<std::string>());
            }
        }
    }
    return names;
}

}  // namespace

std::shared_ptr<BaseAnimation> AnimationFactory::createAnimation(const pf::json::Value& animation) {
    if (!animation.is_array() || animation.empty() || !animation[0].is_string()) {
        return nullptr;
    }
    const std::string name = animation[0].get<std::string>();
    const NamedMaker* found = nullptr;
    for (const auto& entry : makers()) {
        if (entry.name == name) {
            found = &entry;
            break;
        }
    }
    if (found == nullptr) {
        return nullptr;
    }
    // Elements past the end read as this empty array: no names, a false flag, and an argument list
    // whose first required read is a fault. element returns a reference to it and args keeps that
    // reference, so it must outlive both.
    static const pf::json::Value none = pf::json::Value::array();
    const auto element = [&](std::size_t i) -> const pf::json::Value& {
        return i < animation.size() ? animation[i] : none;
    };
    const bool skipDelay = element(3).is_boolean() && element(3).get<bool>();
    auto made = found->make(textList(element(2)), skipDelay);
    AnimationArguments args(element(1));
    // init returns nothing, so the outcome is read from args afterwards. Arguments beyond those
    // that init reads are ignored.
    made->init(args);
    if (!args.ok()) {
        DebugConsole::getInstance().warn("Light animation " + name + " left out: " + args.fault());
        return nullptr;
    }
    return made;
}

std::shared_ptr<AnimationMap> AnimationFactory::createFromArray(const pf::json::Value& topBannerAnimations,
                                                                int startIndex) {
    auto map = std::make_shared<AnimationMap>();
    // A negative index must be refused before the cast: -1 would become the largest size_t, and at
    // + 1 would wrap to 0 and pass the size check below.
    if (!topBannerAnimations.is_array() || startIndex < 0) {
        return map;
    }
    const auto at = static_cast<std::size_t>(startIndex);
    for (const auto& entry : topBannerAnimations) {
        // With startIndex 1 the key is entry[1] and the groups are entry[2], so an entry needs at
        // least 3 elements.
        if (!entry.is_array() || entry.size() <= at + 1 || !entry[at].is_string() ||
            !entry[at + 1].is_array()) {
            continue;
        }
        const std::string key = entry[at].get<std::string>();
        for (const auto& group : entry[at + 1]) {
            if (!group.is_array() || group.empty() || !group[0].is_string()) {
                continue;
            }
            const int rounds = group.size() > 1 ? pf::json::asInt32(group[1], 0) : 0;
            AnimationList animations;
            for (std::size_t i = 2; i < group.size(); ++i) {
                if (auto animation = createAnimation(group[i])) {
                    animations.push_back(std::move(animation));
                }
            }
            // Key "win" and resource "lamp" give "win_lamp". A group whose animations were all
            // left out is still stored, with an empty list, and a repeated key replaces both the
            // list and the rounds.
            const std::string stored = key + "_" + group[0].get<std::string>();
            map->put(stored, std::move(animations));
            map->putAnimationRounds(stored, rounds);
        }
    }
    return map;
}

std::shared_ptr<AnimationMap> AnimationFactory::createFromArray(const pf::json::Value* topBannerAnimations,
                                                                int startIndex) {
    return topBannerAnimations != nullptr ? createFromArray(*topBannerAnimations, startIndex)
                                          : std::make_shared<AnimationMap>();
}

}  // namespace velloran
