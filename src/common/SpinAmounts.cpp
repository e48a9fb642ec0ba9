/*
 * Rounds a spin's factor first and derives the win from that rounded factor, so the order of the
 * steps matters.
 */
#include "common/SpinAmounts.h"

#include <cmath>

namespace velloran {

namespace {

double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

}  // namespace

SpinAmounts SpinAmounts::of(double winFactor, double wager) {
    SpinAmounts amounts;
    amounts.factor = roundHalfUp(winFactor * 100) / 100;
    // Factor 0.333 becomes 0.33; with wager 50 the win is 16.5, reported as 16.
    amounts.win = roundHalfUp(wager * amounts.factor * 100) / 100;
    amounts.reportedWin = std::trunc(amounts.win);
    amounts.reportedFactor = std::trunc(amounts.factor * 100);
    return amounts;
}

}  // namespace velloran
