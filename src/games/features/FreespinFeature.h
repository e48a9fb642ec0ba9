#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/common/reels/ReelCell.h"
#include "games/features/NeutralFeature.h"
#include "games/features/SpinReport.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace velloran {

class ISlotMachineSoundPlayer;

// Free spins granted by a symbol that stops on a reel's centre: that reel starts a count of the
// symbol's rounds at the win display, and every later win display counts it down (a reel whose
// count runs is not triggered again by its symbol in that pass). While any count runs, every spin
// is reported here as a free spin, the game buttons stay off, and the next spin starts by itself
// `spinDelay` seconds after the win display, with the free-spin animation on the reel triggered
// earliest `animateDelay` seconds after it. The first spin that ends without counts gives the
// buttons back. Counts of several reels run side by side, so the run lasts as long as the longest.
//
// The report is shared with the game's respin feature: a respin inside a run is reported once.
// destroy() cuts the listeners and both scheduled calls: nothing starts afterwards.
class FreespinFeature : public NeutralFeature {
public:
    struct Params {
        struct Grant {
            int32_t symbol = 0;  // bit mask
            int32_t rounds = 0;
        };
        std::vector<Grant> symbols = {};
        double spinDelay = 0;     // seconds from the end of a spin to the next free spin
        double animateDelay = 0;  // seconds from the end of a spin to the free-spin animation
    };
    // One running count: the reel and the free spins it has left.
    struct Count {
        int32_t reel = 0;
        int32_t left = 0;
        bool operator==(const Count&) const = default;
    };

    // The longest wait a definition may give before a free spin or its animation, in seconds.
    static constexpr double MAX_DELAY = 60;
    // The most free spins one symbol may grant.
    static constexpr int32_t MAX_ROUNDS = 1000;

    // Null report: one of its own.
    explicit FreespinFeature(Params params, std::shared_ptr<SpinReport> report = nullptr);
    ~FreespinFeature() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    bool dispatchGameResult(const std::string& gameName, double winFactor, double bet) override;
    bool spinCompletelyDone() override;
    void destroy() override;

    const Params& params() const { return params_; }
    // Shared with the other plug-ins of the game that may take over the spin's report.
    const std::shared_ptr<SpinReport>& report() const { return report_; }
    // The running counts in the order their reels were triggered.
    const std::vector<Count>& freespinRounds() const { return freespinRounds_; }

private:
    void showWinnings(ReelLine line);
    int32_t roundsOf(int32_t mask) const;

    Params params_;
    std::shared_ptr<SpinReport> report_;
    std::vector<Count> freespinRounds_;
    bool previousWasFreespin_ = false;
    std::shared_ptr<ISlotMachineSoundPlayer> soundPlayer_;
    pf::anim::DelayedCall delayedAnimation_;
    pf::anim::DelayedCall delayedFreespin_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
