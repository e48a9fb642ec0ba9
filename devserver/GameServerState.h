#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/Database.h"
#include "devserver/Tournaments.h"
#include "platform/core/Result.h"

namespace velloran::devserver {

class Server;

// What the handlers of the configuration, the player record and the balance-changing calls share:
// the scripted parts of /gameConfig and of the state block, and a few counters for the tests.
// Balances and everything a player owns live in the database (player_records and the tables
// beside it); this holds only what a server reset brings back to its defaults.
struct GameServerState {
    std::mutex mutex;
    nlohmann::json configOverlay = nlohmann::json::object();
    nlohmann::json stateBlock;  // null: replies carry no "v2"
    int64_t startingBalance = 0;
    int64_t keepAliveCalls = 0;
    nlohmann::json lastKeepAliveQuery;
    int64_t playerCalls = 0;  // /getPlayer asks
    nlohmann::json lastPlayerQuery;
    int64_t duplicateReports = 0;
    // The player segment every record carries (a number, or anything a test scripts).
    nlohmann::json userCategory = 0;
    // The three tracks' tournaments (a lock of their own), switched on at the start and after a
    // reset when tournamentsAtStart says so.
    Tournaments tournaments{0};
    bool tournamentsAtStart = false;

    GameServerState() { restoreDefaults(); }
    void restoreDefaults();

    // The /gameConfig answer without serverTime and v2: the defaults with the overlay laid over
    // them (a null member of the overlay removes the default's).
    nlohmann::json config(const Server& server);
    nlohmann::json scriptedStateBlock();

    static constexpr int64_t DEFAULT_STARTING_BALANCE = 50000;
    // The default state block gives the sample jackpot game this factor (jackpot per coin of bet).
    static constexpr const char* SAMPLE_JACKPOT_GAME = "dragon_vault";
    static constexpr const char* SAMPLE_JACKPOT_FACTOR = "250.5";
    static constexpr int64_t HOURLY_BONUS_INTERVAL_MS = 3600000;
    static constexpr int64_t DAILY_PICK_INTERVAL_MS = 86400000;
};

// The server's wall clock, ms since the epoch, moved by the scripted offset (POST /_control/clock).
int64_t serverNowMs();
int64_t serverClockOffsetMs();
void setServerClockOffsetMs(int64_t offsetMs);
// The hourly bonus owed after `elapsedMs` since the last one: 400 for the first full hour, then
// 200, 100 and 100 more, 800 from four hours on; 0 before the first hour or for a time ahead.
int64_t hourlyBonusFor(int64_t elapsedMs);

// The state block a reply to this player carries: the scripted block with the tournaments (while
// they are on and the script sets neither "tournamentsEnabled" nor "tournamentResults") and the
// player's pending level-up bonuses and unclaimed gifts; null when the script says replies carry
// none.
nlohmann::json stateBlockFor(GameServerState& state, Database& database, const std::string& playerId);
// Adds "v2" to a reply when there is a block.
nlohmann::json withStateBlock(nlohmann::json reply, GameServerState& state, Database& database,
                              const std::string& playerId);

// The player record's row (player_records joined with nothing), made with the starting balance
// when the player has none yet. Holds the database's lock only for its own statements.
pf::core::Result<nlohmann::json> ensureRecord(GameServerState& state, Database& database,
                                              const std::string& playerId);

// The value of a masked-number text; none when it is not one or it is out of range.
std::optional<double> maskedValue(const nlohmann::json& field);

// The XP thresholds and level bonuses of the configuration.
std::vector<double> numberList(const nlohmann::json& config, const char* key);

}  // namespace velloran::devserver
