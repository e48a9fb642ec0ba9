#pragma once

#include <memory>
#include <vector>

#include "games/common/reels/ReelCell.h"
#include "games/common/slotmachineconfig/ISlotMachineConfig.h"

namespace pf::core {
class Random;
}

namespace velloran {

class IPayLine;
struct LineResult;
struct ScatterResult;

// The step of a spin between the pay evaluation and the result report, shared by the spin cycle
// and the outcome unit of the engines: every feature adds its share to the win factor, any feature
// may forbid a near miss, and a near miss is drawn for a losing spin.
namespace NearMissGate {

// The sum of every feature's evaluateOutcome answer, asked in list order.
double featuresPay(const ISlotMachineConfig::Features* features, const LineResult& outcome,
                   const ScatterResult* scatterOutcome, const std::vector<int32_t>& winningPositions,
                   const std::vector<ReelPosition>* scatterWinningPositions, const IPayLine* payline);

// False when any feature's stopWeighingStops answers true (every feature is asked).
bool featuresAllow(const ISlotMachineConfig::Features* features, ReelLine line);

// The gate itself, when allowed and the definition weighs stops: r is drawn from 0 to weightMax
// (both included, even for a paying spin), and a near miss is due when the spin pays nothing and
// r < weightFactorLimit.
bool nearMissDue(const ISlotMachineConfig& config, double winFactor, bool allowed, pf::core::Random& random);

}  // namespace NearMissGate

}  // namespace velloran
