#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"

namespace velloran {

// Shows the current bet on a top-banner clip. Its parameters are read; until it shows bets it
// answers neutrally at every hook.
class BetDisplayFeature : public NeutralFeature {
public:
    struct Params {
        std::string resourceName;  // the top-banner clip flagged usedInFeature
    };

    explicit BetDisplayFeature(Params params) : params_(std::move(params)) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
