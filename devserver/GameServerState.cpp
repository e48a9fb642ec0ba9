/*
 * Builds what the game calls share: the configuration answer, the state block put into replies,
 * and the player's record. Configuration starts from defaults made afresh for each call and takes
 * the scripted overlay; the state block starts from a copy of the scripted one and takes the
 * player's pending rewards from the database. The scripted parts are read under the state's mutex,
 * which is released before any database statement here. The clock offset is one atomic for the
 * whole process, outside that mutex.
 */
#include "devserver/GameServerState.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "common/ProtectedNumber.h"
#include "devserver/ControlInput.h"
#include "devserver/Server.h"
#include "devserver/SessionCalls.h"

namespace velloran::devserver {

namespace {

// The coin packages of the store: the eight packages and the four daily offers, with their coins.
nlohmann::json defaultProducts() {
    const std::pair<const char*, int64_t> packages[] = {
        {"coinpackage1a", 10000},  {"coinpackage2a", 30000},   {"coinpackage3a", 70000},
        {"coinpackage4a", 120000}, {"coinpackage5a", 200000},  {"coinpackage6a", 550000},
        {"coinpackage7a", 900000}, {"coinpackage8a", 1300000}, {"coinoffer1a", 40000},
        {"coinoffer2a", 80000},    {"coinoffer3a", 180000},    {"coinoffer4a", 400000},
    };
    nlohmann::json products = nlohmann::json::array();
    for (const auto& [name, coins] : packages) {
        products.push_back(
            {{"productId", std::string("com.velloran.velloranmobile.") + name}, {"value", coins}});
    }
    return products;
}

// Runs again for each configuration answer, so a game folder added to the content tree shows up
// without a restart.
nlohmann::json defaultConfig(const Server& server) {
    // The built-in titles; the first is the start game of a fresh install.
    nlohmann::json games = {"osmultistep", "noble_hues", "grey_jasper",    "violet_garnets",
                            "osbigsix",    "ember_rush", "os_velloran_2x", "prism"};
    // Downloadable games: every games/<id>/<version>/ folder of the content tree that holds a game
    // definition, in name order. A version fits every client build, so the app of this tree can
    // play whatever the content generator made.
    const std::filesystem::path root = server.options().contentDir / "games";
    // Passing an error code makes opening a folder or testing a path report failure as an empty
    // range or false instead of throwing. The code itself is not read.
    std::error_code error;
    auto sortedFolders = [&error](const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> folders;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_directory()) {
                folders.push_back(entry.path());
            }
        }
        // The directory iterator gives entries in no set order; sorting keeps the answer the same
        // from call to call.
        std::sort(folders.begin(), folders.end());
        return folders;
    };
    // With an empty contentDir, root would be the relative path "games" and the scan would look in
    // the working directory.
    if (!server.options().contentDir.empty() && std::filesystem::is_directory(root, error)) {
        for (const auto& game : sortedFolders(root)) {
            nlohmann::json versions = nlohmann::json::array();
            for (const auto& version : sortedFolders(game)) {
                if (std::filesystem::is_regular_file(version / "config.bin", error) ||
                    std::filesystem::is_regular_file(version / "config.json", error)) {
                    versions.push_back({{"gameVersion", version.filename().string()},
                                        {"minClientVersion", "0.0.0"},
                                        {"maxClientVersion", ""}});
                }
            }
            // A game folder without a single usable version is left out. Built-in titles are plain
            // strings in this list, downloadable ones objects.
            if (!versions.empty()) {
                games.push_back(
                    {{"name", game.filename().string()}, {"type", "downloadable"}, {"versions", versions}});
            }
        }
    }
    return {
        {"result", "OK"},
        {"betLevels", {100, 200, 500, 1000, 2000, 5000, 10000}},
        {"products", defaultProducts()},
        {"promotions", nlohmann::json::array({{{"type", "coin"}, {"level", 1}, {"value", 1}},
                                              {{"type", "coin"}, {"level", 20}, {"value", 1.5}},
                                              {{"type", "pick"}, {"level", 1}, {"value", 5}},
                                              {{"type", "pick"}, {"level", 10}, {"value", 8}}})},
        {"hot", nlohmann::json::array()},
        {"new", nlohmann::json::array()},
        {"back", nlohmann::json::array()},
        {"xpLevels", {0, 1000, 3000, 6000, 10000, 15000, 21000, 28000, 36000, 45000}},
        {"bonusAmounts", {0, 2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000}},
        {"features", nlohmann::json::array()},
        {"contentUrlV2", "http://127.0.0.1:" + std::to_string(server.port()) + "/content"},
        {"_games", games},
    };
}

}  // namespace

// Does not take the mutex itself. The constructor calls it while tournamentsAtStart is still
// false, so setting that flag later has no effect until the next call. The flag itself is not
// reset here.
void GameServerState::restoreDefaults() {
    configOverlay = nlohmann::json::object();
    // The inner braces make an object, {"dragon_vault": "250.5"}, with the factor as text.
    stateBlock = {{"keepAliveEnabled", true}, {"jackpotsV2", {{SAMPLE_JACKPOT_GAME, SAMPLE_JACKPOT_FACTOR}}}};
    startingBalance = DEFAULT_STARTING_BALANCE;
    keepAliveCalls = 0;
    lastKeepAliveQuery = nullptr;
    playerCalls = 0;
    lastPlayerQuery = nullptr;
    duplicateReports = 0;
    userCategory = 0;
    // Has to come before the tournaments are restored: they are given serverNowMs(), which would
    // otherwise still carry the old offset. The offset belongs to the process, so constructing a
    // state clears it too.
    setServerClockOffsetMs(0);
    tournaments.restoreDefaults(serverNowMs());
    tournaments.setEnabled(tournamentsAtStart);
}

// The defaults, with their folder scan, are made before the lock is taken, so other handlers do
// not wait on the disk.
nlohmann::json GameServerState::config(const Server& server) {
    nlohmann::json answer = defaultConfig(server);
    std::lock_guard lock(mutex);
    return withOverlay(std::move(answer), configOverlay);
}

// Returns a copy, so stateBlockFor can add a player's data without changing the script.
nlohmann::json GameServerState::scriptedStateBlock() {
    std::lock_guard lock(mutex);
    return stateBlock;
}

namespace {

// Atomic because serverNowMs() is called from handler threads without the state's mutex.
std::atomic<int64_t> clockOffsetMs{0};

}  // namespace

int64_t serverNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           clockOffsetMs.load();
}

int64_t serverClockOffsetMs() {
    return clockOffsetMs.load();
}

// Replaces the offset instead of adding to it: 3600000 set twice still means one hour ahead.
void setServerClockOffsetMs(int64_t offsetMs) {
    clockOffsetMs.store(offsetMs);
}

// Adds one step per full hour. 9000000 ms is 2.5 hours, so hours is 2 and the bonus 400 + 200 =
// 600. The cap of 4 must match the length of steps, as it keeps the index inside the array.
int64_t hourlyBonusFor(int64_t elapsedMs) {
    static constexpr int64_t steps[] = {400, 200, 100, 100};
    if (elapsedMs < 0) return 0;
    const int64_t hours = std::min<int64_t>(4, elapsedMs / GameServerState::HOURLY_BONUS_INTERVAL_MS);
    int64_t amount = 0;
    for (int64_t i = 0; i < hours; ++i) amount += steps[i];
    return amount;
}

nlohmann::json stateBlockFor(GameServerState& state, Database& database, const std::string& playerId) {
    nlohmann::json block = state.scriptedStateBlock();
    // Null here tells withStateBlock to leave "v2" out; any other scripted value that is not an
    // object does the same.
    if (!block.is_object()) {
        return nullptr;
    }
    // Scripting either key turns off both defaults, so a test never gets its own value mixed with
    // live results.
    if (state.tournaments.enabled() && !block.contains("tournamentsEnabled") &&
        !block.contains("tournamentResults")) {
        block["tournamentsEnabled"] = true;
        block["tournamentResults"] = state.tournaments.results(database, serverNowMs());
    }
    // Without a player the block holds just the parts common to everyone.
    if (playerId.empty()) {
        return block;
    }
    // Pending rows replace a scripted "levelUpBonus"; with no rows or a failed query the scripted
    // value stays. The gifts below treat "rewards" the same way.
    if (auto bonuses = database.query(
            "SELECT level, amount FROM level_bonuses WHERE player_id = ? AND collected = 0 ORDER BY level",
            {playerId});
        bonuses && !bonuses->empty()) {
        block["levelUpBonus"] = *bonuses;
    }
    if (auto gifts = database.query("SELECT id, type, value, game, message FROM gifts "
                                    "WHERE player_id = ? AND status = 'SUCCESS' ORDER BY rowid",
                                    {playerId});
        gifts && !gifts->empty()) {
        nlohmann::json rewards = nlohmann::json::array();
        for (nlohmann::json gift : *gifts) {
            gift["status"] = "SUCCESS";
            // The column holds one game or NULL, the reply a list: "prism" becomes ["prism"], NULL
            // becomes [].
            gift["game"] =
                gift["game"].is_string() ? nlohmann::json::array({gift["game"]}) : nlohmann::json::array();
            rewards.push_back(std::move(gift));
        }
        block["rewards"] = std::move(rewards);
    }
    return block;
}

nlohmann::json withStateBlock(nlohmann::json reply, GameServerState& state, Database& database,
                              const std::string& playerId) {
    nlohmann::json block = stateBlockFor(state, database, playerId);
    if (!block.is_null()) {
        reply["v2"] = std::move(block);
    }
    return reply;
}

pf::core::Result<nlohmann::json> ensureRecord(GameServerState& state, Database& database,
                                              const std::string& playerId) {
    // Copied in a scope of its own so that the mutex is free again before the database is used.
    int64_t balance = 0;
    {
        std::lock_guard lock(state.mutex);
        balance = state.startingBalance;
    }
    // An existing player_id makes the insert do nothing, so a record with 70000 coins keeps them,
    // and two threads meeting a new player leave one row. Columns not named here take their schema
    // defaults, such as level 1.
    if (auto made = database.exec(
            "INSERT OR IGNORE INTO player_records (player_id, balance, created_ms) VALUES (?, ?, ?)",
            {playerId, balance, serverNowMs()});
        !made) {
        return pf::core::Result<nlohmann::json>::failure(made.error());
    }
    auto rows = database.query("SELECT * FROM player_records WHERE player_id = ?", {playerId});
    if (!rows) {
        return pf::core::Result<nlohmann::json>::failure(rows.error());
    }
    if (rows->empty()) {
        return pf::core::Result<nlohmann::json>::failure("no record of " + playerId);
    }
    return rows->front();
}

std::optional<double> maskedValue(const nlohmann::json& field) {
    if (!field.is_string() || !ProtectedNumber::looksLikeTextForm(field.get<std::string>())) {
        return std::nullopt;
    }
    // The text form can be right while the number is out of range, which the constructor or
    // getValue reports by throwing. Other exception types pass through to the caller.
    try {
        return ProtectedNumber(field.get<std::string>()).getValue();
    } catch (const std::range_error&) {
        return std::nullopt;
    }
}

std::vector<double> numberList(const nlohmann::json& config, const char* key) {
    std::vector<double> list;
    // The contains test has to come first: operator[] on a const object must not be given a
    // missing key. Entries that are not numbers are dropped and later ones move up, so [0, "x",
    // 3000] gives {0, 3000}.
    if (config.contains(key) && config[key].is_array()) {
        for (const auto& entry : config[key]) {
            if (entry.is_number()) {
                list.push_back(entry.get<double>());
            }
        }
    }
    return list;
}

}  // namespace velloran::devserver
