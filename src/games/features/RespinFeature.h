#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/common/paylines/LineResult.h"
#include "games/features/NeutralFeature.h"
#include "games/features/SpinReport.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

class ISlotMachineSoundPlayer;
class ITopBanner;

// A respin: a spin that a winning rule or scatter grants and that the feature starts by itself,
// free, after the granting spin's win display.
//
// The grant is read from the outcome (evaluateOutcome) and forbids the near miss of that spin; the
// granting spin is reported by the machine as usual, and its report moves the grant to "due"
// (dispatchGameResult). A due respin turns the game buttons off once the reels stop, is announced
// after the win display ("RESPIN", the sound "respin", the top banner's "respin" label without end,
// a shake, the respin symbols' "respin" animation) and starts `delay` seconds later through
// SlotSignals::spin; the respin is then reported here, as a free spin, through the report it
// shares with the game's free-spin feature, so a respin inside a free-spin run is reported once.
// A respin whose outcome grants again is followed by another. A spin that starts otherwise first
// (the free-spin feature's next spin) is the respin, and the scheduled start is dropped.
//
// destroy() cuts every listener and the scheduled respin: nothing starts afterwards.
class RespinFeature : public NeutralFeature {
public:
    struct Params {
        double delay = 1.2;  // seconds from the end of the granting spin to the respin
        int32_t shake = 0;   // shake steps of the first three reels when a respin is announced
        bool tickTock = false;
        // Colours (0xRRGGBB) of the respin texts; all 0 when the definition gives none.
        bool hasTextColors = false;
        uint32_t highlightTop = 0;
        uint32_t highlightBottom = 0;
        uint32_t downlightTop = 0;
        uint32_t downlightBottom = 0;
        std::string reelsBg = {};  // slot of the reel background shown while a respin is pending
    };

    static constexpr double DEFAULT_DELAY = 1.2;
    static constexpr int32_t DEFAULT_SHAKE = 0;
    // The longest wait a definition may give before a respin, in seconds.
    static constexpr double MAX_DELAY = 60;
    static constexpr const char* MESSAGE = "RESPIN";

    // Null report: one of its own (a game without a free-spin feature to share it with).
    explicit RespinFeature(Params params, std::shared_ptr<SpinReport> report = nullptr);
    ~RespinFeature() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    double evaluateOutcome(const LineResult& outcome, const ScatterResult* scatterOutcome,
                           const std::vector<int32_t>& winningPositions,
                           const std::vector<ReelPosition>* scatterWinningPositions,
                           const IPayLine* payline) override;
    bool stopWeighingStops(ReelLine line) override;
    bool dispatchGameResult(const std::string& gameName, double winFactor, double bet) override;
    double postSpinActions() override;
    bool spinCompletelyDone() override;
    void destroy() override;

    const Params& params() const { return params_; }
    // Shared with the other plug-ins of the game that may take over the spin's report.
    const std::shared_ptr<SpinReport>& report() const { return report_; }
    // A respin is due (granted by a reported spin and not yet run).
    bool respinActive() const { return respinActive_; }
    // The respin is scheduled on the frame clock.
    bool respinScheduled() const { return delayedRespin_.pending(); }

private:
    void hideReelBg();
    void animateRespinSymbols();

    Params params_;
    std::shared_ptr<SpinReport> report_;
    bool respinActiveNextSpin_ = false;
    bool respinActive_ = false;
    LineResult outcome_;
    std::vector<int32_t> lineMasks_;  // the centre line's bit masks, one per reel
    std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer_;
    std::shared_ptr<ITopBanner> topBanner_;
    pf::anim::DelayedCall delayedRespin_;
    pf::core::ScopedConnection gameLoaded_;
    pf::core::ScopedConnection preSpin_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
