#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/animator/AnimationArguments.h"
#include "common/animator/IAnimation.h"
#include "platform/json/Json.h"

namespace pf::anim {
class Tween;
}
namespace pf::display {
class DisplayObject;
}
namespace pf::skel {
class Armature;
}

namespace velloran {

// The base of the light animations. A run (animate) starts at t0 = the animation's own delay plus
// the start delay it is given; it hides the default bone of every light of the set at t0 (except
// in ResetAnimation), then schedules the animation's own changes over the changed lights: the
// applyTo names when given (in that order; names not in the set are passed over), else the whole
// set in its order. Every change is one delayed call or tween kept in the run.
//
// Animations are built by AnimationFactory with (applyTo, skipDelay), then init reads the animation
// record's arguments. With skipDelay the animation counts 0 s in its queue, so the next one starts with it.
class BaseAnimation : public IAnimation {
public:
    using Lights = std::vector<std::shared_ptr<pf::skel::Armature>>;

    BaseAnimation(std::vector<std::string> applyTo, bool skipDelay);

    // Reads the arguments in the order the record gives them; faults are left in args. Every member's
    // arguments begin with (duration, delay), which this reads.
    virtual void init(AnimationArguments& args);

    double getTotalDuration() const override;
    std::shared_ptr<AnimationRun> animate(const LightSet& displayObjects, double delay) override;
    void stop(const LightSet* displayObjects) override;
    void destroy() override;

    double duration() const { return duration_; }
    double delay() const { return delay_; }

protected:
    // Seconds in the queue before skipDelay: duration + delay unless a member counts otherwise.
    virtual double totalDuration() const { return duration_ + delay_; }
    // Schedules the run's own changes over the changed lights (in their order) from t0 on.
    virtual void schedule(AnimationRun& run, const Lights& lights, double t0,
                          const LightSet& displayObjects) = 0;
    virtual bool hidesDefaultBones() const { return true; }

    // The changed lights of the set.
    Lights getKeys(const LightSet& displayObjects) const;
    double returnTotalDuration(double totalDuration) const { return skipDelay_ ? 0 : totalDuration; }
    // A change of one light at `at` seconds from now, skipped when the light is gone by then.
    static void atTime(AnimationRun& run, const std::shared_ptr<pf::skel::Armature>& light, double at,
                       std::function<void(pf::skel::Armature&)> change);
    // A state change of one light at `at` seconds from now.
    static void applyState(AnimationRun& run, const std::shared_ptr<pf::skel::Armature>& light, double at,
                           const std::string& state);
    // Starts a tween of the display over time seconds toward the properties (with addOn, each
    // value added to the display's value now) and returns it. Keys the display does not take are
    // reported and skipped.
    static std::shared_ptr<pf::anim::Tween> tween(
        const std::shared_ptr<pf::display::DisplayObject>& displayObject, const pf::json::Value& properties,
        double time, bool addOn);
    // Applies the properties through a tween of length 0 (on the next frame); its handle is not kept.
    static void setProperties(const std::shared_ptr<pf::display::DisplayObject>& displayObject,
                              const pf::json::Value& properties);

    double duration_ = 0;
    double delay_ = 0;

private:
    std::vector<std::string> applyTo_;
    bool skipDelay_ = false;
    bool destroyed_ = false;
    // The latest run, for stop(); its animator holds it too.
    std::shared_ptr<AnimationRun> latest_;
};

// The members that repeat their pattern: repetition r starts at t0 + r x (duration + repeatDelay).
// The queue counts duration x repeatTimes + delay, not the repeat delays, so with a repeat delay the
// next animation starts before the last repetition ends.
// Each alternates its lights between an off and an on state, "normal" and "highlight" unless the
// member is inverted. init (duration, delay, repeatTimes = 1, repeatDelay = 0).
class RepeatedAnimation : public BaseAnimation {
public:
    RepeatedAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string offState = Light::NORMAL,
                      std::string onState = Light::HIGHLIGHT);
    void init(AnimationArguments& args) override;

protected:
    double totalDuration() const override { return duration_ * repeatTimes_ + delay_; }
    void schedule(AnimationRun& run, const Lights& lights, double t0, const LightSet& displayObjects) final;
    // One repetition from its start b; only called for a set that is not empty.
    virtual void scheduleRepetition(AnimationRun& run, const Lights& lights, double b) = 0;
    // Inverted: on is "normal" and off is "highlight".
    void setInverted(bool inverted);

    int32_t repeatTimes_ = 1;
    double repeatDelay_ = 0;
    std::string off_;
    std::string on_;
};

}  // namespace velloran
