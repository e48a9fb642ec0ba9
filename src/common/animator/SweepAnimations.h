#pragma once

#include <string>
#include <vector>

#include "common/animator/BaseAnimation.h"

namespace velloran {

// The light animations that run a pattern along the row of lights: fills from the middle or the
// ends, and lit lights running inward, outward, left or right. Lights are counted 0 to n-1 in the
// order of the set (or of applyTo); "on" and "off" are the two states a flash alternates between.

// Sets the state from the middle outward, two lights at a time (the middle one alone first for an
// odd count). init (duration, delay).
class FillInsideOutAnimation : public BaseAnimation {
public:
    FillInsideOutAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string state);
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    std::string state_;
};

// Sets the state from both ends toward the middle. init (duration, delay).
class FillOutsideInAnimation : public BaseAnimation {
public:
    FillOutsideInAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string state);
    void init(AnimationArguments& args) override;

protected:
    void schedule(AnimationRun& run, const Lights& lights, double t0,
                  const LightSet& displayObjects) override;

private:
    std::string state_;
};

// A lit pair runs from the middle to the ends. init (duration, delay, repeatTimes = 1, repeatDelay = 0).
class FlashInsideOutAnimation : public RepeatedAnimation {
public:
    FlashInsideOutAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string normalState,
                            std::string highlightState);
    void init(AnimationArguments& args) override;

protected:
    void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) override;

private:
    std::string off_;
    std::string on_;
};

// A lit light runs from each end to the middle. init (duration, delay, repeatTimes = 1, repeatDelay = 0).
class FlashOutsideInAnimation : public RepeatedAnimation {
public:
    FlashOutsideInAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string normalState,
                            std::string highlightState);
    void init(AnimationArguments& args) override;

protected:
    void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) override;

private:
    std::string off_;
    std::string on_;
};

// One lit light runs from the first to the last (inverted: one dark light).
// init (duration, delay, repeatTimes = 1, repeatDelay = 0, inverted = false).
class FlashLeftAnimation : public RepeatedAnimation {
public:
    using RepeatedAnimation::RepeatedAnimation;
    void init(AnimationArguments& args) override;

protected:
    void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) override;

private:
    bool inverted_ = false;
};

// One lit light runs from the last to the first (inverted: one dark light).
// init (duration, delay, repeatTimes = 1, repeatDelay = 0, inverted = false).
class FlashRightAnimation : public RepeatedAnimation {
public:
    using RepeatedAnimation::RepeatedAnimation;
    void init(AnimationArguments& args) override;

protected:
    void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) override;

private:
    bool inverted_ = false;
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
    bool inverted_ = false;
};

}  // namespace velloran
