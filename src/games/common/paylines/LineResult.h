#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace velloran {

// What a line rule answers for one line. Besides the pay, the record carries the taken positions,
// the respin request and the rule's respin symbol on a win and on a respin without a win
// (`detailed`), and the rule's jackpot flag on a win only.
//
// A result is meant to be reused: reset() keeps the storage of the position list, so that an
// evaluation into a warmed result allocates nothing.
struct LineResult {
    double winFactor = 0;  // multiple of the bet
    bool detailed = false;
    std::vector<int32_t> winningPositions;  // indices into the line (reel numbers), in the order taken
    bool respin = false;
    int32_t respinSymbol = -1;
    std::optional<bool> jackpot;

    void reset() {
        winFactor = 0;
        detailed = false;
        winningPositions.clear();
        respin = false;
        respinSymbol = -1;
        jackpot.reset();
    }
};

}  // namespace velloran
