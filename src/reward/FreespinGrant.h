#pragma once

#include <optional>
#include <string>

namespace velloran {

// One free-spin grant of the player for one game and bet: the inventory's own record. The slot
// machine holding it counts `value` down in place, so that the inventory sees every spin used.
struct FreespinGrant {
    double betLevel = 0;          // the bet amount in coins the free spins are for
    std::optional<double> value;  // free spins left; empty once used up
    std::string rewardId;         // the grant's id, reported with every free spin
};

}  // namespace velloran
