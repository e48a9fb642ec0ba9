#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/animator/AnimationMap.h"
#include "common/animator/Light.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"

namespace velloran {

class AnimationRun;

// Plays one list of light animations over one set of lights, round after round. A round starts
// every animation of the list, each the summed total duration of those before it after the round
// began, and ends that long after its start; then the next round runs, until `rounds` rounds have
// played (-1: without end; 0 and 1 both play one round). The lights keep their last states when
// the queue finishes.
//
// The animator holds the runs it started, so reset() cancels exactly its own pending changes,
// those of an earlier queue included, and never another animator's, though animators share the
// animation objects of a map. A round whose animations all count 0 s ends on the next frame, so an
// endless one runs at most once per frame. Created by the owner of the lights (top banner, reel
// symbol) with the lights; everything pending is cancelled by reset, destroy and the destructor.
class Animator {
public:
    explicit Animator(LightSet displayObjects, std::string resourceName = {});
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Plays the list rounds times from now, from round 0. The previous queue's round end is
    // cancelled; its already scheduled changes still happen unless reset() comes first.
    void queueAnimations(const AnimationList& animations, int rounds);
    // Ends the queue, cancels every pending change of this animator and puts every light back to
    // normal. The queue stays stored until the next queueAnimations replaces it.
    void reset();
    // Cancels everything pending and releases the lights and the queue; the animation objects
    // belong to their map.
    void destroy();

    const std::string& resourceName() const { return resourceName_; }
    const LightSet& displayObjects() const { return displayObjects_; }
    int currentRound() const { return currentRound_; }
    // True while a round end is pending.
    bool isRunning() const { return endAnimation_.pending(); }

    // Dispatched with the list at each round end.
    pf::core::Signal<const AnimationList&> animationComplete;

private:
    void runRound();
    void onRoundEnd();
    void stopRuns();
    void pruneRuns();

    LightSet displayObjects_;
    std::string resourceName_;
    AnimationList animations_;
    int rounds_ = 0;
    int currentRound_ = 0;
    pf::anim::DelayedCall endAnimation_;
    pf::core::ConnectionSet calls_;
    std::vector<std::shared_ptr<AnimationRun>> runs_;
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
