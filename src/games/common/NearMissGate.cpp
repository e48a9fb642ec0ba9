/*
 * Combines the answers of a game's features into a pay sum and a near-miss permission, then draws
 * whether a near miss is due. A null feature list pays 0 and allows the near miss; null entries
 * are skipped.
 */
#include "games/common/NearMissGate.h"

#include "common/Util.h"
#include "games/common/IFeature.h"

namespace velloran::NearMissGate {

double featuresPay(const ISlotMachineConfig::Features* features, const LineResult& outcome,
                   const ScatterResult* scatterOutcome, const std::vector<int32_t>& winningPositions,
                   const std::vector<ReelPosition>* scatterWinningPositions, const IPayLine* payline) {
    double pay = 0;
    if (features) {
        for (const std::shared_ptr<IFeature>& feature : *features) {
            if (feature) {
                pay += feature->evaluateOutcome(outcome, scatterOutcome, winningPositions,
                                                scatterWinningPositions, payline);
            }
        }
    }
    return pay;
}

bool featuresAllow(const ISlotMachineConfig::Features* features, ReelLine line) {
    bool allowed = true;
    if (features) {
        for (const std::shared_ptr<IFeature>& feature : *features) {
            // No early return here, because features may rely on being asked on each spin.
            if (feature && feature->stopWeighingStops(line)) {
                allowed = false;
            }
        }
    }
    return allowed;
}

bool nearMissDue(const ISlotMachineConfig& config, double winFactor, bool allowed, pf::core::Random& random) {
    if (!allowed || !config.weighStops()) {
        return false;
    }
    // The draw comes before the win check, so a paying spin uses up the random sequence just as a
    // losing one does. With a limit of 30, a draw of 29 is due on a losing spin and 30 is not.
    const double r = Util::randomNumber(random, 0, config.weightMax());
    return winFactor == 0 && r < config.weightFactorLimit();
}

}  // namespace velloran::NearMissGate
