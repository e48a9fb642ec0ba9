#pragma once

#include <memory>
#include <string>

#include "platform/display/Matrix.h"
#include "platform/skel/SkeletonData.h"

namespace pf::display {
class DisplayObject;
}

namespace pf::skel {

class Slot;

// One bone of a built armature: its setup pose, the pose the animation gives it now (both relative
// to its parent bone) and its transform in the armature's space. Owned by its armature.
class Bone {
public:
    Bone(const BoneData& data, Bone* parent)
        : name_(data.name), parent_(parent), setup_(data.setup), pose_(data.setup) {}

    const std::string& name() const { return name_; }
    // Null for a root bone.
    Bone* parent() const { return parent_; }
    // The first slot that hangs on this bone, or null.
    std::shared_ptr<Slot> slot() const { return slot_.lock(); }
    // That slot's display, or null.
    std::shared_ptr<display::DisplayObject> display() const;

    const Transform& setupPose() const { return setup_; }
    const Transform& pose() const { return pose_; }
    // From the bone's space to the armature's.
    const display::Matrix& worldMatrix() const { return world_; }

private:
    friend class Armature;
    friend class Animation;

    // Sets the pose; true when it changed.
    bool setPose(const Transform& pose);
    // Recomputes the world matrix from the pose and the parent's world matrix.
    void updateWorld();

    std::string name_;
    Bone* parent_;
    Transform setup_;
    Transform pose_;
    display::Matrix world_;
    std::weak_ptr<Slot> slot_;
    bool dirty_ = true;
};

}  // namespace pf::skel
