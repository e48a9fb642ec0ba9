#pragma once

#include <string>
#include <vector>

#include "common/animator/BaseAnimation.h"

namespace velloran {

// The light animations that run a pattern along the row of lights: fills from the middle or the
// ends, and lit lights running inward, outward, left or right. Lights are counted 0 to n-1 in the
// order of the set (or of applyTo).

// A fill sets every light to one state ("highlight" for the Fill names, "normal" for the Clear
// names), a few at a time. init (duration, delay).
class FillAnimation : public BaseAnimation {
public:
    FillAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string state);

protected:
    std::string state_;
};

// From the middle outward, two lights at a time (the middle one alone first for an odd count).
class FillInsideOutAnimation : public FillAnimation {
public:
    using FillAnimation::FillAnimation;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;
};

// From both ends toward the middle.
class FillOutsideInAnimation : public FillAnimation {
public:
    using FillAnimation::FillAnimation;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;
};

// A lit pair runs from the middle to the ends; the factory swaps the states for the Inverted name.
class FlashInsideOutAnimation : public RepeatedAnimation {
public:
    using RepeatedAnimation::RepeatedAnimation;

protected:
    void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) override;
};

// A lit light runs from each end to the middle; the factory swaps the states for the Inverted name.
class FlashOutsideInAnimation : public RepeatedAnimation {
public:
    using RepeatedAnimation::RepeatedAnimation;

protected:
    void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) override;
};

// One lit light runs from the first to the last (inverted: one dark light).
// init (duration, delay, repeatTimes = 1, repeatDelay = 0, inverted = false).
class FlashLeftAnimation : public RepeatedAnimation {
public:
    using RepeatedAnimation::RepeatedAnimation;
    void init(AnimationArguments& args) override;

protected:
    void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) override;
};

// One lit light runs from the last to the first; init as FlashLeftAnimation.
class FlashRightAnimation : public FlashLeftAnimation {
public:
    using FlashLeftAnimation::FlashLeftAnimation;

protected:
    void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) override;
};

// Every spacing-th light lit, the pattern stepping along one light per step; the last phase stays
// lit. init (spacing, inverted, duration, delay, repeatTimes = 1, repeatDelay = 0).
class MultipleFlashLeftSpacingAnimation : public RepeatedAnimation {
public:
    using RepeatedAnimation::RepeatedAnimation;
    void init(AnimationArguments& args) override;

protected:
    void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) override;

private:
    int32_t spacing_ = 0;
};

}  // namespace velloran
