/*
 * Turns mystery symbols on the built matrix into one product, then into extra win and a short
 * presentation. A spin passes through in order: the pre-spin signal reopens drawing, the matrix
 * build draws, the evaluation settles what is paid and shown, the reel stop presents it, and the
 * end of the spin gives the buttons back. The steps communicate through the product, the optional
 * action and two flags, so calling them out of order leaves values of an earlier step in force.
 */
#include "games/features/MysteryMultiplier.h"

#include <algorithm>

#include "common/SlotSignals.h"
#include "common/Util.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/IPayLine.h"
#include "games/common/paylines/LineResult.h"
#include "games/common/reels/ReelMatrix.h"
#include "games/common/reels/symbols/IReelSymbol.h"

namespace velloran {

MysteryMultiplier::MysteryMultiplier(Params params) : params_(std::move(params)) {
    // Negative weights count as 0 here and in the draw; both places must agree, or the running sum
    // no longer matches the range drawn from.
    for (int32_t weight : params_.weights) {
        weightSum_ += std::max(weight, 0);
    }
}

MysteryMultiplier::~MysteryMultiplier() = default;

void MysteryMultiplier::setSignals(std::shared_ptr<SlotMachineSignals> signals) {
    NeutralFeature::setSignals(signals);
    // Cutting the old listeners first keeps a second call from leaving two sets connected; a null
    // hub just disconnects.
    connections_.disconnectAll();
    if (!signals) {
        return;
    }
    connections_ += signals->setSoundPlayer.add(
        [this](const std::shared_ptr<ISlotMachineSoundPlayer>& player) { soundPlayer_ = player; });
    connections_ += signals->setWinningSymbols.add(
        [this](SlotMachineSignals::ReelSymbols symbols) { reelWinSymbols_ = symbols; });
    // Without this reset, matrix builds after the first evaluated spin would draw nothing.
    connections_ += signals->preSpinActions.add([this] { evaluated_ = false; });
}

int32_t MysteryMultiplier::drawMultiplier() const {
    if (weightSum_ <= 0) {
        return 1;
    }
    // With weights 1, 3 and multipliers 2, 5 the sum is 4 and r runs from 0 to 3: r = 0 gives 2, r
    // = 1 to 3 gives 5.
    const auto r = static_cast<int64_t>(Util::randomNumber(0, static_cast<double>(weightSum_ - 1)));
    int64_t running = 0;
    // A weight without a multiplier still counts in the sum, so a draw landing on it falls through
    // to 1.
    const std::size_t n = std::min(params_.weights.size(), params_.multipliers.size());
    for (std::size_t i = 0; i < n; ++i) {
        running += std::max(params_.weights[i], 0);
        if (running > r) {
            return std::clamp(params_.multipliers[i], 1, MAX_MULTIPLIER);
        }
    }
    return 1;
}

bool MysteryMultiplier::isMystery(int32_t index) const {
    return std::find(params_.symbols.begin(), params_.symbols.end(), index) != params_.symbols.end();
}

std::shared_ptr<ReelMatrix> MysteryMultiplier::calculateOutcome(std::shared_ptr<ReelMatrix> matrix) {
    mysteryMultiplier_ = 1;
    action_.reset();
    if (evaluated_ || !matrix) {
        return matrix;  // a rebuild after the evaluation pays nothing and shows nothing
    }
    const auto& cells = matrix->getMatrix();
    for (int32_t reel : params_.validReels) {
        if (reel < 0 || static_cast<std::size_t>(reel) >= cells.size()) {
            continue;
        }
        const auto& column = cells[static_cast<std::size_t>(reel)];
        for (int32_t row : params_.validLines) {
            if (row < 0 || static_cast<std::size_t>(row) >= column.size()) {
                continue;
            }
            const Symbol* symbol = column[static_cast<std::size_t>(row)].symbol;
            if (symbol && isMystery(symbol->index)) {
                // Draws of 2 and 5 make 10. Capping after each step keeps the 64-bit product from
                // overflowing and lets it fit the 32-bit cast in postSpinActions.
                mysteryMultiplier_ = std::min(mysteryMultiplier_ * drawMultiplier(), MAX_PRODUCT);
            }
        }
    }
    return matrix;
}

double MysteryMultiplier::evaluateOutcome(const LineResult& outcome, const ScatterResult*,
                                          const std::vector<int32_t>&, const std::vector<ReelPosition>*,
                                          const IPayLine* payline) {
    evaluated_ = true;
    if (outcome.winFactor > 0) {
        const auto listed =
            payline
                ? std::find_if(params_.winLines.begin(), params_.winLines.end(),
                               [payline](const Params::WinLine& line) { return line.id == payline->getId(); })
                : params_.winLines.end();
        if (!payline || listed != params_.winLines.end()) {
            // Not multiplied, so no multiplier is shown; a listed rule shows its action.
            mysteryMultiplier_ = 1;
            if (listed != params_.winLines.end()) {
                action_ = listed->action;
            }
            return 0;
        }
        // Returns just the part on top of the line's own win: factor 5 with multiplier 3 gives 10,
        // for 15 together.
        return outcome.winFactor * static_cast<double>(mysteryMultiplier_ - 1);
    }
    mysteryMultiplier_ = 1;
    return 0;
}

double MysteryMultiplier::postSpinActions() {
    // Remembered so that spinCompletelyDone enables the buttons once, and just for a spin that
    // disabled them here.
    shown_ = mysteryMultiplier_ > 1 || action_.has_value();
    if (!shown_) {
        return 0;
    }
    SlotSignals::disableGameButtons.dispatch();
    if (soundPlayer_) {
        soundPlayer_->playSound(SOUND);
    }
    if (hub()) {
        hub()->animateMysteryMultiplier.dispatch(static_cast<int32_t>(mysteryMultiplier_), reelWinSymbols_,
                                                 action_.value_or(std::string()));
    }
    return WAIT_SECONDS;
}

bool MysteryMultiplier::spinCompletelyDone() {
    if (shown_) {
        shown_ = false;
        SlotSignals::enableGameButtons.dispatch();
    }
    return false;
}

void MysteryMultiplier::destroy() {
    connections_.disconnectAll();
    reelWinSymbols_.clear();
    soundPlayer_.reset();
    shown_ = false;
    NeutralFeature::destroy();
}

}  // namespace velloran
