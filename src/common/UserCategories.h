/*
 * Fixes the numeric codes for player segments: 0 for none, 1 to 5 for free players and 6 to 21 for
 * paying ones.
 */
#pragma once

#include <cstdint>

namespace velloran {

// The player segment codes of the player record's userCategory; they choose price lists, offers
// and the social-connect bonus.
class UserCategories {
public:
    static constexpr int32_t NONE = 0;
    static constexpr int32_t FREE_SNEAK_PEAKER = 1;
    static constexpr int32_t FREE_OCCASIONAL = 2;
    static constexpr int32_t FREE_FREQUENT = 3;
    static constexpr int32_t FREE_HEAVY = 4;
    static constexpr int32_t FREE_LAPSING = 5;
    // Codes 6 to 20 run in threes, one time, occasional, frequent, for each level from 1 to 5: 6 +
    // 3 x (level - 1) + position. Level 3 occasional is 6 + 6 + 1 = 13.
    static constexpr int32_t PAYING_LEVEL_1_ONE_TIME = 6;
    static constexpr int32_t PAYING_LEVEL_1_OCCASIONAL = 7;
    static constexpr int32_t PAYING_LEVEL_1_FREQUENT = 8;
    static constexpr int32_t PAYING_LEVEL_2_ONE_TIME = 9;
    static constexpr int32_t PAYING_LEVEL_2_OCCASIONAL = 10;
    static constexpr int32_t PAYING_LEVEL_2_FREQUENT = 11;
    static constexpr int32_t PAYING_LEVEL_3_ONE_TIME = 12;
    static constexpr int32_t PAYING_LEVEL_3_OCCASIONAL = 13;
    static constexpr int32_t PAYING_LEVEL_3_FREQUENT = 14;
    static constexpr int32_t PAYING_LEVEL_4_ONE_TIME = 15;
    static constexpr int32_t PAYING_LEVEL_4_OCCASIONAL = 16;
    static constexpr int32_t PAYING_LEVEL_4_FREQUENT = 17;
    static constexpr int32_t PAYING_LEVEL_5_ONE_TIME = 18;
    static constexpr int32_t PAYING_LEVEL_5_OCCASIONAL = 19;
    static constexpr int32_t PAYING_LEVEL_5_FREQUENT = 20;
    // Follows the level codes, so every paying code is 6 or more.
    static constexpr int32_t PAYING_LAPSING = 21;
};

}  // namespace velloran
