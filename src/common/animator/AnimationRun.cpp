/*
 * Collects the delayed calls, tweens and shakers of one started animation so that they can be
 * ended together. They are added while the animation is being scheduled; afterwards the holder
 * either asks finished whether the run can be dropped, or calls stop, which is final. Dropping the
 * last reference also cancels the calls and tweens, but does not run the stop callback.
 */
#include "common/animator/AnimationRun.h"

#include <algorithm>

#include "games/common/SpriteShaker.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"

namespace velloran {

namespace {

// A tween that is on no clock counts as over, just like a complete one.
bool tweenRunning(const std::shared_ptr<pf::anim::Tween>& tween) {
    return tween->clock() != nullptr && !tween->isComplete();
}

}  // namespace

AnimationRun::~AnimationRun() {
    // A run that nobody holds any more is over: nothing it scheduled changes a light afterwards.
    cancelPending();
}

void AnimationRun::cancelPending() {
    for (auto& call : calls_) {
        call.cancel();
    }
    calls_.clear();
    for (const auto& tween : tweens_) {
        if (auto* clock = tween->clock()) {
            clock->remove(tween);
        }
    }
    tweens_.clear();
}

void AnimationRun::addCall(pf::anim::DelayedCall call) {
    calls_.push_back(std::move(call));
}

void AnimationRun::addTween(std::shared_ptr<pf::anim::Tween> tween) {
    if (tween) {
        tweens_.push_back(std::move(tween));
    }
}

void AnimationRun::addShaker(std::shared_ptr<SpriteShaker> shaker) {
    if (shaker) {
        shakers_.push_back(std::move(shaker));
    }
}

void AnimationRun::setOnStop(std::function<void(const LightSet*)> onStop) {
    onStop_ = std::move(onStop);
}

void AnimationRun::stop(const LightSet* lights) {
    if (stopped_) {
        return;
    }
    // Set before the callback runs, so a callback that stops this run again returns at once.
    stopped_ = true;
    cancelPending();
    for (const auto& shaker : shakers_) {
        shaker->stopShake();
    }
    if (auto onStop = std::move(onStop_)) {
        onStop(lights);
    }
}

bool AnimationRun::finished() const {
    return stopped_ ||
           (std::none_of(calls_.begin(), calls_.end(), [](const auto& call) { return call.pending(); }) &&
            std::none_of(tweens_.begin(), tweens_.end(), tweenRunning) &&
            std::none_of(shakers_.begin(), shakers_.end(), [](const auto& s) { return s->isShaking(); }));
}

}  // namespace velloran
