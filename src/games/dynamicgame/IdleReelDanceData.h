#pragma once

#include <limits>
#include <memory>

#include "platform/json/Json.h"

namespace velloran {

// The dance of the first three reels while a game is idle: the idle seconds before it starts, how
// far and how long each leg runs, and per reel an easing curve (null: linear).
struct IdleReelDanceData {
    double delay = std::numeric_limits<double>::quiet_NaN();     // seconds
    double distance = std::numeric_limits<double>::quiet_NaN();  // reel-art units
    double duration = std::numeric_limits<double>::quiet_NaN();  // seconds per leg
    std::shared_ptr<const pf::json::Value> reelEase;

    void destroy() { reelEase.reset(); }
};

}  // namespace velloran
