#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "games/common/paylines/LineResult.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/reels/ReelCell.h"
#include "games/common/slotmachineconfig/DefinitionChecks.h"
#include "platform/core/Random.h"
#include "platform/core/Result.h"

namespace velloran {

class IPayLine;
class ISlotMachineConfig;
class ReelMatrix;
class SlotMachineSignals;
class WinningPaylineList;

// The outcome of one spin of an old-school engine game, computed on the device before anything
// moves: one weighted stop per unlocked reel (forced stops applied, locked reels kept), the 5-row
// symbol matrix around the stops, the features' rewrites of it, the line pay (the centre line on
// three reels; every pay line, then the scatter-flagged rules along them, on five), the scatter
// table, and the near miss that may replace a losing result. No display, sound or clock; the random
// source is given (tests seed or script it).
//
// The definition is checked when the unit is made, by the definition reader's own checks (a
// downloaded definition has passed them when it was read; a compiled-in one meets them here): a
// definition the arithmetic cannot evaluate safely is refused with a message naming the fault. Every list the
// unit works on is sized then, so a spin allocates nothing.
//
// The stops list is one object for the life of the unit, shared with the reels view; the matrix
// and the winning pay-line list likewise, refilled at every evaluation.
class OutcomeCalculator {
public:
    using Stops = std::vector<int32_t>;
    enum class Reels { Three = 3, Five = 5 };

    static constexpr int32_t kRowCount = 5;
    // Bounds past which a definition is refused (no real game comes near them).
    static constexpr std::size_t kMaxStripLength = DefinitionChecks::kMaxStripLength;
    static constexpr std::size_t kMaxRules = DefinitionChecks::kMaxRules;
    static constexpr std::size_t kMaxPayLines = DefinitionChecks::kMaxPayLines;

    // Null random: pf::core::Random::instance() at every draw.
    static pf::core::Result<std::unique_ptr<OutcomeCalculator>> create(
        std::shared_ptr<const ISlotMachineConfig> config, Reels reels, pf::core::Random* random = nullptr);
    ~OutcomeCalculator();
    OutcomeCalculator(const OutcomeCalculator&) = delete;
    OutcomeCalculator& operator=(const OutcomeCalculator&) = delete;

    // The five-reel evaluation announces its winning pay lines on this hub (setWinnningPayLines).
    void setSignals(std::shared_ptr<SlotMachineSignals> hub);
    // A forced stop for a reel on every later spin; -1 removes it.
    void overrideReelStop(std::size_t reel, int32_t stop);

    // The whole outcome step of a spin: the draw, the calculation, the features' pay summed into
    // the win factor, their veto and the near-miss gate. locked[k] true keeps reel k's stop.
    double evaluateOutcome(const std::vector<bool>& locked = {});
    // The draw of every unlocked reel into the stops list. A forced stop replaces the drawn one,
    // but the draw is still made.
    void drawStops(const std::vector<bool>& locked = {});
    // One weighted draw: weight i belongs to stop (i + 1) modulo the strip length.
    int32_t drawStop(std::size_t reel);
    // Matrix, features' chain, line rules and scatters on the current stops; starts from 0.
    void calculateOutcome();
    // With r drawn from 0 to weightMax (only when allowed and the definition weighs stops): a near
    // miss when winFactor is 0 and r < weightFactorLimit, followed by a fresh calculation. True when
    // a near miss was tried.
    bool nearMissGate(double winFactor, bool allowed = true);
    // Moves the stops to a losing near miss; true when it stands. No candidate on some reel, or a
    // result that would pay, leaves every stop as it was. The reels locked at the last draw keep
    // their stops.
    bool weighStops();

    const std::shared_ptr<Stops>& reelStops() const { return stops_; }
    std::size_t reelCount() const { return reelCount_; }
    double winFactor() const { return winFactor_; }
    // Three reels: the last rule's result on the centre line. Five: {winFactor, jackpot} of all
    // pay lines.
    const LineResult& outcome() const { return outcome_; }
    const std::vector<int32_t>& winningPositions() const { return winningPositions_; }
    // The rule that paid the centre line, or null.
    const std::shared_ptr<IPayLine>& payline() const { return payline_; }
    // Null when no scatter was evaluated.
    const ScatterResult* scatterOutcome() const { return hasScatterOutcome_ ? &scatterOutcome_ : nullptr; }
    // Null when no scatter paid.
    const std::vector<ReelPosition>* scatterWinningPositions() const {
        return hasScatterPositions_ ? &scatterWinningPositions_ : nullptr;
    }
    const std::shared_ptr<WinningPaylineList>& winningPayLines() const { return winningPayLines_; }
    // The matrix the rules were evaluated on (the last feature's answer).
    const std::shared_ptr<ReelMatrix>& reelMatrix() const { return matrix_; }
    // The centre-row cell of each reel.
    ReelLine getLine() const { return centre_; }

private:
    OutcomeCalculator(std::shared_ptr<const ISlotMachineConfig> config, Reels reels,
                      pf::core::Random* random);
    pf::core::Random& random() const;
    double randomNumber(double min, double max) const;
    void link();
    void payCentreLine();
    void payPayLines();
    void payScatters();
    void restore();

    std::shared_ptr<const ISlotMachineConfig> config_;
    // The definition's tables, taken once when the unit is made: the ones that were checked are the
    // ones evaluated (a definition hands out the same objects on every call anyway).
    struct Tables;
    std::unique_ptr<const Tables> t_;
    Reels reels_;
    std::size_t reelCount_;
    pf::core::Random* random_;
    std::shared_ptr<SlotMachineSignals> hub_;
    std::vector<int64_t> weightSums_;
    std::vector<int32_t> overrides_;
    std::shared_ptr<Stops> stops_;
    std::shared_ptr<ReelMatrix> baseMatrix_;
    std::shared_ptr<ReelMatrix> matrix_;
    const ReelMatrix* linked_ = nullptr;
    std::vector<ReelCell*> centre_;
    std::vector<std::vector<ReelCell*>> payLineCells_;
    // payLineCells_'s masks at the last pay, pay line by pay line, reelCount_ to a line.
    std::vector<int32_t> payLineMasks_;
    std::vector<std::shared_ptr<const std::vector<int32_t>>> payLineRows_;

    double winFactor_ = 0;
    LineResult outcome_;
    LineResult scratch_;
    std::vector<int32_t> winningPositions_;
    std::shared_ptr<IPayLine> payline_;
    ScatterResult scatterOutcome_;
    bool hasScatterOutcome_ = false;
    std::vector<ReelPosition> scatterWinningPositions_;
    bool hasScatterPositions_ = false;
    std::shared_ptr<WinningPaylineList> winningPayLines_;

    // Near-miss scratch space, sized once.
    std::vector<int32_t> picks_;
    std::vector<int32_t> candidates_;
    Stops saved_;
    // The reels locked at the last draw.
    std::vector<bool> locked_;
};

}  // namespace velloran
