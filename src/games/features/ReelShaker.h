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
    // The built-in titles' form: masks and counts as Params holds them.
    explicit ReelShaker(int32_t winShakeCount, std::vector<int32_t> symbolsShakingOnStop = {},
                        std::vector<int32_t> stopShakeCounts = {},
                        std::vector<std::vector<int32_t>> lines = {},
                        std::vector<int32_t> lineShakeCounts = {})
        : ReelShaker(Params{.winShakeCount = winShakeCount,
                            .symbolsShakingOnStop = std::move(symbolsShakingOnStop),
                            .stopShakeCounts = std::move(stopShakeCounts),
                            .lines = std::move(lines),
                            .lineShakeCounts = std::move(lineShakeCounts)}) {}

    const Params& params() const { return params_; }

private:
    Params params_;
};

}  // namespace velloran
