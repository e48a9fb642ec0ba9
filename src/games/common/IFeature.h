#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/common/reels/ReelCell.h"

namespace velloran {

class IPayLine;
class ReelMatrix;
class SlotMachineSignals;
struct LineResult;
struct ScatterResult;

// A spin plug-in of a game. The machine calls every hook on every feature of the definition, in
// list order, without stopping at the first true answer.
class IFeature {
public:
    virtual ~IFeature() = default;

    // Once, at the start of the machine's init; the feature keeps the hub and adds its listeners.
    virtual void setSignals(std::shared_ptr<SlotMachineSignals> hub) = 0;
    // True: the feature has played its own spin sound and set its own spin durations.
    virtual bool spinReels(ReelLine line) = 0;
    // Added to the spin's win factor; called once per spin after the pay evaluation. Null scatter
    // arguments: the game has no scatter table.
    virtual double evaluateOutcome(const LineResult& outcome, const ScatterResult* scatterOutcome,
                                   const std::vector<int32_t>& winningPositions,
                                   const std::vector<ReelPosition>* scatterWinningPositions,
                                   const IPayLine* payline) = 0;
    // Chained after the matrix is built and before any rule: the answer is what the next feature
    // gets and what the engine evaluates.
    virtual std::shared_ptr<ReelMatrix> calculateOutcome(std::shared_ptr<ReelMatrix> matrix) = 0;
    // True: the feature has reported the spin itself (game id, win factor, bet in coins).
    virtual bool dispatchGameResult(const std::string& gameName, double winFactor, double bet) = 0;
    // True: the feature continues the game itself after the win display.
    virtual bool spinCompletelyDone() = 0;
    // True: no near miss this spin.
    virtual bool stopWeighingStops(ReelLine line) = 0;
    // Seconds the engine waits before the win display; summed over the features.
    virtual double postSpinActions() = 0;
    virtual void destroy() = 0;
};

}  // namespace velloran
