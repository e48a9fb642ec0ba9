/*
 * Works out when each light of a row changes state as a pattern fills it or runs along it. Fills
 * implement schedule and set each light once. Running patterns implement scheduleRepetition, which
 * gets the start b of one repetition and at least one light, so they use n - 1 without a check.
 * They take their states from on_ and off_, so inversion needs no second pattern.
 */
#include "common/animator/SweepAnimations.h"

#include <algorithm>
#include <cmath>

#include "common/animator/AnimationRun.h"

namespace velloran {

FillAnimation::FillAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string state)
    : BaseAnimation(std::move(applyTo), skipDelay), state_(std::move(state)) {}

void FillInsideOutAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                                      const LightSet& /*unused*/) {
    const std::size_t n = lights.size();
    if (n == 0) {
        return;
    }
    if (n % 2 == 1) {
        // The middle light first, then the pairs around it; the outermost pair at t0 + duration.
        const std::size_t m = (n - 1) / 2;
        applyState(run, lights[m], t0, state_);
        // A single light gives m = 0, where the guard avoids a division by zero. With five lights
        // m is 2: light 2 changes at t0, 1 and 3 halfway, 0 and 4 at the end.
        const double step = m > 0 ? duration_ / static_cast<double>(m) : 0;
        for (std::size_t k = 1; k <= m; ++k) {
            applyState(run, lights[m - k], t0 + k * step, state_);
            applyState(run, lights[m + k], t0 + k * step, state_);
        }
        return;
    }
    // The middle pair first; the outermost pair one step before t0 + duration.
    const std::size_t h = n / 2;
    const double step = duration_ / static_cast<double>(h);
    for (std::size_t k = 0; k < h; ++k) {
        applyState(run, lights[h - 1 - k], t0 + k * step, state_);
        applyState(run, lights[h + k], t0 + k * step, state_);
    }
}

void FillOutsideInAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                                      const LightSet& /*unused*/) {
    const std::size_t n = lights.size();
    if (n == 0) {
        return;
    }
    // Five lights and duration 3 give step 1: the ends change at t0, lights 1 and 3 at t0 + 1,
    // light 2 at t0 + 2, one step before the duration is over.
    const double step = duration_ / static_cast<double>((n + 1) / 2);
    for (std::size_t i = 0; i < n; ++i) {
        applyState(run, lights[i], t0 + std::min(i, n - 1 - i) * step, state_);
    }
}

void FlashInsideOutAnimation::scheduleRepetition(AnimationRun& run, const Lights& lights, double b) {
    const std::size_t n = lights.size();
    const std::size_t h = (n + 1) / 2;
    const double step = duration_ / static_cast<double>(h);
    // Both lights of a pair, or the one light when the pair is the middle light alone.
    const auto pair = [&](std::size_t left, std::size_t right, double at, const std::string& state) {
        applyState(run, lights[left], at, state);
        if (right != left) {
            applyState(run, lights[right], at, state);
        }
    };
    for (std::size_t k = 0; k < h; ++k) {
        const double at = b + k * step;
        if (k >= 1) {
            // This is the pair lit in step k - 1. With five lights h is 3, so k = 1 turns off
            // light 2 and lights 1 and 3.
            pair(h - k, n - h + k - 1, at, off_);
        }
        pair(h - 1 - k, n - h + k, at, on_);
    }
    pair(0, n - 1, b + duration_, off_);
}

void FlashOutsideInAnimation::scheduleRepetition(AnimationRun& run, const Lights& lights, double b) {
    const std::size_t n = lights.size();
    // The left sweep runs over 0 .. left-1 (the middle light of an odd row included), the right
    // sweep over n-1 down to left; both start together.
    const std::size_t left = (n + 1) / 2;
    const std::size_t right = n - left;
    // The divisor is left + 1. Five lights and duration 4 give step 1: light 2 goes on at b + 2
    // and off at b + 3, one step before b + duration.
    const double step = duration_ / std::ceil(static_cast<double>(n) / 2 + 1);
    for (std::size_t k = 0; k < left; ++k) {
        const double at = b + k * step;
        applyState(run, lights[k], at, on_);
        if (k >= 1) {
            applyState(run, lights[k - 1], at, off_);
        }
        if (k < right) {
            applyState(run, lights[n - 1 - k], at, on_);
            if (k >= 1) {
                applyState(run, lights[n - k], at, off_);
            }
        }
    }
    // One step after its last light went on, each sweep turns it off.
    if (right > 0) {
        applyState(run, lights[left], b + right * step, off_);
    }
    applyState(run, lights[left - 1], b + left * step, off_);
}

void FlashLeftAnimation::init(AnimationArguments& args) {
    RepeatedAnimation::init(args);
    setInverted(args.flag("inverted", false));
}

void FlashLeftAnimation::scheduleRepetition(AnimationRun& run, const Lights& lights, double b) {
    const std::size_t n = lights.size();
    const double step = duration_ / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        applyState(run, lights[i], b + i * step, on_);
        if (i >= 1) {
            applyState(run, lights[i - 1], b + i * step, off_);
        }
    }
    // The last light has no successor whose step would turn it off, so it goes off here.
    applyState(run, lights[n - 1], b + duration_, off_);
}

void FlashRightAnimation::scheduleRepetition(AnimationRun& run, const Lights& lights, double b) {
    // The mirror image of the left-running light.
    FlashLeftAnimation::scheduleRepetition(run, Lights(lights.rbegin(), lights.rend()), b);
}

void MultipleFlashLeftSpacingAnimation::init(AnimationArguments& args) {
    // Here spacing and inverted come before the shared arguments, so they must be read before the
    // base reads its own.
    spacing_ = args.count("spacing");
    setInverted(args.flag("inverted"));
    RepeatedAnimation::init(args);
}

void MultipleFlashLeftSpacingAnimation::scheduleRepetition(AnimationRun& run, const Lights& lights,
                                                           double b) {
    // Zero would be a divisor in both the step and the remainder below, so nothing is scheduled.
    if (spacing_ <= 0) {
        return;
    }
    const auto spacing = static_cast<std::size_t>(spacing_);
    const double step = duration_ / static_cast<double>(spacing);
    for (std::size_t p = 0; p < spacing; ++p) {
        for (std::size_t i = 0; i < lights.size(); ++i) {
            // Each light is set at each step, so no separate off changes are needed. With spacing
            // 3 and seven lights, step 0 lights 0, 3 and 6, step 1 lights 1 and 4, step 2 lights 2
            // and 5.
            applyState(run, lights[i], b + p * step, i % spacing == p ? on_ : off_);
        }
    }
}

}  // namespace velloran
