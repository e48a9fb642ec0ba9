#pragma once

#include <cstdint>

#include "games/handbuilt/DoubleWildRules.h"

namespace velloran {

// The spin rules of VioletGarnets ("violet_garnets"): nine symbols on three strips of 36, the gem
// as a wild that doubles a win and pays the top prize three times over, twelve double-wild rules,
// a near miss on half the losing spins and five win bands. The tables are built once and shared
// by every instance; an instance draws from the random source it is given.
class VioletGarnetsRules : public DoubleWildRules {
public:
    static constexpr const char* GAME_ID = "violet_garnets";

    // Symbol masks, by symbol index 1 to 9 (strip value + 1).
    static constexpr int32_t VIOLET_GARNET = 1;  // the wild gem
    static constexpr int32_t VIOLET_SEVEN = 2;
    static constexpr int32_t BLACK_SEVEN = 4;
    static constexpr int32_t BLUE_SEVEN = 8;
    static constexpr int32_t THREEBAR = 16;
    static constexpr int32_t TWOBAR = 32;
    static constexpr int32_t ONEBAR = 64;
    static constexpr int32_t CHERRY = 128;
    static constexpr int32_t BLANK = 256;
    static constexpr int32_t ANYBAR = ONEBAR | TWOBAR | THREEBAR;
    static constexpr int32_t ANY_SEVEN = VIOLET_SEVEN | BLACK_SEVEN | BLUE_SEVEN;

    static constexpr int32_t DRAW_RANGE = 700;
    static constexpr double DANCE_DISTANCE = 4;
    static constexpr double DANCE_LEG_DURATION = 0.18175;

    static const DoubleWildTables& definition();

    explicit VioletGarnetsRules(pf::core::Random& random) : DoubleWildRules(definition(), random) {}
};

}  // namespace velloran
