/*
 * Turns a list of keys and values into a TweenSpec and starts the tween on the main frame clock.
 * Every pair goes through addArg, which first offers it to applySetting and otherwise takes it as
 * a property that the target must have. acceptsArg runs the same addArg on a spec it throws away,
 * so both follow one set of rules.
 */
#include "common/FrameClockUtil.h"

#include <stdexcept>

namespace velloran {

namespace {

// The variant must hold exactly T, with no conversion: a number given for "transition" throws, and
// the message carries the key.
template <class T>
const T& expect(const FrameClockUtil::TweenArg& arg, const std::string& key) {
    if (const T* typed = std::get_if<T>(&arg.value)) {
        return *typed;
    }
    throw std::invalid_argument("Invalid property: " + key);
}

double expectNumber(const FrameClockUtil::TweenArg& value, const std::string& key) {
    // A bool counts as 1 or 0, so "reverse" can be given as true or as 1.
    if (const bool* flag = std::get_if<bool>(&value.value)) {
        return *flag ? 1 : 0;
    }
    return expect<double>(value, key);
}

// True when the key names a setting of the tween; the setting is then applied to spec.
bool applySetting(pf::anim::TweenSpec& spec, const std::string& key, const FrameClockUtil::TweenArg& value) {
    using Callback = std::function<void()>;
    if (key == "transition") {
        spec.transition = expect<std::string>(value, key);
    } else if (key == "onComplete") {
        spec.onComplete = expect<Callback>(value, key);
    } else if (key == "onStart") {
        spec.onStart = expect<Callback>(value, key);
    } else if (key == "onUpdate") {
        spec.onUpdate = expect<Callback>(value, key);
    } else if (key == "onRepeat") {
        spec.onRepeat = expect<Callback>(value, key);
    } else if (key == "delay") {
        spec.delay = expectNumber(value, key);
    } else if (key == "repeatCount") {
        // The cast drops the fraction: 2.9 becomes 2.
        spec.repeatCount = static_cast<int>(expectNumber(value, key));
    } else if (key == "reverse") {
        spec.reverse = expectNumber(value, key) != 0;
    } else if (key == "repeatDelay") {
        spec.repeatDelay = expectNumber(value, key);
    } else if (key == "nextTween") {
        spec.nextTween = expect<std::shared_ptr<pf::anim::Tween>>(value, key);
    } else if (key == "roundToInt") {
        spec.roundToInt = expectNumber(value, key) != 0;
    } else {
        // Setting names are matched first, so a target's own property called "delay", for
        // instance, cannot be tweened under that bare key.
        return false;
    }
    return true;
}

// Puts one key into spec: a setting of the tween, or an end value of a numeric property of target.
void addArg(pf::anim::TweenSpec& spec, const pf::core::PropertyTarget& target, const std::string& key,
            const FrameClockUtil::TweenArg& value) {
    if (applySetting(spec, key, value)) {
        return;
    }
    // "x#hint" is looked up as "x". Without a "#", find returns npos and substr takes the whole
    // key.
    const std::string name = key.substr(0, key.find('#'));
    // Asking for the value is the test that the property exists; the value itself is not used.
    if (!target.getProperty(name)) {
        throw std::invalid_argument("Invalid property: " + key);
    }
    // The whole key goes to the tween, so that it sees the hint after "#".
    spec.properties.emplace_back(key, expectNumber(value, key));
}

}  // namespace

std::shared_ptr<pf::anim::Tween> FrameClockUtil::tween(
    const std::shared_ptr<pf::core::PropertyTarget>& target, double time, const TweenArgs& properties) {
    if (!target) {
        throw std::invalid_argument("target must not be null");
    }
    // The spec is completed before the clock is touched, so a bad key throws without leaving a
    // half-configured tween running.
    pf::anim::TweenSpec spec;
    for (const auto& [key, value] : properties) {
        addArg(spec, *target, key, value);
    }
    return pf::anim::FrameClock::main().tween(target, time, std::move(spec));
}

bool FrameClockUtil::acceptsArg(const pf::core::PropertyTarget& target, const std::string& key,
                                const TweenArg& value) {
    pf::anim::TweenSpec scratch;
    try {
        // Only invalid_argument, the refusal thrown by the helpers above, counts as a no; other
        // exceptions reach the caller.
        addArg(scratch, target, key, value);
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

}  // namespace velloran
