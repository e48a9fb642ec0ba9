#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/anim/DelayedCall.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Tween.h"
#include "platform/core/PropertyTarget.h"

namespace velloran {

// Delayed calls, repeated calls and tweens on the main frame clock; times in seconds.
class FrameClockUtil {
public:
    // A tween argument: an end value of a property, or a setting of the tween itself.
    struct TweenArg {
        using Callback = std::function<void()>;
        using Value = std::variant<double, bool, std::string, Callback, std::shared_ptr<pf::anim::Tween>>;

        template <class N>
        requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) TweenArg(N number)
            : value(static_cast<double>(number)) {}               // NOLINT(google-explicit-constructor)
        TweenArg(bool flag) : value(flag) {}                      // NOLINT(google-explicit-constructor)
        TweenArg(const char* text) : value(std::string(text)) {}  // NOLINT(google-explicit-constructor)
        TweenArg(std::string text) : value(std::move(text)) {}    // NOLINT(google-explicit-constructor)
        template <class F>
        requires(std::is_invocable_v<F&>) TweenArg(F fn)
            : value(Callback(std::move(fn))) {}  // NOLINT(google-explicit-constructor)
        TweenArg(std::shared_ptr<pf::anim::Tween> next)
            : value(std::move(next)) {}  // NOLINT(google-explicit-constructor)

        Value value;
    };
    using TweenArgs = std::vector<std::pair<std::string, TweenArg>>;

    // Runs fn(args...) once after `delay` seconds. Cancel the handle to stop it.
    template <class F, class... Args>
    static pf::anim::DelayedCall delayCall(F fn, double delay, Args... args);
    // Runs fn(args...) every `interval` seconds, repeatCount times (0: without end).
    template <class F, class... Args>
    static pf::anim::DelayedCall repeatCall(F fn, double interval, int repeatCount = 0, Args... args);

    // Tweens target over `time` seconds and adds the tween to the main frame clock. Each key is
    // either a setting of the tween ("transition", "onComplete", "onStart", "onUpdate", "onRepeat",
    // "delay", "repeatCount", "reverse", "repeatDelay", "nextTween", "roundToInt") or a numeric
    // property of the target, whose name may carry a "#" hint. Throws std::invalid_argument with
    // "target must not be null" and with "Invalid property: " + key.
    static std::shared_ptr<pf::anim::Tween> tween(const std::shared_ptr<pf::core::PropertyTarget>& target,
                                                  double time, const TweenArgs& properties);
    // True when tween() takes this key with this value for that target (it would throw otherwise).
    static bool acceptsArg(const pf::core::PropertyTarget& target, const std::string& key,
                           const TweenArg& value);
};

template <class F, class... Args>
pf::anim::DelayedCall FrameClockUtil::delayCall(F fn, double delay, Args... args) {
    return pf::anim::FrameClock::main().delayCall(
        [fn = std::move(fn), bound = std::make_tuple(std::move(args)...)]() mutable {
            std::apply(fn, bound);
        },
        delay);
}

template <class F, class... Args>
pf::anim::DelayedCall FrameClockUtil::repeatCall(F fn, double interval, int repeatCount, Args... args) {
    return pf::anim::FrameClock::main().repeatCall(
        [fn = std::move(fn), bound = std::make_tuple(std::move(args)...)]() mutable {
            std::apply(fn, bound);
        },
        interval, repeatCount);
}

}  // namespace velloran
