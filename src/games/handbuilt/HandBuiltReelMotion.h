#pragma once

#include <cstdint>

namespace velloran {

// The arithmetic of a hand-built reels view, whose reel is one column holding its strip of n
// positions three times over, the centre of position k (k = 0 .. 3n - 1) at first + S x k. A reel
// at y = S x (1 - k) shows position k on the centre line; every spin first jumps, unseen, to the
// same stop in another copy and then turns downwards (the positions shown count down).
namespace HandBuiltReelMotion {

// The y of a reel showing `stop` in the second copy: the first view and the rest position.
double restY(int32_t stop, int32_t n, double spacing);
// Where a reel showing `current` jumps before it turns: the third copy, or the second from stop
// n - 2 on (so that the turn never runs past the column's top).
double jumpY(int32_t current, int32_t n, double spacing);
// How many positions the reel passes from `current` to `target`: congruent to current - target
// modulo n, at least minSpinLength, a reel that stays on its stop turning one full strip.
int32_t spinDistance(int32_t current, int32_t target, int32_t n, int32_t minSpinLength);
// The copy (0, 1, 2) a reel ending at endY shows its stop from; reelHeight is n x S.
int32_t copyOf(double endY, double reelHeight, double spacing);

}  // namespace HandBuiltReelMotion

}  // namespace velloran
