#pragma once

#include <string>
#include <vector>

#include "common/animator/BaseAnimation.h"

namespace velloran {

// The light animations that set every changed light at the same moments: blinking all together,
// even against odd, a random subset, or one reset or highlight.

// The members that change their lights at `times` steps. init (duration, delay, times).
class SteppedAnimation : public BaseAnimation {
public:
    using BaseAnimation::BaseAnimation;
    void init(AnimationArguments& args) override;

protected:
    int32_t times_ = 0;
};

// All lights blink together, times times: highlight at t0 + k x step for even k, normal for odd k,
// step = duration / (2 x times).
class FlashAllAnimation : public SteppedAnimation {
public:
    using SteppedAnimation::SteppedAnimation;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;
};

// Even and odd positions alternate, times times, ending with the even ones lit.
class EvenOddAnimation : public SteppedAnimation {
public:
    using SteppedAnimation::SteppedAnimation;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;
};

// At each of times steps a random subset of minItems to maxItems lights is lit and the others are
// normal; every draw is made when the run is scheduled, from the app's random source.
// init (duration, delay, times, minItems, maxItems).
class ScrambleRandomlyAnimation : public SteppedAnimation {
public:
    using SteppedAnimation::SteppedAnimation;
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    int32_t minItems_ = 0;
    int32_t maxItems_ = 0;
};

// At t0 every changed light takes one state and the properties (on its n display, else the whole
// light). init (duration, delay, properties = none).
class MomentAnimation : public BaseAnimation {
public:
    MomentAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string state, bool showsDefault);
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    std::string state_;
    bool showsDefault_;
    pf::json::Value properties_;
};

// Every changed light to normal, its default bone shown again; it hides no default bone.
class ResetAnimation : public MomentAnimation {
public:
    ResetAnimation(std::vector<std::string> applyTo, bool skipDelay);

protected:
    bool hidesDefaultBones() const override { return false; }
};

// Every changed light highlighted.
class HighlightAnimation : public MomentAnimation {
public:
    HighlightAnimation(std::vector<std::string> applyTo, bool skipDelay);
};

}  // namespace velloran
