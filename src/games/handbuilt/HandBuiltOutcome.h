#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velloran {

// The result of one spin of a hand-built title, drawn before any reel moves: the three stops the
// reels go to (after a near miss, the near miss's stops), the pay as a multiple of the bet, the
// reels whose centre cells took part in the paying rule, and the near miss taken, if any.
struct HandBuiltOutcome {
    std::array<int32_t, 3> reelStops{};
    double winFactor = 0;
    std::vector<int32_t> winningPositions;
    int32_t nearMissCombination = -1;  // index into the title's combinations; -1 for none
};

}  // namespace velloran
