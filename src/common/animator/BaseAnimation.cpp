/*
 * Holds what the light animations share: reading the common arguments, picking the lights and
 * scheduling changes on them. animate makes a fresh run, works out its start time and hands the
 * chosen lights to schedule, which fills the run with delayed changes. RepeatedAnimation answers
 * schedule with a loop and leaves the content of one repetition to scheduleRepetition. init has to
 * come before animate, since it sets the times that the scheduling is worked out from.
 */
#include "common/animator/BaseAnimation.h"

#include "common/DebugConsole.h"
#include "common/FrameClockUtil.h"
#include "common/animator/AnimationRun.h"
#include "platform/display/DisplayObject.h"
#include "platform/skel/Armature.h"

namespace velloran {

namespace {

// An animation record's properties as tween arguments: numbers, flags and texts (easing names) pass, keys the
// display does not take are reported and left out, so that no frame-clock callback throws.
FrameClockUtil::TweenArgs tweenArgs(const pf::display::DisplayObject& target,
                                    const pf::json::Value& properties, bool addOn) {
    FrameClockUtil::TweenArgs args;
    if (!properties.is_object()) {
        return args;
    }
    for (const auto& [key, value] : properties.items()) {
        std::optional<FrameClockUtil::TweenArg> arg;
        if (value.is_number()) {
            double number = value.get<double>();
            if (addOn) {
                // Makes the value relative to where the display stands when the arguments are
                // built: x at 40 and a value of 10 give a target of 50. Only the part of the key
                // before a '#' names the property to read; without one, find gives npos and substr
                // keeps the whole key.
                number += target.getProperty(key.substr(0, key.find('#'))).value_or(0.0);
            }
            arg.emplace(number);
        } else if (value.is_boolean()) {
            arg.emplace(value.get<bool>());
        } else if (value.is_string()) {
            arg.emplace(value.get<std::string>());
        }
        // A null, an array or an object leaves arg empty, and testing that first keeps *arg from
        // being read without a value.
        if (!arg || !FrameClockUtil::acceptsArg(target, key, *arg)) {
            DebugConsole::getInstance().warn("Light animation: Invalid property: " + key);
            continue;
        }
        args.emplace_back(key, std::move(*arg));
    }
    return args;
}

}  // namespace

BaseAnimation::BaseAnimation(std::vector<std::string> applyTo, bool skipDelay)
    : applyTo_(std::move(applyTo)), skipDelay_(skipDelay) {}

// Takes the first two arguments, so an init that extends this one must call it first and read its
// own from the third on.
void BaseAnimation::init(AnimationArguments& args) {
    duration_ = args.number("duration");
    delay_ = args.number("delay");
}

double BaseAnimation::getTotalDuration() const {
    return returnTotalDuration(totalDuration());
}

std::shared_ptr<AnimationRun> BaseAnimation::animate(const LightSet& displayObjects, double delay) {
    auto run = std::make_shared<AnimationRun>();
    // An animator's queue can still hold an animation that its map has destroyed. The run it gets
    // then stays empty, which finished() reports as over.
    if (destroyed_) {
        return run;
    }
    // Only the newest run is remembered; earlier ones are reached through the animators that hold
    // them.
    latest_ = run;
    const double t0 = delay_ + delay;
    if (hidesDefaultBones()) {
        // Covers the whole set, not just the lights in applyTo_, and is scheduled ahead of the
        // animation's own changes.
        for (const auto& light : displayObjects.values()) {
            if (light && light->getBone(Light::DEFAULT_BONE)) {
                atTime(*run, light, t0, [](pf::skel::Armature& alive) { Light::showDefault(alive, false); });
            }
        }
    }
    schedule(*run, getKeys(displayObjects), t0, displayObjects);
    return run;
}

void BaseAnimation::stop(const LightSet* displayObjects) {
    if (latest_) {
        latest_->stop(displayObjects);
    }
}

void BaseAnimation::destroy() {
    stop(nullptr);
    latest_.reset();
    destroyed_ = true;
}

// Without names, every light of the set is taken in the order of its keys. Otherwise the order is
// that of applyTo_: names the set does not have are dropped, and a name given twice yields its
// light twice.
BaseAnimation::Lights BaseAnimation::getKeys(const LightSet& displayObjects) const {
    Lights lights;
    const auto& names = applyTo_.empty() ? displayObjects.keys() : applyTo_;
    lights.reserve(names.size());
    for (const auto& name : names) {
        if (auto light = displayObjects.get(name)) {
            lights.push_back(std::move(light));
        }
    }
    return lights;
}

void BaseAnimation::atTime(AnimationRun& run, const std::shared_ptr<pf::skel::Armature>& light, double at,
                           std::function<void(pf::skel::Armature&)> change) {
    // The weak reference keeps a pending change from holding the light alive. If the light is gone
    // or disposed when the time comes, the change is skipped.
    run.addCall(FrameClockUtil::delayCall(
        [weak = std::weak_ptr(light), change = std::move(change)] {
            if (auto alive = weak.lock(); alive && !alive->disposed()) {
                change(*alive);
            }
        },
        at));
}

void BaseAnimation::applyState(AnimationRun& run, const std::shared_ptr<pf::skel::Armature>& light, double at,
                               const std::string& state) {
    atTime(run, light, at, [state](pf::skel::Armature& alive) { Light::setState(alive, state); });
}

// The result belongs to no run yet: it has to go to the run's addTween for a stop to reach it. A
// null result may be passed there too.
std::shared_ptr<pf::anim::Tween> BaseAnimation::tween(
    const std::shared_ptr<pf::display::DisplayObject>& displayObject, const pf::json::Value& properties,
    double time, bool addOn) {
    if (!displayObject) {
        return nullptr;
    }
    return FrameClockUtil::tween(displayObject, time, tweenArgs(*displayObject, properties, addOn));
}

void BaseAnimation::setProperties(const std::shared_ptr<pf::display::DisplayObject>& displayObject,
                                  const pf::json::Value& properties) {
    // Setting goes through a tween of 0 s, so keys the display does not take are reported and left
    // out here as well.
    if (displayObject && properties.is_object()) {
        tween(displayObject, properties, 0, false);
    }
}

RepeatedAnimation::RepeatedAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string offState,
                                     std::string onState)
    : BaseAnimation(std::move(applyTo), skipDelay), off_(std::move(offState)), on_(std::move(onState)) {}

void RepeatedAnimation::init(AnimationArguments& args) {
    BaseAnimation::init(args);
    repeatTimes_ = args.count("repeatTimes", 1);
    repeatDelay_ = args.number("repeatDelay", 0);
}

// Replaces the two states given to the constructor.
void RepeatedAnimation::setInverted(bool inverted) {
    on_ = inverted ? Light::NORMAL : Light::HIGHLIGHT;
    off_ = inverted ? Light::HIGHLIGHT : Light::NORMAL;
}

void RepeatedAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                                 const LightSet& /*unused*/) {
    if (lights.empty()) {
        return;
    }
    for (int32_t r = 0; r < repeatTimes_; ++r) {
        // Each start is counted from t0. With a duration of 0.2 and a repeat delay of 0.1, three
        // repetitions start at t0, t0 + 0.3 and t0 + 0.6; a count of 0 or below schedules nothing.
        scheduleRepetition(run, lights, t0 + r * (duration_ + repeatDelay_));
    }
}

}  // namespace velloran
