#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/Json.h"

namespace velloran {

// One tournament of a bet track as the server reports it in the state block: its times, prize
// pool, score formula, leaderboard and, once finished, its winners. Built from one record of the
// block; read-only except isFinished, which the engine also sets when its own countdown ends.
// Held by shared pointer: the engine keeps the latest record per track and the views read it.
class TournamentResult {
public:
    struct Entry {
        std::string playerId;
        double score = 0;
    };
    struct Winner {
        std::string playerId;
        double price = 0;
    };

    // Missing or ill-typed members read as the empty text, 0, false or empty lists; a colour
    // reads as the hexadecimal number after its first character (0 when unreadable).
    static std::shared_ptr<TournamentResult> fromJson(const pf::json::Value& record);

    std::string id;
    std::string track;
    std::string name;
    uint32_t color = 0;
    double endTime = 0;    // ms since the epoch, server clock
    double timestamp = 0;  // same unit and clock; only compared with other records'
    bool isFinished = false;
    double cooldown = 0;  // minutes from the end to the track's next tournament
    double pricePool = 0;
    std::vector<double> priceDistribution;
    double priceDistributionSum = 0;
    double betWinRatio = 0;
    std::optional<std::pair<double, double>> betLimits;  // lowest and highest bet, both included
    std::string scoreFormula;
    std::vector<Entry> list;  // place = index + 1
    std::vector<Winner> winners;

    bool isWinner(const std::string& playerId) const;
    // Whether a bet of that many coins belongs to this record's track.
    bool fitsBet(double amount) const;
    // The coins expected at that place while the tournament runs: ceil(pool x weight / sum) for
    // the places the weights reach, 0 beyond them.
    double expectedPrice(double place) const;
    // The end of the cool-down, server clock.
    double cooldownEnd() const { return endTime + cooldown * 60000; }
};

// Reads a "#rrggbb" colour: the text after the first character as a hexadecimal number, 0 when it
// is missing or unreadable.
uint32_t readTournamentColor(const pf::json::Value& value);

}  // namespace velloran
