#pragma once

#include <limits>
#include <string>

namespace velloran {

// The reel dance of a win band: how far and how long each leg runs, the sound played before it and
// the delay before it starts. An absent value is not a number and counts as not above 0.
struct ReelDanceData {
    double distance = std::numeric_limits<double>::quiet_NaN();  // reel-art units
    double duration = std::numeric_limits<double>::quiet_NaN();  // seconds per leg
    std::string knackSound;                                      // a sound name of the game
    double delay = std::numeric_limits<double>::quiet_NaN();     // seconds

    // True when both distance and duration are above 0 (NaN is not).
    bool dances() const { return distance > 0 && duration > 0; }
    void destroy() { knackSound.clear(); }
};

}  // namespace velloran
