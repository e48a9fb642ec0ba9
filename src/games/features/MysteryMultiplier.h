#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"
#include "platform/core/Connection.h"

namespace velloran {

class IReelSymbol;
class ISlotMachineSoundPlayer;

// Multiplies a winning line by multipliers that the mystery symbols draw.
//
// At every matrix build each mystery symbol in a searched cell (reels of `validReels`, rows of
// `validLines`, in their orders; cells outside the matrix are skipped) draws one multiplier by
// weight, and the spin's multiplier is their product. At the evaluation a line win pays its win
// times that product (a scatter pay is not multiplied); a win of a rule listed in `winLines`, or a
// win without a paying rule (a scatter pay that replaced the line pay, any five-reel win), is not
// multiplied: a listed rule takes its action instead, and neither shows a multiplier. A losing spin
// ends with multiplier 1. A matrix rebuilt after the evaluation (the near-miss rewrite of a losing
// spin) draws nothing, so such a spin shows no multiplier.
//
// When the reels stop and there is a multiplier above 1 or an action, it disables the game buttons,
// plays "mystery_multipler", tells the wild mystery symbols (animateMysteryMultiplier) and delays the
// win display by 0.8 seconds; the buttons come back when the spin is done.
class MysteryMultiplier : public NeutralFeature {
public:
    struct Params {
        struct WinLine {
            int32_t id = -1;  // pay rule id
            std::string action;
        };
        std::vector<int32_t> symbols;  // symbol indexes
        std::vector<int32_t> multipliers;
        std::vector<int32_t> weights;  // one per multiplier
        std::vector<int32_t> validReels;
        std::vector<int32_t> validLines;  // matrix rows 0 to 4
        std::vector<WinLine> winLines;
    };

    static constexpr const char* SOUND = "mystery_multipler";
    static constexpr double WAIT_SECONDS = 0.8;
    // The largest multiplier a definition may list, and the most the product of a spin reaches.
    static constexpr int32_t MAX_MULTIPLIER = 1000;
    static constexpr int64_t MAX_PRODUCT = 1000000;

    explicit MysteryMultiplier(Params params);
    ~MysteryMultiplier() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    std::shared_ptr<ReelMatrix> calculateOutcome(std::shared_ptr<ReelMatrix> matrix) override;
    double evaluateOutcome(const LineResult& outcome, const ScatterResult* scatterOutcome,
                           const std::vector<int32_t>& winningPositions,
                           const std::vector<ReelPosition>* scatterWinningPositions,
                           const IPayLine* payline) override;
    double postSpinActions() override;
    bool spinCompletelyDone() override;
    void destroy() override;

    const Params& params() const { return params_; }
    // One weighted draw; 1 when the weights sum to 0.
    int32_t drawMultiplier() const;
    int64_t mysteryMultiplier() const { return mysteryMultiplier_; }
    const std::optional<std::string>& action() const { return action_; }

private:
    bool isMystery(int32_t index) const;

    Params params_;
    int64_t weightSum_ = 0;
    int64_t mysteryMultiplier_ = 1;
    std::optional<std::string> action_;
    bool evaluated_ = false;  // the spin's outcome is settled; later matrix builds draw nothing
    bool shown_ = false;
    std::vector<std::shared_ptr<IReelSymbol>> reelWinSymbols_;
    std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
