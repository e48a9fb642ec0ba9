#pragma once

#include <string>
#include <vector>

#include "common/animator/BaseAnimation.h"

namespace velloran {

// The light animations that set every changed light at the same moments: blinking all together,
// even against odd, a random subset, or one reset or highlight.

// All lights blink together, times times: highlight at t0 + k x step for even k, normal for odd k,
// step = duration / (2 x times). init (duration, delay, times).
class FlashAllAnimation : public BaseAnimation {
public:
    using BaseAnimation::BaseAnimation;
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    int32_t times_ = 0;
};

// Even and odd positions alternate, times times, ending with the even ones lit.
// init (duration, delay, times).
class EvenOddAnimation : public BaseAnimation {
public:
    using BaseAnimation::BaseAnimation;
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    int32_t times_ = 0;
};

// At each of times steps a random subset of minItems to maxItems lights is lit and the others are
// normal; every draw is made when the run is scheduled, from the app's random source.
// init (duration, delay, times, minItems, maxItems).
class ScrambleRandomlyAnimation : public BaseAnimation {
public:
    using BaseAnimation::BaseAnimation;
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    int32_t times_ = 0;
    int32_t minItems_ = 0;
    int32_t maxItems_ = 0;
};

// At t0 every changed light goes normal, takes the properties (on its n display, else the whole
// light) and shows its default bone again; it hides no default bone. init (duration, delay,
// properties = none).
class ResetAnimation : public BaseAnimation {
public:
    using BaseAnimation::BaseAnimation;
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;
    bool hidesDefaultBones() const override { return false; }

private:
    pf::json::Value properties_;
};

// At t0 every changed light is highlighted and takes the properties as in ResetAnimation.
// init (duration, delay, properties = none).
class HighlightAnimation : public BaseAnimation {
public:
    using BaseAnimation::BaseAnimation;
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    pf::json::Value properties_;
};

}  // namespace velloran
