#pragma once

#include <vector>

namespace velloran {

// The bet table in coins and the index of the current bet. Class-level state.
class BetLevelConfig {
public:
    static constexpr double DEFAULT_BET_LEVEL = 1;

    static const std::vector<double>& betLevels();
    // Replaces the table (in the order of the server configuration) and works out the largest bet.
    static void setBetLevels(std::vector<double> levels);

    // The current bet index. Reading first repairs an index outside the table (below 0, past the
    // last entry, or not a number): it is stored and read as 0, without a betLevelChanged.
    static double betLevel();
    // Stores the index and dispatches betLevelChanged with it, also when it is unchanged.
    static void setBetLevel(double index);

    // The current wager: betLevels()[betLevel()]; NaN while the table is empty.
    static double getBetLevelAmount();
    // The first index whose amount equals `amount`; -1 when there is none.
    static double getBetLevelIndex(double amount);
    // The largest amount of the table; 0 for an empty table.
    static double getMaxBetLevelAmount();

    // The index saved while a game that takes some bet amounts away is shown; -1 when none.
    inline static double lastBetLevel = -1;
    inline static bool isFreeSpinBetLevel = false;

    // Tests only: empty table, index 1, nothing saved.
    static void resetForTests();

private:
    inline static std::vector<double> levels_;
    inline static double index_ = DEFAULT_BET_LEVEL;
    inline static double maxAmount_ = 0;
};

}  // namespace velloran
