#pragma once

#include <memory>
#include <string>

#include "common/map/ArmatureMap.h"
#include "games/animation/AnimationMap.h"

namespace pf::skel {
class Armature;
}

namespace velloran {

// Plays light-animation steps on a map of named armatures. The steps themselves are played by the
// game-feature animation players; until those exist an animator keeps what it was asked to play
// (the steps and their rounds) and puts its armatures back to their normal look on reset: a
// one-bone armature plays "normal", any other shows "n" fully opaque and "h" transparent.
class Animator {
public:
    explicit Animator(ArmatureMap<pf::skel::Armature> armatures, std::string resourceName = {});

    void queueAnimations(const AnimationMap::Steps& steps, int rounds);
    void reset();
    void destroy();

    // The steps queued since the last reset (null when none), and their rounds.
    const AnimationMap::Steps* queuedSteps() const { return queued_; }
    int queuedRounds() const { return rounds_; }
    int queuedCount() const { return count_; }
    const ArmatureMap<pf::skel::Armature>& armatures() const { return armatures_; }

private:
    ArmatureMap<pf::skel::Armature> armatures_;
    std::string resourceName_;
    const AnimationMap::Steps* queued_ = nullptr;
    int rounds_ = 0;
    int count_ = 0;
};

}  // namespace velloran
