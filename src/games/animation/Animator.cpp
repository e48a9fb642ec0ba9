/*
 * Records the latest animation request for a set of armatures and restores their resting look.
 * Each request replaces the steps and rounds before it, while the count grows until reset or
 * destroy.
 */
#include "games/animation/Animator.h"

#include "platform/skel/Armature.h"

namespace velloran {

Animator::Animator(ArmatureMap<pf::skel::Armature> armatures, std::string resourceName)
    : armatures_(std::move(armatures)), resourceName_(std::move(resourceName)) {}

void Animator::queueAnimations(const AnimationMap::Steps& steps, int rounds) {
    // Only the address is kept, so the caller's step list must outlive its use through
    // queuedSteps, or reset must come first.
    queued_ = &steps;
    rounds_ = rounds;
    ++count_;
}

void Animator::reset() {
    queued_ = nullptr;
    rounds_ = 0;
    count_ = 0;
    for (const auto& armature : armatures_.values()) {
        if (!armature) {
            continue;
        }
        if (armature->numBones() == 1) {
            if (armature->animation().hasAnimation("normal")) {
                armature->animation().play("normal");
            }
            continue;
        }
        if (auto n = armature->getSlot("n")) {
            n->setAlpha(1);
        }
        if (auto h = armature->getSlot("h")) {
            h->setAlpha(0);
        }
    }
}

void Animator::destroy() {
    queued_ = nullptr;
    count_ = 0;
    armatures_.destroy();
}

}  // namespace velloran
