#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "level/LevelData.h"
#include "platform/core/Connection.h"
#include "platform/json/Json.h"

namespace velloran {

// Turns wagers into levels: keeps the XP, works the level out against the server's thresholds,
// announces level-ups (and reports each to the server with "updateLevel"), keeps the level-up
// bonuses waiting to be collected and collects them, publishes the progress towards the next
// level, and keeps the two promotion values of the published player that follow the level.
//
// One instance for the run (getInstance()); it listens on the bus to updateXP, levelUp,
// collectLevelUpBonus and syncNextLevelBonus.
class LevelController {
public:
    // Fails with "Singleton can only be accessed through LevelController.getInstance()" when the
    // instance exists already.
    LevelController();
    ~LevelController();
    LevelController(const LevelController&) = delete;
    LevelController& operator=(const LevelController&) = delete;

    static LevelController& getInstance();
    // Tests only.
    static void resetInstance();

    // XP 0, level 1; the next calculation is the first and announces nothing.
    void reset();
    void addXP(double xp);
    int32_t geCurrentLevel() const { return currentLevel_; }
    double xp() const { return xp_; }
    // Share of the way from the current threshold to the next, 0..1; none before a calculation.
    std::optional<double> progress() const { return progress_; }
    const std::optional<LevelData>& lastResult() const { return lastResult_; }

    // The pending level-up bonuses as the server sent them; writing only stores the list.
    const pf::json::Value& levelUpBonus() const { return levelUpBonus_; }
    void levelUpBonus(pf::json::Value list) { levelUpBonus_ = std::move(list); }

    // The level for `totalXp` when the current level is `currentLevel`, against the given table.
    // Levels above `currentLevel` add their bonus (reaching level n pays bonusAmounts[n - 1]).
    static LevelData calculate(double totalXp, int32_t currentLevel, const std::vector<double>& xpLevels,
                               const std::vector<double>& bonusAmounts);
    // (xp - threshold) / (next - threshold), clamped to 0..1: 1 past the last threshold.
    static double progressOf(double totalXp, const LevelData& data);

private:
    void reportLevel();
    void collect();
    void publishProgress();

    double xp_ = 0;
    int32_t currentLevel_ = 1;
    bool firstDetermination_ = true;
    std::optional<LevelData> lastResult_;
    std::optional<double> progress_;
    pf::json::Value levelUpBonus_ = pf::json::Value::array();
    pf::core::ConnectionSet connections_;

    inline static std::unique_ptr<LevelController> instance_;
};

}  // namespace velloran
