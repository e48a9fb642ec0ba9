#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/common/reels/ReelCell.h"
#include "games/features/NeutralFeature.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

class IReels;
class ISlotMachineConfig;
class ISlotMachineSoundPlayer;
class ITopBanner;

// A win drawn for a hit of a scatter rule that names "MysteryWin" in its "features". The rule's
// "featureArgs" are [max, values, weights, action, top-banner label, sound]: at the evaluation a
// whole number r from 0 to max is drawn, and the first value whose running weight exceeds r is the
// win factor added to the spin (no value exceeds it: nothing is added, and nothing is shown). Such
// a spin is never rewritten into a near miss.
//
// When the reels stop (0 s) the scatter symbols play the action, the banner plays the label, the
// sound plays, the message bar shows "MYSTERY" and the game buttons are disabled; at 2 s the reels
// dance and the message bar runs 20 teaser amounts, ten a second, from the values in a shuffled
// order; at 4 s the dance stops and the drawn amount shows (after the last teaser amount); the win
// display waits 5 s. The buttons come back when the spin is done. destroy cancels what is pending.
class MysteryWin : public NeutralFeature {
public:
    struct Params {};

    static constexpr const char* NAME = "MysteryWin";
    static constexpr const char* MESSAGE = "MYSTERY";
    static constexpr double TEASER_DELAY = 2;
    static constexpr double TEASER_STEP = 0.1;
    static constexpr int TEASER_COUNT = 20;
    static constexpr double TEASER_SECONDS = 2;
    static constexpr double WAIT_SECONDS = 5;
    // Positions in a scatter rule's "featureArgs".
    enum Arg : std::size_t { MAX = 0, VALUES, WEIGHTS, ACTION, LABEL, SOUND, ARG_COUNT };
    // The largest value and weight a definition may list, and the most values.
    static constexpr int32_t MAX_VALUE = 100000;
    static constexpr int32_t MAX_WEIGHT = 1000000;
    static constexpr std::size_t MAX_VALUES = 100;

    explicit MysteryWin(Params params = {});
    ~MysteryWin() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    double evaluateOutcome(const LineResult& outcome, const ScatterResult* scatterOutcome,
                           const std::vector<int32_t>& winningPositions,
                           const std::vector<ReelPosition>* scatterWinningPositions,
                           const IPayLine* payline) override;
    bool stopWeighingStops(ReelLine line) override;
    double postSpinActions() override;
    bool spinCompletelyDone() override;
    void destroy() override;

    const Params& params() const { return params_; }
    bool mysteryWinActive() const { return mysteryWinActive_; }
    double mysteryWin() const { return mysteryWin_; }
    const std::vector<double>& mysteryValues() const { return mysteryValues_; }
    bool pending() const { return teaserStart_.pending() || teaser_.pending() || teaserEnd_.pending(); }

private:
    bool draw(const ScatterResult& scatter);
    void startTeaser();
    void showTeaserValue();
    void endTeaser();
    std::string amountText(double factor) const;

    Params params_;
    bool mysteryWinActive_ = false;
    double mysteryWin_ = 0;
    std::vector<double> mysteryValues_;
    std::size_t mysteryIndex_ = 0;
    int teaserShown_ = 0;
    std::string action_;
    std::string topbannerAction_;
    std::string sound_;
    std::vector<ReelPosition> scatterWinningPositions_;
    bool dancing_ = false;
    std::shared_ptr<IReels> reels_;
    std::shared_ptr<ITopBanner> topBanner_;
    std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer_;
    std::shared_ptr<ISlotMachineConfig> config_;
    pf::anim::DelayedCall teaserStart_;
    pf::anim::DelayedCall teaser_;
    pf::anim::DelayedCall teaserEnd_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
