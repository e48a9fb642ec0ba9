#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/common/reels/ReelCell.h"
#include "games/features/NeutralFeature.h"
#include "platform/core/Connection.h"

namespace velloran {

class IReels;
class SpriteShaker;

// Shakes reels, vertically, one step every 0.05 s: at the win display every reel of a win by
// winShakeCount steps, or, when the centre line equals one of the configured lines, every reel by
// its line count instead; reel 1 or 2 when it stops on one of the stop symbols; and the first three
// reels when the respin feature asks for it (the hub's shakeReels). It answers neutrally at every
// hook and works on hub signals only.
//
// Lists of a definition that are shorter or longer than the reels are taken as far as they go: a
// count for a reel the game lacks, a reel without a count, and a configured line longer than the
// centre line shake nothing. A count of 0 or less shakes nothing; long ones are cut by SpriteShaker.
// A shake still running when the next spin starts ends there, so it never fights the strip motion.
class ReelShaker : public NeutralFeature {
public:
    struct Params {
        int32_t winShakeCount = 0;
        std::vector<int32_t> symbolsShakingOnStop = {};  // bit masks
        std::vector<int32_t> stopShakeCounts = {};       // one per symbol above
        std::vector<std::vector<int32_t>> lines = {};    // centre lines, one bit mask per reel
        std::vector<int32_t> lineShakeCounts = {};       // per reel from the first
    };

    // Reels that the respin feature's shake request moves.
    static constexpr std::size_t RESPIN_SHAKE_REELS = 3;

    explicit ReelShaker(Params params);
    // The built-in titles' form: masks and counts as Params holds them.
    explicit ReelShaker(int32_t winShakeCount, std::vector<int32_t> symbolsShakingOnStop = {},
                        std::vector<int32_t> stopShakeCounts = {},
                        std::vector<std::vector<int32_t>> lines = {},
                        std::vector<int32_t> lineShakeCounts = {});
    ~ReelShaker() override;

    void setSignals(std::shared_ptr<SlotMachineSignals> hub) override;
    void destroy() override;

    const Params& params() const { return params_; }
    // One per reel sprite from setReels on; empty before and after destroy.
    std::size_t shakerCount() const { return shakers_.size(); }

private:
    void setReels(const std::shared_ptr<IReels>& reels);
    void showWinnings(const std::vector<int32_t>& winningPositions, ReelLine line);
    void reelStopped(std::size_t reel, ReelLine line);
    void shake(std::size_t reel, int32_t steps);
    void stopShakes();
    void destroyShakers();

    Params params_;
    std::vector<std::unique_ptr<SpriteShaker>> shakers_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
