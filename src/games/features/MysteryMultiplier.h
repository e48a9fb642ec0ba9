#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"

namespace velloran {

// Multiplies a win by a drawn multiplier when mystery symbols stand in the searched cells. Its
// parameters are read; until it draws multipliers it answers neutrally at every hook.
class MysteryMultiplier : public NeutralFeature {
public:
    struct Params {
        struct WinLine {
            int32_t id = -1;  // pay rule id
            std::string action;
        };
        std::vector<int32_t> symbols;  // symbol indexes
        std::vector<int32_t> multipliers;
        std::vector<int32_t> weights;  // one per multiplier
        std::vector<int32_t> validReels;
        std::vector<int32_t> validLines;  // matrix rows 0 to 4
        std::vector<WinLine> winLines;
    };

    explicit MysteryMultiplier(Params params) : params_(std::move(params)) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
