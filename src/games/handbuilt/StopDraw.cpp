/*
 * Turns a random number into a reel stop by weight, and rearranges weights by the stop they lead
 * to.
 */
#include "games/handbuilt/StopDraw.h"

#include "common/Util.h"

namespace velloran::StopDraw {

int32_t weightedStop(std::span<const int32_t> weights, int32_t r) {
    const std::size_t n = weights.size();
    int64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        total += weights[i];
        if (r < total) {
            // With weights 2, 3, 5, r = 4 is below the running total 5, so i = 1 gives stop 2; r =
            // 5 reaches the last weight and gives 0.
            return i < n - 1 ? static_cast<int32_t>(i + 1) : 0;
        }
    }
    return 0;
}

int32_t draw(std::span<const int32_t> weights, int32_t drawRange, pf::core::Random& random) {
    const auto r = static_cast<int32_t>(Util::randomNumber(random, 0, drawRange - 1));
    return weightedStop(weights, r);
}

std::vector<int32_t> landingWeights(std::span<const int32_t> weights) {
    const std::size_t n = weights.size();
    std::vector<int32_t> landing(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // Weights 2, 3, 5 become 5, 2, 3.
        landing[(i + 1) % n] = weights[i];
    }
    return landing;
}

}  // namespace velloran::StopDraw
