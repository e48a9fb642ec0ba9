#pragma once

#include <cstdint>
#include <span>

#include "games/common/paylines/LineResult.h"

namespace velloran {

// The simple three-reel rule of a hand-built title: `count` of the three centre symbols (given by
// their indices) in the wanted set, or standing in as the wild; each wild in a win doubles the pay,
// unless the wanted set is the wild itself. A wild mask of 0 means the rule has no wild.
class DoubleWildAnyPayLine {
public:
    DoubleWildAnyPayLine(int32_t symbol, int32_t count, int32_t wildSymbol, double winFactor = 0);

    // {winFactor, winningPositions} on a win, else {winFactor 0}. Only the first three indices count.
    LineResult evaluateLine(std::span<const int32_t> line) const;
    // The same into a result that is reset first and keeps its storage: a title that tries its
    // rules in turn allocates nothing once the result is warm.
    void evaluateLine(std::span<const int32_t> line, LineResult& result) const;
    double winFactor() const { return winFactor_; }
    int32_t numSymbols() const { return count_; }
    // The mask of the symbols that count as a match (a win needs at least one of them).
    int32_t symbol() const { return symbol_; }

private:
    int32_t symbol_;
    int32_t count_;
    int32_t wildSymbol_;
    double winFactor_;
};

}  // namespace velloran
