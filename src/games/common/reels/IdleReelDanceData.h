#pragma once

#include <optional>

#include "games/common/reels/ReelDance.h"

namespace velloran {

// The dance of the first three reels while a game stands idle: it starts `delay` seconds after the
// game went idle and runs legs of `distance` reel-art units and `duration` seconds, each reel on its
// own curve when the definition gives a per-reel ease list.
class IdleReelDanceData {
public:
    double delay = 0;     // seconds
    double distance = 0;  // reel-art units per leg
    double duration = 0;  // seconds per leg
    std::optional<ReelDance::ReelEaseList> reelEase;

    void destroy() { reelEase.reset(); }
};

}  // namespace velloran
