#pragma once

#include <string>

namespace velloran {

// One loyalty promotion of the server configuration: from player level `level` on, `value` applies
// ("coin": the coin-package multiplier; "pick": the daily diamond pick baseline; "xp").
struct Promotion {
    std::string type;
    double level = 0;
    double value = 0;
};

}  // namespace velloran
