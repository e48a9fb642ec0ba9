#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/anim/Transitions.h"
#include "platform/core/PropertyTarget.h"

namespace pf::anim {

class FrameClock;
class Tween;

// An easing given either by its registered name or as a function. The default is "linear".
class TweenTransition {
public:
    TweenTransition() = default;
    TweenTransition(const char* name) : name_(name) {}             // NOLINT(google-explicit-constructor)
    TweenTransition(std::string name) : name_(std::move(name)) {}  // NOLINT(google-explicit-constructor)
    TweenTransition(TransitionFunc fn)
        : name_("custom"), fn_(std::move(fn)) {}  // NOLINT(google-explicit-constructor)
    template <class F>
    requires(std::is_invocable_r_v<double, F, double> && !std::is_convertible_v<F, std::string> &&
             !std::is_same_v<std::decay_t<F>, TransitionFunc>) TweenTransition(F fn)
        : name_("custom"), fn_(std::move(fn)) {}  // NOLINT(google-explicit-constructor)

    const std::string& name() const { return name_; }
    // The function itself, or the one registered under the name; linear when there is none.
    TransitionFunc resolve() const;

private:
    std::string name_ = "linear";
    TransitionFunc fn_;
};

// Properties to animate and their end values. A key may carry a hint after a "#":
// "name#rgb" blends a 0xRRGGBB colour channel by channel, "name#rad" and "name#deg" turn an angle
// (radians or degrees) the short way round.
using TweenProperties = std::vector<std::pair<std::string, double>>;

// How a tween runs; fill it with designated initialisers (every member has a default), e.g.
//   {.properties = {{"y", 120}}, .transition = "easeOut", .onComplete = done}.
struct TweenSpec {
    TweenProperties properties{};
    TweenTransition transition{};
    // Seconds before the first cycle starts.
    double delay = 0.0;
    // Cycles to run: 1 runs once, 0 runs endlessly (negative counts as 1).
    int repeatCount = 1;
    // Every second cycle runs backwards (from the end values to the start values).
    bool reverse = false;
    // Seconds of pause between cycles.
    double repeatDelay = 0.0;
    std::function<void()> onStart{};
    std::function<void()> onUpdate{};
    std::function<void()> onComplete{};
    // Added to the same frame clock when this tween completes.
    std::shared_ptr<Tween> nextTween{};
    std::function<void()> onRepeat{};
    // Rounds every applied value to the nearest whole number.
    bool roundToInt = false;
};

// Moves numeric properties of a target from their values at the start (after the delay) to end
// values over a number of seconds. A tween holds its target weakly: when the target is gone the
// tween is dropped at its next step, without callbacks. It is shared: the frame clock holds it
// while it runs, and whoever wants to remove, advance or finish it keeps a reference too.
// Callbacks may change anything, the tween itself included.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    // A null target makes a tween that only keeps time and runs its callbacks.
    Tween(std::shared_ptr<pf::core::PropertyTarget> target, double seconds, TweenSpec spec = {});
    static std::shared_ptr<Tween> create(std::shared_ptr<pf::core::PropertyTarget> target, double seconds,
                                         TweenSpec spec = {});

    // Adds a property (or changes its end value); before the tween has started only.
    void animate(std::string_view key, double endValue);

    std::shared_ptr<pf::core::PropertyTarget> target() const { return target_.lock(); }
    // The target's address, for identity only; it may be gone.
    const pf::core::PropertyTarget* targetId() const { return targetId_; }
    bool targetGone() const { return hasTarget_ && target_.expired(); }

    double totalTime() const { return total_; }
    // Seconds into the current cycle; negative while a delay or repeat delay runs.
    double currentTime() const { return current_; }
    // Time fraction of the current cycle, 0..1.
    double ratio() const;
    // The easing applied to ratio().
    double progress() const;
    bool started() const { return started_; }
    bool isComplete() const { return done_; }
    // The cycles still to run including the current one (0: endless).
    int repeatCount() const { return cyclesLeft_; }
    bool reverse() const { return spec_.reverse; }
    double delay() const { return spec_.delay; }
    double repeatDelay() const { return spec_.repeatDelay; }
    const std::string& transitionName() const { return spec_.transition.name(); }
    // NaN when the tween does not animate that property.
    double endValue(std::string_view name) const;
    // NaN before the tween has started or when it does not animate that property.
    double startValue(std::string_view name) const;

    void setOnStart(std::function<void()> fn) { spec_.onStart = std::move(fn); }
    void setOnUpdate(std::function<void()> fn) { spec_.onUpdate = std::move(fn); }
    void setOnRepeat(std::function<void()> fn) { spec_.onRepeat = std::move(fn); }
    void setOnComplete(std::function<void()> fn) { spec_.onComplete = std::move(fn); }
    const std::shared_ptr<Tween>& nextTween() const { return spec_.nextTween; }
    void setNextTween(std::shared_ptr<Tween> next) { spec_.nextTween = std::move(next); }

    // The frame clock running it, if any.
    FrameClock* clock() const { return clock_; }

    // Moves it on by seconds, as a frame would (callbacks included). A completed tween's next
    // tween goes to its own clock, else to FrameClock::main(). Same as FrameClock::advance.
    void advanceTime(double seconds);

private:
    friend class FrameClock;

    struct Property {
        std::string name;
        std::string hint;
        double end = 0.0;
        double start = 0.0;
        double delta = 0.0;
        bool valid = false;
    };

    void restart();
    void step(double seconds, FrameClock& host);
    void finishNow(FrameClock& host);
    void begin();
    void apply(double ratio);
    void complete(FrameClock& host);
    void drop();
    double applied(const Property& p, double eased) const;

    std::weak_ptr<pf::core::PropertyTarget> target_;
    const pf::core::PropertyTarget* targetId_ = nullptr;
    bool hasTarget_ = false;
    double total_;
    TweenSpec spec_;
    TransitionFunc ease_;
    std::vector<Property> props_;

    double current_ = 0.0;
    int cyclesLeft_ = 1;
    int cycle_ = 0;
    bool started_ = false;
    bool done_ = false;
    // Changed by every removal and restart, so that a step notices when a callback did either.
    uint64_t generation_ = 0;

    FrameClock* clock_ = nullptr;
    uint64_t seq_ = 0;  // the clock's entry for it
    // Its place among the clock's tweens of the same target; npos while not listed there.
    std::size_t targetSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace pf::anim
