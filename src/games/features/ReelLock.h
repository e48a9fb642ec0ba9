#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/common/reels/ReelCell.h"
#include "games/features/NeutralFeature.h"
#include "platform/core/Connection.h"

namespace velloran {

// Locks a reel for some spins when a symbol stops on its centre: at the win display the reel is
// locked (the hub's lockReel, which the reels view and the engine carry out from the next spin on)
// for the symbol's rounds, and every later win display counts it down; at the win display of the
// last locked spin the reel is unlocked, and the lock symbol, still on the centre, does not lock
// it again in that pass. It answers neutrally at every hook.
class ReelLock : public NeutralFeature {
public:
    struct Params {
        struct Grant {
            int32_t symbol = 0;  // bit mask
            int32_t rounds = 0;
        };
        std::vector<Grant> symbols = {};
    };
    // One lock: the reel and the spins it stays still for.
    struct Count {
        int32_t reel = 0;
        int32_t left = 0;
        bool operator==(const Count&) const = default;
    };

    // The most spins one symbol may lock a reel for.
    static constexpr int32_t MAX_ROUNDS = 1000;

    explicit ReelLock(Params params) : params_(std::move(params)) {}

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    void destroy() override;

    const Params& params() const { return params_; }
    // The locks in the order their reels were locked.
    const std::vector<Count>& lockedRounds() const { return lockedRounds_; }

private:
    void showWinnings(ReelLine line);

    Params params_;
    std::vector<Count> lockedRounds_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
