#pragma once

#include <vector>

namespace velloran {

// The bet table in coins and the index of the current bet: the one table that the BET field, the
// bet list and every slot machine read, so that the wager charged is always the amount shown.
// Class-level state.
//
// The table is the configured one less the amounts that the game on screen has taken out. Taking
// amounts out and giving them back are the table's own edits (not its viewers'), so they hold
// whether or not a bottom bar exists yet, and giving back restores the configured order exactly.
class BetLevelConfig {
public:
    static constexpr double DEFAULT_BET_LEVEL = 1;

    // The amounts on offer: the configured table less the amounts taken out.
    static const std::vector<double>& betLevels();
    // Replaces the configured table (in the order of the server configuration); amounts taken out
    // stay out of it. Works out the largest bet.
    static void setBetLevels(std::vector<double> levels);

    // Takes those amounts out of the table (a game that disables them is shown). Amounts the table
    // does not hold, or holds no more, are skipped. The current bet stays on its amount while it
    // remains on offer; otherwise the index stays and names the next amount. Answers the amounts
    // taken, for putBackBetLevels.
    static std::vector<double> takeOutBetLevels(const std::vector<double>& amounts);
    // Gives back amounts that takeOutBetLevels took: the table is again the configured one in its
    // own order, and the current bet stays on its amount.
    static void putBackBetLevels(const std::vector<double>& amounts);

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

    // Tests only: empty table, nothing taken out, index 1, nothing saved.
    static void resetForTests();

private:
    static void offer();
    // Puts the index on that amount when the table holds it.
    static void keepBetOn(double amount);

    inline static std::vector<double> configured_;
    inline static std::vector<double> takenOut_;
    inline static std::vector<double> levels_;
    inline static double index_ = DEFAULT_BET_LEVEL;
    inline static double maxAmount_ = 0;
};

}  // namespace velloran
