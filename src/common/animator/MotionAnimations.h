#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/animator/BaseAnimation.h"

namespace velloran {

// The light animations that move or fade the lights' displays instead of switching their states.

// Fades the h display of every changed layered light to toAlpha over duration from t0; one-bone
// lights are left alone. Stopping the run leaves each alpha where it got to.
// init (duration, delay, toAlpha, times = 1 (without effect)).
class FadeAllAnimation : public BaseAnimation {
public:
    using BaseAnimation::BaseAnimation;
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    double toAlpha_ = 0;
};

// Tweens the n display of every changed light toward targetProperties over duration from t0 (with
// addOn each target value is added to the display's value at t0); with pivotX and pivotY the
// pivots are aligned when the run is scheduled ("left", "center", "right"; "top", "center",
// "bottom"). Stopping the run puts orgProperties on the n display of every light of the set it is
// given. Lights without an n bone are passed over.
// init (duration, delay, targetProperties, orgProperties, addOn, pivotX = none, pivotY = none).
class TweenAnimation : public BaseAnimation {
public:
    using BaseAnimation::BaseAnimation;
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    pf::json::Value targetProperties_;
    pf::json::Value orgProperties_;
    bool addOn_ = false;
    std::string pivotX_;
    std::string pivotY_;
};

// Shakes every changed light (its n display, else the whole light) with a SpriteShaker started at
// t0; duration only counts in the queue. Stopping the run ends the shakes, each sprite back where
// its shake began. init (duration, delay, count, vertical, horizontal, offset).
class ShakeAnimation : public BaseAnimation {
public:
    using BaseAnimation::BaseAnimation;
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    int32_t count_ = 0;
    bool vertical_ = false;
    bool horizontal_ = false;
    int32_t offset_ = 0;
};

// Puts the pivot of a display at the named place of its own bounds; an unknown or empty name
// leaves that axis alone.
void alignPivot(pf::display::DisplayObject& display, const std::string& horizontal,
                const std::string& vertical);

}  // namespace velloran
