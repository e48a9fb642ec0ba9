#pragma once

#include <cstdint>

#include "games/handbuilt/DoubleWildRules.h"

namespace velloran {

// The spin rules of GreyJasper ("grey_jasper"): seven symbols on three strips of 30, a wild that
// doubles a win and pays the top prize three times over, nine double-wild rules, a near miss on
// three in ten losing spins and five win bands. The tables are built once and shared by every
// instance; an instance draws from the random source it is given.
class GreyJasperRules : public DoubleWildRules {
public:
    static constexpr const char* GAME_ID = "grey_jasper";

    // Symbol masks, by symbol index 1 to 7 (strip value + 1).
    static constexpr int32_t DOUBLE_D = 1;  // the wild
    static constexpr int32_t SEVEN = 2;
    static constexpr int32_t THREEBAR = 4;
    static constexpr int32_t TWOBAR = 8;
    static constexpr int32_t ONEBAR = 16;
    static constexpr int32_t CHERRY = 32;
    static constexpr int32_t BLANK = 64;
    static constexpr int32_t ANYBAR = ONEBAR | TWOBAR | THREEBAR;

    static constexpr int32_t DRAW_RANGE = 600;
    static constexpr double DANCE_DISTANCE = 15;
    static constexpr double DANCE_LEG_DURATION = 0.214;

    static const DoubleWildTables& definition();

    explicit GreyJasperRules(pf::core::Random& random) : DoubleWildRules(definition(), random) {}
};

}  // namespace velloran
