#pragma once

#include <cstdint>

namespace velloran {

// The result of one level calculation: the level, the summed bonus of the levels newly reached,
// and the XP thresholds of the level and of the next one (NaN where the table has none).
class LevelData {
public:
    LevelData(int32_t level, double bonus, double xpRequired, double nextXpRequired);

    int32_t getLevel() const { return level_; }
    double getBonus() const { return bonus_; }
    double getXpRequired() const { return xpRequired_; }
    double getNextXpRequired() const { return nextXpRequired_; }

private:
    int32_t level_;
    double bonus_;
    double xpRequired_;
    double nextXpRequired_;
};

}  // namespace velloran
