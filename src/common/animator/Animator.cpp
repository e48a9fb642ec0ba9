/*
 * Drives rounds of animations over one set of lights. queueAnimations starts the first round,
 * runRound schedules all of it at once plus a call for its end, and onRoundEnd reports that end
 * and starts the next round while any remain. Runs are held until they are finished, so that a
 * reset can still stop them.
 */
#include "common/animator/Animator.h"

#include <algorithm>

#include "common/FrameClockUtil.h"
#include "common/animator/AnimationRun.h"
#include "common/animator/IAnimation.h"
#include "platform/skel/Armature.h"

namespace velloran {

Animator::Animator(LightSet displayObjects, std::string resourceName)
    : displayObjects_(std::move(displayObjects)), resourceName_(std::move(resourceName)) {
    reset();
}

// Letting go of runs_ would not be enough: an animation also holds its latest run, which would go
// on without this explicit stop.
Animator::~Animator() {
    stopRuns();
}

void Animator::queueAnimations(const AnimationList& animations, int rounds) {
    endAnimation_.cancel();
    pruneRuns();
    animations_ = animations;
    rounds_ = rounds;
    currentRound_ = 0;
    runRound();
}

void Animator::runRound() {
    double offset = 0;
    for (const auto& animation : animations_) {
        if (!animation) {
            continue;
        }
        // Total durations of 1, 0.5 and 2 s give the animations offsets of 0, 1 and 1.5 s and end
        // the round at 3.5 s.
        runs_.push_back(animation->animate(displayObjects_, offset));
        offset += animation->getTotalDuration();
    }
    // Scheduled after every change of the round, so at equal times the changes come first.
    endAnimation_ = calls_.keep(FrameClockUtil::delayCall([this] { onRoundEnd(); }, offset));
}

void Animator::onRoundEnd() {
    ++currentRound_;
    const auto alive = guard_.token();
    animationComplete.dispatch(animations_);
    if (!alive) {
        return;  // a listener destroyed the animator
    }
    // With 3 rounds the ends counted 1 and 2 start another round, and the one counted 3 does not.
    if (rounds_ == -1 || currentRound_ < rounds_) {
        pruneRuns();
        runRound();
    }
}

void Animator::reset() {
    endAnimation_.cancel();
    // Comes before the lights are reset, so that what a stop callback does to a light does not
    // outlast the reset.
    stopRuns();
    for (const auto& light : displayObjects_.values()) {
        if (light && !light->disposed()) {
            Light::reset(*light);
        }
    }
}

void Animator::destroy() {
    endAnimation_.cancel();
    stopRuns();
    animations_.clear();
    displayObjects_.destroy();
}

void Animator::stopRuns() {
    // Taken first: a stop may end up queueing again.
    auto runs = std::move(runs_);
    runs_.clear();
    for (const auto& run : runs) {
        run->stop(&displayObjects_);
    }
}

void Animator::pruneRuns() {
    std::erase_if(runs_, [](const std::shared_ptr<AnimationRun>& run) { return run->finished(); });
}

}  // namespace velloran
