#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"

namespace velloran {

// Locks a reel for some spins when a symbol stops on its centre. Its parameters are read; until it
// locks reels it answers neutrally at every hook.
class ReelLock : public NeutralFeature {
public:
    struct Params {
        struct Grant {
            int32_t symbol = 0;  // bit mask
            int32_t rounds = 0;
        };
        std::vector<Grant> symbols;
    };

    explicit ReelLock(Params params) : params_(std::move(params)) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
