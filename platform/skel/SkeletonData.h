#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Transitions.h"
#include "platform/core/Result.h"

namespace pf::display {
class Texture;
}

namespace pf::skel {

class ArmatureData;

// A local transform: translation in points, rotation in radians, two scales.
struct Transform {
    double x = 0;
    double y = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;
    bool operator==(const Transform&) const = default;
};

// How the way from one keyframe to the next is shaped.
struct Ease {
    bool step = false;                  // hold the frame's values until the next frame
    pf::anim::TransitionFunc function;  // empty: linear
    double apply(double t) const { return step ? 0.0 : (function ? function(t) : t); }
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into the armature's bones, always lower than this bone's own
    Transform setup;
};

struct DisplayData {
    enum class Kind { Image, Armature };
    Kind kind = Kind::Image;
    Transform transform;
    double pivotX = 0;  // image only, points from its top-left corner
    double pivotY = 0;
    std::shared_ptr<display::Texture> texture;     // image: the atlas region
    std::shared_ptr<const ArmatureData> armature;  // armature: the child's data
};

struct SlotData {
    std::string name;
    int bone = 0;
    int displayIndex = 0;  // -1: none
    bool visible = true;
    uint32_t color = 0xFFFFFF;
    double alpha = 1;
    std::vector<DisplayData> displays;
};

struct BoneFrame {
    double time = 0;
    Transform offset;  // x, y, rotation added to the setup pose; scales multiply it
    Ease ease;
};

struct SlotFrame {
    double time = 0;
    // Absent fields keep the slot's setup value.
    bool hasDisplayIndex = false;
    int displayIndex = 0;
    bool hasVisible = false;
    bool visible = true;
    bool hasColor = false;
    uint32_t color = 0xFFFFFF;
    bool hasAlpha = false;
    double alpha = 1;
    Ease ease;
};

struct ChildFrame {
    double time = 0;
    std::string animation;
    int playTimes = -1;  // -1: the child animation's stored count
};

struct BoneTimeline {
    int bone = 0;
    std::vector<BoneFrame> frames;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<SlotFrame> frames;
};

struct ChildTimeline {
    int slot = 0;
    std::vector<ChildFrame> frames;
};

struct AnimationData {
    std::string name;
    double duration = 0;  // seconds
    int playTimes = 1;    // 0: endlessly
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<ChildTimeline> children;
};

// The description of one armature as parsed from a bundle: what Factory::buildArmature builds
// from. Its name can change (to rename it, a skeleton's owner takes it out, renames it and puts it
// back); child armatures refer to their data directly, so renaming breaks no link.
class ArmatureData {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const AnimationData* findAnimation(std::string_view name) const;

private:
    std::string name_;
};

// A named group of armature data, in the order the bundle lists them.
class SkeletonData {
public:
    explicit SkeletonData(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<ArmatureData>>& armatures() const { return armatures_; }
    std::vector<std::string> armatureNames() const;
    // Null when it holds none of that name.
    std::shared_ptr<ArmatureData> getArmatureData(std::string_view name) const;
    // Takes the armature data of that name out and returns it; null when absent.
    std::shared_ptr<ArmatureData> removeArmatureData(std::string_view name);
    // Puts armature data in (at the end); fails when one of the same name is present.
    pf::core::Status addArmatureData(std::shared_ptr<ArmatureData> data);

private:
    std::string name_;
    std::vector<std::shared_ptr<ArmatureData>> armatures_;
};

}  // namespace pf::skel
