#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reward/FreespinGrant.h"

namespace velloran {

// The player's free-spin inventory as the slot machine asks it. It dispatches
// SlotSignals::freespinsUpdated whenever it is reloaded from the server.
class IRewardHandler {
public:
    virtual ~IRewardHandler() = default;

    // True when a grant of that game has a value above 0.
    virtual bool hasFreespins(const std::string& game) = 0;
    // The inventory's own record for that game and bet amount, or null.
    virtual std::shared_ptr<FreespinGrant> getFreespins(const std::string& game, double betAmount) = 0;
    // Copies of the game's grants (betLevel and value), empty when none.
    virtual std::vector<FreespinGrant> getFreespinsBetLevels(const std::string& game) = 0;
};

}  // namespace velloran
