#pragma once

#include <cstdint>
#include <span>

#include "games/common/reels/Symbol.h"

namespace velloran {

// One cell of the symbol matrix. The symbol belongs to the game's SymbolMap, which outlives every
// matrix of the game; a strip id the map does not hold leaves it null (mask 0).
struct ReelCell {
    int32_t row = 0;
    int32_t col = 0;  // reel number
    const Symbol* symbol = nullptr;
    // Set by a line rule on the cells it takes when its condition holds.
    bool isWinning = false;
    bool isWild = false;

    int32_t mask() const { return symbol ? symbol->bitmask : 0; }
};

// A line: one cell per reel, in reel order, pointing into the matrix so that what a rule marks is
// marked in the matrix.
using ReelLine = std::span<ReelCell* const>;

// A cell named by reel (x) and row (y), as scatter results list them.
struct ReelPosition {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ReelPosition&) const = default;
};

}  // namespace velloran
