/*
 * Turns blinking, alternating, random and one-moment patterns into timed changes kept in a run.
 * init stores the arguments; schedule then works out the moments and states up front, the stepped
 * patterns as t0 plus a multiple of a step. With times_ at zero or below, their loops schedule
 * nothing. Reset and highlight share one schedule, steered by the state and flag their
 * constructors pass.
 */
#include "common/animator/StateAnimations.h"

#include <algorithm>
#include <cmath>

#include "common/animator/AnimationRun.h"
#include "platform/core/Random.h"
#include "platform/skel/Armature.h"

namespace velloran {

namespace {

// Rounds half up, as the draws of the scramble are defined.
std::size_t roundIndex(double value) {
    return value <= 0 ? 0 : static_cast<std::size_t>(std::floor(value + 0.5));
}

}  // namespace

void SteppedAnimation::init(AnimationArguments& args) {
    BaseAnimation::init(args);
    times_ = args.count("times");
}

void FlashAllAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                                 const LightSet& /*unused*/) {
    // With duration 2 and times 2 the step is 0.5: highlight at t0 and t0 + 1, normal at t0 + 0.5
    // and t0 + 1.5, so the lights end normal.
    const double step = duration_ / times_ / 2;
    for (int32_t k = 0; k < 2 * times_; ++k) {
        for (const auto& light : lights) {
            applyState(run, light, t0 + k * step, k % 2 == 0 ? Light::HIGHLIGHT : Light::NORMAL);
        }
    }
}

void EvenOddAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                                const LightSet& /*unused*/) {
    const double step = duration_ / (2.0 * times_);
    // k advances by two because each pass schedules both halves of a round. With duration 2 and
    // times 1, even lights are normal at t0 and lit at t0 + 1, odd ones the reverse.
    for (int32_t k = 0; k < 2 * times_; k += 2) {
        for (std::size_t i = 0; i < lights.size(); ++i) {
            const bool even = i % 2 == 0;
            applyState(run, lights[i], t0 + k * step, even ? Light::NORMAL : Light::HIGHLIGHT);
            applyState(run, lights[i], t0 + (k + 1) * step, even ? Light::HIGHLIGHT : Light::NORMAL);
        }
    }
}

void ScrambleRandomlyAnimation::init(AnimationArguments& args) {
    SteppedAnimation::init(args);
    minItems_ = args.count("minItems");
    maxItems_ = args.count("maxItems");
}

void ScrambleRandomlyAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                                         const LightSet& /*unused*/) {
    if (lights.empty()) {
        return;
    }
    auto& random = pf::core::Random::instance();
    const std::size_t n = lights.size();
    const double step = duration_ / times_;
    std::vector<bool> lit(n);
    std::vector<std::size_t> positions;
    for (int32_t k = 0; k < times_; ++k) {
        // Adding 0.5 before the floor rounds half up: minItems 2, maxItems 5 and a draw of 0.5
        // give 4. The cap at n below leaves a position for each draw.
        const double drawn = std::floor(minItems_ + (maxItems_ - minItems_) * random.uniform() + 0.5);
        const std::size_t count = drawn <= 0 ? 0 : std::min(n, static_cast<std::size_t>(drawn));
        positions.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            positions[i] = i;
        }
        std::fill(lit.begin(), lit.end(), false);
        for (std::size_t c = 0; c < count; ++c) {
            const std::size_t at =
                std::min(positions.size() - 1, roundIndex((positions.size() - 1) * random.uniform()));
            lit[positions[at]] = true;
            // A drawn position is removed so that no light is picked twice and exactly count
            // lights are lit.
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // Lights that were not drawn are set to normal as well, which turns off those lit in the
        // step before.
        for (std::size_t i = 0; i < n; ++i) {
            applyState(run, lights[i], t0 + k * step, lit[i] ? Light::HIGHLIGHT : Light::NORMAL);
        }
    }
}

MomentAnimation::MomentAnimation(std::vector<std::string> applyTo, bool skipDelay, std::string state,
                                 bool showsDefault)
    : BaseAnimation(std::move(applyTo), skipDelay), state_(std::move(state)), showsDefault_(showsDefault) {}

void MomentAnimation::init(AnimationArguments& args) {
    BaseAnimation::init(args);
    properties_ = args.properties("properties");
}

void MomentAnimation::schedule(AnimationRun& run, const Lights& lights, double t0,
                               const LightSet& /*unused*/) {
    for (const auto& light : lights) {
        // The change carries copies of the state and properties, so it reads nothing from this
        // animation object when it fires.
        atTime(run, light, t0,
               [state = state_, properties = properties_,
                showsDefault = showsDefault_](pf::skel::Armature& alive) {
                   Light::setState(alive, state);
                   setProperties(Light::movingDisplay(alive), properties);
                   if (showsDefault) {
                       Light::showDefault(alive, true);
                   }
               });
    }
}

ResetAnimation::ResetAnimation(std::vector<std::string> applyTo, bool skipDelay)
    : MomentAnimation(std::move(applyTo), skipDelay, Light::NORMAL, true) {}

// The false flag leaves the default bone hidden, as the base hides it at t0.
HighlightAnimation::HighlightAnimation(std::vector<std::string> applyTo, bool skipDelay)
    : MomentAnimation(std::move(applyTo), skipDelay, Light::HIGHLIGHT, false) {}

}  // namespace velloran
