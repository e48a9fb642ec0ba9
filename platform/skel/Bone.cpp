/*
 * Turns a bone's pose into its matrix in armature space and finds the display that hangs on it.
 * setPose() only marks the bone dirty; the armature calls updateWorld() later, parents first.
 */
#include "platform/skel/Bone.h"

#include <cmath>

#include "platform/display/Sprite.h"
#include "platform/skel/Slot.h"

namespace pf::skel {

std::shared_ptr<display::DisplayObject> Bone::display() const {
    const auto s = slot_.lock();
    if (!s) return nullptr;
    return s->display();
}

bool Bone::setPose(const Transform& pose) {
    // An equal pose leaves the flag alone, which spares the bone and its children a recomputation.
    if (pose == pose_) return false;
    pose_ = pose;
    dirty_ = true;
    return true;
}

void Bone::updateWorld() {
    // With a rotation of 90 degrees and scales 2 and 1, the first four entries come to 0, 2, -1,
    // 0.
    const double cs = std::cos(pose_.rotation);
    const double sn = std::sin(pose_.rotation);
    const display::Matrix local{cs * pose_.scaleX, sn * pose_.scaleX, -sn * pose_.scaleY,
                                cs * pose_.scaleY, pose_.x,           pose_.y};
    // The parent's matrix must already be up to date.
    world_ = parent_ != nullptr ? local.then(parent_->world_) : local;
}

}  // namespace pf::skel
