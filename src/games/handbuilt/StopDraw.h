#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace pf::core {
class Random;
}

namespace velloran {

// The stop draw of the hand-built titles. Each reel has one weight per strip position, stored
// shifted by one: weight i belongs to position (i + 1) mod n, so the first weight is that of
// position 1 and the last that of position 0. A draw r from 0 to the weight sum - 1 walks the
// weights with a running total and lands on the first whose total exceeds r.
namespace StopDraw {

// The stop of draw r. Past the weight sum (which a title's draw range never reaches) it is
// position 0, as for the last weight.
int32_t weightedStop(std::span<const int32_t> weights, int32_t r);

// Draws r from 0 to drawRange - 1 (Util::randomNumber) and returns its stop.
int32_t draw(std::span<const int32_t> weights, int32_t drawRange, pf::core::Random& random);

// How often each strip position is drawn out of the weight sum (entry p for position p).
std::vector<int32_t> landingWeights(std::span<const int32_t> weights);

}  // namespace StopDraw

}  // namespace velloran
