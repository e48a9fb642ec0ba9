#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "common/animator/Light.h"
#include "platform/anim/DelayedCall.h"

namespace pf::anim {
class Tween;
}

namespace velloran {

class SpriteShaker;

// What one run of a light animation scheduled over one set of lights: its delayed state changes,
// its tweens and its shakers. Every run is scheduled in full when it starts; the animator that
// started it holds it, so that stopping one animator's runs never touches another animator's,
// even when both play the same animation objects (all clips of one resource, all symbols of one
// reels view).
class AnimationRun : public std::enable_shared_from_this<AnimationRun> {
public:
    AnimationRun() = default;
    ~AnimationRun();
    AnimationRun(const AnimationRun&) = delete;
    AnimationRun& operator=(const AnimationRun&) = delete;

    void addCall(pf::anim::DelayedCall call);
    void addTween(std::shared_ptr<pf::anim::Tween> tween);
    void addShaker(std::shared_ptr<SpriteShaker> shaker);
    // Runs when the run is stopped, after everything pending is cancelled, with the set of lights
    // the stop was given (null: none).
    void setOnStop(std::function<void(const LightSet*)> onStop);

    // Cancels every pending change, takes the tweens off the frame clock (values stay where they
    // got to) and ends the shakes (each sprite back where its shake began). Stopping again does
    // nothing.
    void stop(const LightSet* lights);
    bool stopped() const { return stopped_; }
    // True when nothing of it will change a light any more.
    bool finished() const;

private:
    void cancelPending();

    std::vector<pf::anim::DelayedCall> calls_;
    std::vector<std::shared_ptr<pf::anim::Tween>> tweens_;
    std::vector<std::shared_ptr<SpriteShaker>> shakers_;
    std::function<void(const LightSet*)> onStop_;
    bool stopped_ = false;
};

}  // namespace velloran
