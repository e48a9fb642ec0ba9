#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"

namespace velloran {

// Shakes reels on wins, on stops of given symbols and on given centre lines. Its parameters are
// read; until it shakes reels it answers neutrally at every hook.
class ReelShaker : public NeutralFeature {
public:
    struct Params {
        int32_t winShakeCount = 0;
        std::vector<int32_t> symbolsShakingOnStop;  // bit masks
        std::vector<int32_t> stopShakeCounts;       // one per symbol above
        std::vector<std::vector<int32_t>> lines;    // centre lines, one bit mask per reel
        std::vector<int32_t> lineShakeCounts;       // per reel from the first
    };

    explicit ReelShaker(Params params) : params_(std::move(params)) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
