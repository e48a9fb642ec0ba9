/*
 * Carries a tween through its delay, start, cycles and end. A step uses up any delay, lets begin()
 * read the start values, writes blended values with apply(), and then either completes or goes on
 * into the next cycle with the time left over. Delays share the time line with the cycle: current_
 * is negative while one runs. Callbacks run in the middle of this and may remove or restart the
 * tween, so step() and finishNow() save generation_ first and stop when it has changed after a
 * callback.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/anim/FrameClock.h"
#include "platform/core/CallbackGuard.h"

namespace pf::anim {

namespace {

// More cycles than this in one step (a tiny tween repeated endlessly over a long frame) are
// dropped rather than run one by one.
constexpr int kMaxCyclesPerStep = 10000;

// NaN fails the comparison and becomes 0 too.
double nonNegative(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}

int normalisedRepeatCount(int count) {
    return count < 0 ? 1 : count;
}

uint32_t channel(double colour, int shift) {
    return (static_cast<uint32_t>(colour) >> shift) & 0xffu;
}

}  // namespace

TransitionFunc TweenTransition::resolve() const {
    if (fn_) {
        return fn_;
    }
    // An empty function passed as the easing also gets here, under the name "custom".
    if (auto fn = Transitions::getTransition(name_)) {
        return fn;
    }
    return &Transitions::linear;
}

Tween::Tween(std::shared_ptr<pf::core::PropertyTarget> target, double seconds, TweenSpec spec)
    : target_(target),
      targetId_(target.get()),
      hasTarget_(target != nullptr),
      total_(nonNegative(seconds)),
      spec_(std::move(spec)) {
    ease_ = spec_.transition.resolve();
    spec_.delay = nonNegative(spec_.delay);
    spec_.repeatDelay = nonNegative(spec_.repeatDelay);
    // The tween has not started, so this records only names, hints and end values; begin() reads
    // the start values.
    for (const auto& [key, end] : spec_.properties) {
        animate(key, end);
    }
    // Needs the delay already made non-negative, because it sets current_ to minus the delay.
    restart();
}

std::shared_ptr<Tween> Tween::create(std::shared_ptr<pf::core::PropertyTarget> target, double seconds,
                                     TweenSpec spec) {
    return std::make_shared<Tween>(std::move(target), seconds, std::move(spec));
}

void Tween::animate(std::string_view key, double endValue) {
    const auto hash = key.find('#');
    std::string name(key.substr(0, hash));
    std::string hint(hash == std::string_view::npos ? std::string_view() : key.substr(hash + 1));
    // A name is held once whatever its hint: "x" followed by "x#deg" leaves one entry with the
    // later hint and end value.
    auto it = std::find_if(props_.begin(), props_.end(), [&](const Property& p) { return p.name == name; });
    if (it == props_.end()) {
        props_.push_back(Property{std::move(name), std::move(hint), endValue});
        it = props_.end() - 1;
    } else {
        it->hint = std::move(hint);
        it->end = endValue;
    }
    if (started_) {
        // Joins a running tween from the property's value now.
        auto target = target_.lock();
        auto now = target ? target->getProperty(it->name) : std::nullopt;
        it->valid = now.has_value();
        it->start = now.value_or(0.0);
        it->delta = it->end - it->start;
    }
}

double Tween::ratio() const {
    // Avoids dividing by zero: a tween without length is at 0 until it starts and at 1 afterwards,
    // except during a repeat delay.
    if (total_ <= 0.0) {
        return started_ && current_ >= 0.0 ? 1.0 : 0.0;
    }
    return std::clamp(current_ / total_, 0.0, 1.0);
}

double Tween::progress() const {
    return ease_(ratio());
}

double Tween::endValue(std::string_view name) const {
    for (const auto& p : props_) {
        if (p.name == name) {
            return p.end;
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double Tween::startValue(std::string_view name) const {
    for (const auto& p : props_) {
        if (p.name == name && p.valid) {
            return p.start;
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

void Tween::advanceTime(double seconds) {
    step(seconds, clock_ != nullptr ? *clock_ : FrameClock::main());
}

void Tween::restart() {
    current_ = -spec_.delay;
    cyclesLeft_ = normalisedRepeatCount(spec_.repeatCount);
    cycle_ = 0;
    started_ = false;
    done_ = false;
    ++generation_;
    // The old start values no longer count; they are read again when the first cycle begins.
    for (auto& p : props_) {
        p.valid = false;
    }
}

void Tween::begin() {
    // Set before onStart runs, so that a property added in that callback takes its start value at
    // once. Otherwise it would stay invalid and apply() would skip it.
    started_ = true;
    auto target = target_.lock();
    for (auto& p : props_) {
        auto now = target ? target->getProperty(p.name) : std::nullopt;
        p.valid = now.has_value();
        p.start = now.value_or(0.0);
        p.delta = p.end - p.start;
        // Brings the turn into half a circle either way. From 350 to 10 degrees the delta of -340
        // becomes 20, so the tween ends at 370, not at 10.
        if (p.hint == "rad") {
            p.delta = std::remainder(p.delta, 2.0 * std::numbers::pi);
        } else if (p.hint == "deg") {
            p.delta = std::remainder(p.delta, 360.0);
        }
    }
    // Runs after the start values are read, so changes it makes to the target do not move the
    // starting point.
    if (spec_.onStart) {
        pf::core::guardedCall(spec_.onStart);
    }
}

double Tween::applied(const Property& p, double eased) const {
    if (p.hint == "rgb") {
        uint32_t colour = 0;
        for (int shift : {16, 8, 0}) {
            const double from = channel(p.start, shift);
            const double to = channel(p.end, shift);
            // Clamped because an overshooting easing could otherwise spill into the next channel:
            // 0 to 255 at 1.1 rounds to 281 and is held at 255.
            const double mixed = std::clamp(std::round(from + (to - from) * eased), 0.0, 255.0);
            colour |= static_cast<uint32_t>(mixed) << shift;
        }
        return colour;
    }
    const double value = p.start + p.delta * eased;
    return spec_.roundToInt ? std::round(value) : value;
}

void Tween::apply(double timeRatio) {
    auto target = target_.lock();
    if (!target) {
        return;
    }
    // cycle_ counts from 0, so the odd ones run backwards, retracing the same eased curve.
    const bool backwards = spec_.reverse && cycle_ % 2 == 1;
    const double eased = ease_(backwards ? 1.0 - timeRatio : timeRatio);
    for (const auto& p : props_) {
        if (p.valid) {
            target->setProperty(p.name, applied(p, eased));
        }
    }
}

void Tween::step(double seconds, FrameClock& host) {
    if (done_) {
        return;
    }
    if (targetGone()) {
        drop();
        return;
    }
    const uint64_t generation = generation_;
    double remaining = nonNegative(seconds);
    // Each pass finishes at most one cycle. With a length of 1, a delay of 0.5 and two cycles, a
    // step of 2 seconds spends 0.5 on the delay and 1 on the first cycle, and leaves the second at
    // 0.5.
    for (int cycles = 0; cycles < kMaxCyclesPerStep && !done_; ++cycles) {
        if (current_ < 0.0) {  // a delay or repeat delay is running
            if (remaining < -current_) {
                current_ += remaining;
                return;
            }
            // current_ is negative here, so this takes the rest of the delay off the time left.
            remaining += current_;
            current_ = 0.0;
        }
        // A tween of length 0 goes on even without time left, so that it can still apply its
        // values and finish.
        if (remaining <= 0.0 && total_ > 0.0) {
            return;  // no time passed: nothing moves
        }
        if (!started_) {
            begin();
            if (generation != generation_ || done_) {
                return;
            }
        }
        const double used = std::min(remaining, total_ - current_);
        current_ += used;
        remaining -= used;
        apply(ratio());
        if (spec_.onUpdate) {
            pf::core::guardedCall(spec_.onUpdate);
            if (generation != generation_ || done_) {
                return;
            }
        }
        if (current_ < total_) {
            return;
        }
        if (cyclesLeft_ == 1) {
            complete(host);
            return;
        }
        // Only counted cycles go down; 0 means endless and stays 0.
        if (cyclesLeft_ > 1) {
            --cyclesLeft_;
        }
        // The next cycle is set up before onRepeat, so the callback sees the new state and may
        // restart the tween.
        ++cycle_;
        current_ = -spec_.repeatDelay;
        if (spec_.onRepeat) {
            pf::core::guardedCall(spec_.onRepeat);
            if (generation != generation_ || done_) {
                return;
            }
        }
        // Without this, an endless tween of no length would spin up to kMaxCyclesPerStep times in
        // one step.
        if (total_ <= 0.0 && spec_.repeatDelay <= 0.0) {
            return;  // cycles that take no time: one per step
        }
    }
}

void Tween::finishNow(FrameClock& host) {
    if (done_) {
        return;
    }
    if (targetGone()) {
        drop();
        return;
    }
    const uint64_t generation = generation_;
    if (!started_) {
        begin();
        if (generation != generation_ || done_) {
            return;
        }
    }
    // Skips to the last cycle so that its direction decides the final values: four cycles with
    // reverse end on cycle_ 3, at the start values. An endless tween ends in the direction of its
    // current cycle.
    if (cyclesLeft_ > 1) {
        cycle_ += cyclesLeft_ - 1;
        cyclesLeft_ = 1;
    }
    current_ = total_;
    apply(1.0);
    if (spec_.onUpdate) {
        pf::core::guardedCall(spec_.onUpdate);
        if (generation != generation_ || done_) {
            return;
        }
    }
    complete(host);
}

void Tween::complete(FrameClock& host) {
    // Set before any callback, so stepping or finishing the tween again from one returns at once.
    done_ = true;
    // Chosen before detach(), so the next tween joins the clock this one ran in.
    FrameClock* home = clock_ != nullptr ? clock_ : &host;
    if (clock_ != nullptr) {
        clock_->detach(*this);
    }
    // Copies: the callback may change or drop what the tween holds.
    std::shared_ptr<Tween> next = spec_.nextTween;
    std::function<void()> onComplete = spec_.onComplete;
    // Added before onComplete runs, so the callback finds the next tween already in the clock and
    // can remove it.
    if (next) {
        home->add(std::move(next));
    }
    if (onComplete) {
        pf::core::guardedCall(onComplete);
    }
}

void Tween::drop() {
    done_ = true;
    if (clock_ != nullptr) {
        clock_->detach(*this);
    }
    // It will never complete, so its chain can never be reached through it.
    spec_.nextTween.reset();
}

}  // namespace pf::anim
