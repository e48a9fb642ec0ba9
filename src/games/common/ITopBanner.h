#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/common/reels/ReelCell.h"

namespace velloran {

class GameSymbol;
class WinAction;

// The banner above the reels of a game.
class ITopBanner {
public:
    virtual ~ITopBanner() = default;

    // Clips back to "normal", animations reset, banner effects stopped.
    virtual void reset() = 0;
    // playTimes 0 repeats without end.
    virtual void play(const std::string& label, int32_t playTimes = 1) = 0;
    virtual void playWinAction(const WinAction& winAction, ReelLine line,
                               const std::vector<int32_t>& winningPositions) = 0;
    // The logo clip, or null.
    virtual std::shared_ptr<GameSymbol> getLogo() = 0;
    virtual void destroy() = 0;
};

}  // namespace velloran
