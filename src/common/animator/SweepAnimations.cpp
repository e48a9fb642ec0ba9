#include "common/animator/SweepAnimations.h"

#include <algorithm>
#include <cmath>

#include "common/animator/AnimationRun.h"

namespace velloran {

namespace {

void readTimes(AnimationArguments& args, double& duration, double& delay) {
    duration = args.number("duration");
    delay = args.number("delay");
}

}  // namespace

FillInsideOutAnimation::FillInsideOutAnimation(std::vector<std::string> applyTo, bool skipDelay,
                                               std::string state)
    : BaseAnimation(std::move(applyTo), skipDelay), state_(std::move(state)) {}

void FillInsideOutAnimation::init(AnimationArguments& args) {
    readTimes(args, duration_, delay_);
}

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

FillOutsideInAnimation::FillOutsideInAnimation(std::vector<std::string> applyTo, bool skipDelay,
                                               std::string state)
    : BaseAnimation(std::move(applyTo), skipDelay), state_(std::move(state)) {}

void FillOutsideInAnimation::init(AnimationArguments& args) {
    readTimes(args, duration_, delay_);
}

void FillOutsideInAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                                      const LightSet& /*unused*/) {
    const std::size_t n = lights.size();
    if (n == 0) {
        return;
    }
    const double step = duration_ / static_cast<double>((n + 1) / 2);
    for (std::size_t i = 0; i < n; ++i) {
        applyState(run, lights[i], t0 + std::min(i, n - 1 - i) * step, state_);
    }
}

FlashInsideOutAnimation::FlashInsideOutAnimation(std::vector<std::string> applyTo, bool skipDelay,
                                                 std::string normalState, std::string highlightState)
    : RepeatedAnimation(std::move(applyTo), skipDelay),
      off_(std::move(normalState)),
      on_(std::move(highlightState)) {}

void FlashInsideOutAnimation::init(AnimationArguments& args) {
    readTimes(args, duration_, delay_);
    readRepeats(args);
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
            pair(h - k, n - h + k - 1, at, off_);
        }
        pair(h - 1 - k, n - h + k, at, on_);
    }
    pair(0, n - 1, b + duration_, off_);
}

FlashOutsideInAnimation::FlashOutsideInAnimation(std::vector<std::string> applyTo, bool skipDelay,
                                                 std::string normalState, std::string highlightState)
    : RepeatedAnimation(std::move(applyTo), skipDelay),
      off_(std::move(normalState)),
      on_(std::move(highlightState)) {}

void FlashOutsideInAnimation::init(AnimationArguments& args) {
    readTimes(args, duration_, delay_);
    readRepeats(args);
}

void FlashOutsideInAnimation::scheduleRepetition(AnimationRun& run, const Lights& lights, double b) {
    const std::size_t n = lights.size();
    // The left sweep runs over 0 .. left-1 (the middle light of an odd row included), the right
    // sweep over n-1 down to left; both start together.
    const std::size_t left = (n + 1) / 2;
    const std::size_t right = n - left;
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
    readTimes(args, duration_, delay_);
    readRepeats(args);
    inverted_ = args.flag("inverted", false);
}

void FlashLeftAnimation::scheduleRepetition(AnimationRun& run, const Lights& lights, double b) {
    const std::string on = inverted_ ? Light::NORMAL : Light::HIGHLIGHT;
    const std::string off = inverted_ ? Light::HIGHLIGHT : Light::NORMAL;
    const std::size_t n = lights.size();
    const double step = duration_ / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        applyState(run, lights[i], b + i * step, on);
        if (i >= 1) {
            applyState(run, lights[i - 1], b + i * step, off);
        }
    }
    applyState(run, lights[n - 1], b + duration_, off);
}

void FlashRightAnimation::init(AnimationArguments& args) {
    readTimes(args, duration_, delay_);
    readRepeats(args);
    inverted_ = args.flag("inverted", false);
}

void FlashRightAnimation::scheduleRepetition(AnimationRun& run, const Lights& lights, double b) {
    const std::string on = inverted_ ? Light::NORMAL : Light::HIGHLIGHT;
    const std::string off = inverted_ ? Light::HIGHLIGHT : Light::NORMAL;
    const std::size_t n = lights.size();
    const double step = duration_ / static_cast<double>(n);
    for (std::size_t k = 0; k < n; ++k) {
        applyState(run, lights[n - 1 - k], b + k * step, on);
        if (k >= 1) {
            applyState(run, lights[n - k], b + k * step, off);
        }
    }
    applyState(run, lights[0], b + duration_, off);
}

void MultipleFlashLeftSpacingAnimation::init(AnimationArguments& args) {
    spacing_ = args.count("spacing");
    inverted_ = args.flag("inverted");
    readTimes(args, duration_, delay_);
    readRepeats(args);
}

void MultipleFlashLeftSpacingAnimation::scheduleRepetition(AnimationRun& run, const Lights& lights,
                                                           double b) {
    if (spacing_ <= 0) {
        return;
    }
    const std::string on = inverted_ ? Light::NORMAL : Light::HIGHLIGHT;
    const std::string off = inverted_ ? Light::HIGHLIGHT : Light::NORMAL;
    const auto spacing = static_cast<std::size_t>(spacing_);
    const double step = duration_ / static_cast<double>(spacing);
    for (std::size_t p = 0; p < spacing; ++p) {
        for (std::size_t i = 0; i < lights.size(); ++i) {
            applyState(run, lights[i], b + p * step, i % spacing == p ? on : off);
        }
    }
}

}  // namespace velloran
