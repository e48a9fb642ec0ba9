#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/features/NeutralFeature.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

class ISlotMachineSoundPlayer;

// Nudges a symbol that stopped just above or below the centre line onto it. The nudge is decided
// at every matrix build (calculateOutcome): a reel showing a top-nudge symbol in row 1 is taken one
// position back, one showing a bottom-nudge symbol in row 3 one position on (the bottom nudge wins
// on a reel with both), and the matrix of those stops is what the pay rules see, so the spin is
// paid and reported as nudged. Nudged stops are wrapped into their strips. A locked reel stands
// still on screen and is never nudged. A spin with a nudge is never rewritten into a near miss.
//
// Once the reels stop (postSpinActions) the symbols about to slide play "nudge" and the reels move
// (the hub's moveReel), each on its own delay, and the win display waits until the nudges are done;
// after a player stop every nudge happens at once, nothing is animated and the wait is 0.2 s.
//
// The plan of a spin is its last matrix build's. destroy() cuts the listeners and every pending
// animation and nudge.
class NudgeFeature : public NeutralFeature {
public:
    struct Params {
        std::vector<int32_t> topNudges = {};     // symbol indexes nudged down from the row above the centre
        std::vector<int32_t> bottomNudges = {};  // symbol indexes nudged up from the row below the centre
        double nudgeDuration = 0;                // seconds
        double nudgeDelay = 0;
        double startDelay = 0;
        double endDelay = 0;
        double animationStartDelay = 0;
        double animationDelay = 0;
        bool playSoundOnAnimation = false;
        bool playSoundOnNudge = true;
    };

    // The longest a definition may give any of the timings, in seconds.
    static constexpr double MAX_SECONDS = 10;
    // The win display's wait after a player stop.
    static constexpr double STOPPED_WAIT = 0.2;

    explicit NudgeFeature(Params params) : params_(std::move(params)) {}
    ~NudgeFeature() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    std::shared_ptr<ReelMatrix> calculateOutcome(std::shared_ptr<ReelMatrix> matrix) override;
    bool stopWeighingStops(ReelLine line) override;
    bool spinReels(ReelLine line) override;
    double postSpinActions() override;
    void destroy() override;

    const Params& params() const { return params_; }
    // The plan of the current spin: per reel, whether it is nudged, its stop after the nudge and
    // where the nudged symbol stands (1: row 1, 3: row 3, 0: no nudge).
    const std::vector<bool>& reelsToNudge() const { return reelsToNudge_; }
    const std::vector<int32_t>& nudgeStops() const { return *nudgeStops_; }
    const std::vector<int32_t>& nudgeLocations() const { return nudgeLocations_; }
    // Animations and nudges still waiting on the frame clock.
    std::size_t pendingCalls() const;

private:
    bool isLocked(int32_t reel) const;
    void animate(int32_t reel, int32_t row);
    void nudge(int32_t reel, int32_t stop);

    Params params_;
    std::vector<bool> reelsToNudge_;
    std::shared_ptr<std::vector<int32_t>> nudgeStops_ = std::make_shared<std::vector<int32_t>>();
    std::vector<int32_t> nudgeLocations_;
    bool reelsStopped_ = false;
    std::vector<int32_t> locked_;
    // The matrix of the nudged stops, made from the game's own on the first nudge.
    std::shared_ptr<ReelMatrix> nudged_;
    std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer_;
    std::vector<pf::anim::DelayedCall> calls_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
