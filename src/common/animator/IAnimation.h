#pragma once

#include <memory>

#include "common/animator/Light.h"

namespace velloran {

class AnimationRun;

// A light animation: a pattern of state changes over a set of lights, scheduled in full on the
// frame clock when a run starts. Animation objects are built once from a game definition and
// shared by every animator that plays their key; each run belongs to whoever started it.
class IAnimation {
public:
    virtual ~IAnimation() = default;

    // Seconds the animation occupies in its queue (the next one starts that much later).
    virtual double getTotalDuration() const = 0;
    // Schedules one run over the lights, delay seconds from now plus the animation's own lead-in.
    // The caller holds the run to stop it; a run nobody holds is cancelled.
    virtual std::shared_ptr<AnimationRun> animate(const LightSet& displayObjects, double delay) = 0;
    // Stops the latest run this animation started, whoever holds it.
    virtual void stop(const LightSet* displayObjects) = 0;
    // Stops and releases; afterwards runs schedule nothing.
    virtual void destroy() = 0;
};

}  // namespace velloran
