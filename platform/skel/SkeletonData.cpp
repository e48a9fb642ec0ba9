/*
 * Finds bones, slots, animations and armatures by name with linear scans, and edits a skeleton's
 * list of armatures. Where a name occurs twice, the first match wins. An armature taken out and
 * put back moves to the end of the list, and its name is checked against the others as it goes in.
 */
#include "platform/skel/SkeletonData.h"

#include <algorithm>

namespace pf::skel {

int ArmatureData::findBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int ArmatureData::findSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The result points into the animations vector, so adding or removing animations can leave it
// dangling.
const AnimationData* ArmatureData::findAnimation(std::string_view name) const {
    for (const auto& a : animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

std::vector<std::string> SkeletonData::armatureNames() const {
    std::vector<std::string> names;
    names.reserve(armatures_.size());
    for (const auto& a : armatures_) names.push_back(a->name());
    return names;
}

std::shared_ptr<ArmatureData> SkeletonData::getArmatureData(std::string_view name) const {
    for (const auto& a : armatures_) {
        if (a->name() == name) return a;
    }
    return nullptr;
}

std::shared_ptr<ArmatureData> SkeletonData::removeArmatureData(std::string_view name) {
    const auto it =
        std::find_if(armatures_.begin(), armatures_.end(), [&](const auto& a) { return a->name() == name; });
    if (it == armatures_.end()) return nullptr;
    // Copied before the erase, which destroys the list's own pointer.
    auto data = *it;
    armatures_.erase(it);
    return data;
}

pf::core::Status SkeletonData::addArmatureData(std::shared_ptr<ArmatureData> data) {
    if (!data) return pf::core::Status::failure("no armature data given");
    // Keeps names unique at the time of adding, since lookups could not reach a second armature of
    // the same name.
    if (getArmatureData(data->name())) {
        return pf::core::Status::failure("skeleton \"" + name_ + "\" already has an armature \"" +
                                         data->name() + "\"");
    }
    armatures_.push_back(std::move(data));
    return {};
}

}  // namespace pf::skel
