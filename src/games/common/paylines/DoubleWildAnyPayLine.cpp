#include "games/common/paylines/DoubleWildAnyPayLine.h"

#include <algorithm>

#include "games/common/reels/Symbol.h"

namespace velloran {

DoubleWildAnyPayLine::DoubleWildAnyPayLine(int32_t symbol, int32_t count, int32_t wildSymbol,
                                           double winFactor)
    : symbol_(symbol), count_(count), wildSymbol_(wildSymbol), winFactor_(winFactor) {}

LineResult DoubleWildAnyPayLine::evaluateLine(std::span<const int32_t> line) const {
    LineResult result;
    evaluateLine(line, result);
    return result;
}

void DoubleWildAnyPayLine::evaluateLine(std::span<const int32_t> line, LineResult& result) const {
    result.reset();
    int32_t matches = 0;
    int32_t wilds = 0;
    const std::size_t n = std::min<std::size_t>(3, line.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int32_t mask = Symbol::getBitMask(line[i]);
        if ((symbol_ & mask) != 0) {
            ++matches;
        } else if (wildSymbol_ != 0 && mask == wildSymbol_) {
            // A wild mask of 0 is no wild (else every symbol of mask 0 would stand in).
            ++wilds;
        } else {
            continue;
        }
        result.winningPositions.push_back(static_cast<int32_t>(i));
    }
    // The count is exact: a count-1 rule does not pay when two positions qualify.
    if (matches < 1 || matches + wilds != count_) {
        result.winningPositions.clear();
        return;
    }
    result.detailed = true;
    result.winFactor = wilds > 0 && symbol_ != wildSymbol_ ? winFactor_ * 2 * wilds : winFactor_;
}

}  // namespace velloran
