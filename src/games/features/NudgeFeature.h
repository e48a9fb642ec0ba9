#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"

namespace velloran {

// Nudges symbols onto the centre line after the reels stop. Its parameters are read; until it
// nudges it answers neutrally at every hook.
class NudgeFeature : public NeutralFeature {
public:
    struct Params {
        std::vector<int32_t> topNudges;     // symbol indexes nudged down from the row above the centre
        std::vector<int32_t> bottomNudges;  // symbol indexes nudged up from the row below the centre
        double nudgeDuration = 0;           // seconds
        double nudgeDelay = 0;
        double startDelay = 0;
        double endDelay = 0;
        double animationStartDelay = 0;
        double animationDelay = 0;
        bool playSoundOnAnimation = false;
        bool playSoundOnNudge = true;
    };

    explicit NudgeFeature(Params params) : params_(std::move(params)) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
