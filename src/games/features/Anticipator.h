#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"

namespace velloran {

// Lengthens the spin of the last reels when the first ones show a pattern. Its parameters are
// read; until it anticipates it answers neutrally at every hook.
class Anticipator : public NeutralFeature {
public:
    struct Params {
        // Per pattern, per reel from the first, the symbol indexes of which one must stand there.
        std::vector<std::vector<std::vector<int32_t>>> symbolHits;
        std::vector<double> spinDurations;  // seconds per reel of an anticipated spin
        std::vector<std::string> spinSounds;
        bool randomSpinSounds = false;
    };

    explicit Anticipator(Params params) : params_(std::move(params)) {}
    // The built-in titles' form.
    Anticipator(std::vector<std::vector<std::vector<int32_t>>> symbolHits, std::vector<double> spinDurations,
                std::vector<std::string> spinSounds = {}, bool randomSpinSounds = false)
        : Anticipator(Params{.symbolHits = std::move(symbolHits),
                             .spinDurations = std::move(spinDurations),
                             .spinSounds = std::move(spinSounds),
                             .randomSpinSounds = randomSpinSounds}) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
