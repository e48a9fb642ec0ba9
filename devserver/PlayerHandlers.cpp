/*
 * Registers the HTTP handlers for the game config, player login and keep-alive, plus the control
 * routes that read or change what those handlers answer. Counters, the last queries, the config
 * overlay and the state block live in one GameServerState that the lambdas share, and its fields
 * are touched here under state->mutex. Player rows live in the database instead, reached through
 * PlayerStore, ensureRecord and direct SQL. addStateHandlers is the entry point: it makes the
 * state, fills in its defaults and hands the same pointer to each handler group.
 */
#include <memory>

#include "devserver/AccountHandlers.h"
#include "devserver/ControlInput.h"
#include "devserver/GameServerState.h"
#include "devserver/PlayerStore.h"
#include "devserver/Server.h"
#include "devserver/SessionCalls.h"
#include "devserver/StateHandlers.h"
#include "platform/json/Json.h"

namespace velloran::devserver {

namespace {

nlohmann::json body(const httplib::Request& request) {
    auto parsed = pf::json::parseOrDiscarded(request.body);
    // Malformed JSON, an array or a bare value becomes an empty object, so handlers can call
    // contains() without checking the type first.
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

nlohmann::json queryOf(const httplib::Request& request) {
    nlohmann::json query = nlohmann::json::object();
    for (const auto& [name, value] : request.params) {
        // A name repeated in the query leaves a single entry, because later pairs overwrite
        // earlier ones.
        query[name] = value;
    }
    return query;
}

std::string param(const httplib::Request& request, const char* name) {
    // A parameter that is absent and one that is present but empty look the same to the caller.
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// The record as /getPlayer sends it.
nlohmann::json recordReply(const nlohmann::json& row, const PlayerSession& session) {
    // Read once, so that lastActivity and dailyBonusAvailable in one reply refer to the same
    // instant.
    const int64_t now = serverNowMs();
    const int64_t nextPick = row["next_pick_ms"].get<int64_t>();
    // newPlayer holds only while the stored count is exactly 1, so the caller must count the
    // current login before building the reply. timeToNextFreeSpin carries the stored time itself,
    // not a remaining span: with next_pick_ms 5000 and a clock of 5000 the bonus is already
    // available, at 4999 it is not. The session number has at most twelve digits, so the cast to
    // double is exact.
    return {
        {"result", "OK"},
        {"id", session.playerId},
        {"name", row["name"]},
        {"firstName", row["name"]},
        {"balance", row["balance"]},
        {"xp", row["xp"]},
        {"level", row["level"]},
        {"sessionID", maskedText(static_cast<double>(session.sessionNumber))},
        {"numberOfSessions", row["sessions"]},
        {"newPlayer", row["sessions"].get<int64_t>() == 1},
        {"group", "A"},
        {"userCategory", 0},
        {"lastActivity", now},
        {"timeSinceLastBonus", row["last_bonus_ms"]},
        {"timeToNextFreeSpin", nextPick},
        {"dailyBonusAvailable", nextPick <= now},
        {"nextNumberOfPicks", row.contains("pick_count") ? row["pick_count"] : nlohmann::json(3)},
        {"hasRated", !row["rating"].is_null()},
        {"backAfterWinningSession", false},
        {"created", row["created_ms"]},
        {"createdDate", row["created_ms"]},
    };
}

}  // namespace

// The lambdas hold the state by shared_ptr, which keeps it alive as long as they are registered.
// They hold the server by reference, which works because the server itself owns them.
void addConfigAndPlayerHandlers(Server& server, const std::shared_ptr<GameServerState>& state) {
    server.addHandler(Method::Get, "/gameConfig",
                      [&server, state](const httplib::Request& request, httplib::Response& response) {
                          nlohmann::json answer = state->config(server);
                          // Set after the config is built, so the current clock replaces any
                          // serverTime the config already holds.
                          answer["serverTime"] = serverNowMs();
                          sendJson(response, withStateBlock(std::move(answer), *state, server.database(),
                                                            param(request, "playerId")));
                      });

    server.addHandler(
        Method::Get, "/getPlayer",
        [&server, state](const httplib::Request& request, httplib::Response& response) {
            {
                // Counted before the id is checked, so a call refused with 400 also raises
                // playerCalls and becomes lastPlayerQuery.
                std::lock_guard lock(state->mutex);
                ++state->playerCalls;
                state->lastPlayerQuery = queryOf(request);
            }
            std::string externalId = param(request, "extId");
            if (externalId.empty()) {
                // The fallback value is still used as an external id: login looks it up in
                // players.external_id, not in players.id.
                externalId = param(request, "playerId");
            }
            if (externalId.empty()) {
                sendJson(response, {{"result", "ERROR"}, {"error", "extId is required"}}, 400);
                return;
            }
            Database& database = server.database();
            // Besides finding or making the player, this issues a new session number, so each
            // successful login makes the player's previous session stale.
            auto session = PlayerStore(database).login(externalId);
            if (!session) {
                sendJson(response, {{"result", "ERROR"}, {"error", session.error()}}, 500);
                return;
            }
            auto record = ensureRecord(*state, database, session->playerId);
            if (record) {
                // The increment is done in SQL rather than on the value just read, so two logins
                // at the same time are both counted.
                if (auto counted =
                        database.exec("UPDATE player_records SET sessions = sessions + 1 WHERE player_id = ?",
                                      {session->playerId});
                    !counted) {
                    // The error is moved into record so that the one check below answers for a
                    // failed read, a failed update and a failed second read.
                    record = pf::core::Result<nlohmann::json>::failure(counted.error());
                } else {
                    // Fetched again because the first copy predates the update; newPlayer and
                    // numberOfSessions need the raised count.
                    record = ensureRecord(*state, database, session->playerId);
                }
            }
            if (!record) {
                sendJson(response, {{"result", "ERROR"}, {"error", record.error()}}, 500);
                return;
            }
            nlohmann::json reply = recordReply(record.value(), session.value());
            addMergedAccount(database, externalId, reply);
            {
                std::lock_guard lock(state->mutex);
                // Replaces the 0 that recordReply puts there, as that function has no access to
                // the shared state.
                reply["userCategory"] = state->userCategory;
            }
            sendJson(response, withStateBlock(std::move(reply), *state, database, session->playerId));
        });

    server.addHandler(Method::Get, "/keepAlive",
                      [&server, state](const httplib::Request& request, httplib::Response& response) {
                          {
                              std::lock_guard lock(state->mutex);
                              ++state->keepAliveCalls;
                              state->lastKeepAliveQuery = queryOf(request);
                          }
                          // The handler does not insist on a playerId; a missing one is passed on
                          // as an empty string.
                          sendJson(response, withStateBlock({{"result", "OK"}}, *state, server.database(),
                                                            param(request, "playerId")));
                      });

    // Server::reset calls this while other requests may be running, hence the lock around the
    // defaults.
    server.addResetHook([state] {
        std::lock_guard lock(state->mutex);
        state->restoreDefaults();
    });

    server.addHandler(Method::Post, "/_control/gameConfig",
                      [&server, state](const httplib::Request& request, httplib::Response& response) {
                          const nlohmann::json overlay = body(request);
                          {
                              std::lock_guard lock(state->mutex);
                              changeOverlay(state->configOverlay, overlay);
                          }
                          // Answers with the config as it now stands, not with the overlay that
                          // was posted.
                          sendJson(response, {{"config", state->config(server)}});
                      });

    server.addHandler(
        Method::Post, "/_control/stateBlock",
        [state](const httplib::Request& request, httplib::Response& response) {
            const nlohmann::json script = body(request);
            // The key must be present: {"block": null} is accepted, while {} gets a 400, and so
            // does an unreadable body, since body() turns it into {}.
            if (!script.contains("block") || !(script["block"].is_object() || script["block"].is_null())) {
                sendJson(response, {{"error", "{\"block\": object or null} expected"}}, 400);
                return;
            }
            std::lock_guard lock(state->mutex);
            state->stateBlock = script["block"];
            // Sent while the lock is still held, so the reply shows the block this request stored
            // and not one from a parallel request.
            sendJson(response, {{"block", state->stateBlock}});
        });

    server.addHandler(
        Method::Get, "/_control/player",
        [&server, state](const httplib::Request& request, httplib::Response& response) {
            const std::string playerId = param(request, "playerId");
            Database& database = server.database();
            auto rows = database.query("SELECT * FROM player_records WHERE player_id = ?", {playerId});
            // A failed query and a player without a record give the same 404.
            if (!rows || rows->empty()) {
                sendJson(response, {{"error", "no record of " + playerId}}, 404);
                return;
            }
            nlohmann::json answer = rows->front();
            auto applied =
                database.query("SELECT COUNT(*) AS n FROM applied_reports WHERE player_id = ?", {playerId});
            // A count that cannot be read is reported as 0 instead of failing the request.
            answer["appliedReports"] =
                applied && !applied->empty() ? applied->front()["n"] : nlohmann::json(0);
            // A subset of the count above: with five applied reports, three of them on these two
            // paths, the answer holds appliedReports 5 and appliedSpinReports 3.
            auto spins = database.query(
                "SELECT COUNT(*) AS n FROM applied_reports WHERE player_id = ? AND path IN "
                "('v2/crossUpdate', 'v2/freeSpin')",
                {playerId});
            answer["appliedSpinReports"] = spins && !spins->empty() ? spins->front()["n"] : nlohmann::json(0);
            std::lock_guard lock(state->mutex);
            // Taken from the shared state as it is, not narrowed to the player asked about.
            answer["duplicateReports"] = state->duplicateReports;
            sendJson(response, answer);
        });

    server.addHandler(
        Method::Post, "/_control/player",
        [&server, state](const httplib::Request& request, httplib::Response& response) {
            const nlohmann::json change = body(request);
            // All types are checked before anything is changed, so a body with one wrong type has
            // no effect at all. A new editable column needs an entry both here and in the columns
            // table below.
            if (auto wrong = wrongType(change, {{"startingBalance", Expected::WholeNumber},
                                                {"playerId", Expected::Text},
                                                {"balance", Expected::WholeNumber},
                                                {"xp", Expected::WholeNumber},
                                                {"level", Expected::WholeNumber},
                                                {"name", Expected::Text},
                                                {"lastBonusMs", Expected::WholeNumber},
                                                {"nextPickMs", Expected::WholeNumber},
                                                {"pickCount", Expected::WholeNumber},
                                                {"sessions", Expected::WholeNumber}})) {
                sendJson(response, {{"error", *wrong}}, 400);
                return;
            }
            // Needs no playerId: a body with only startingBalance stores it and is answered with
            // an empty object.
            if (change.contains("startingBalance")) {
                std::lock_guard lock(state->mutex);
                state->startingBalance = change["startingBalance"].get<int64_t>();
            }
            if (!change.contains("playerId")) {
                sendJson(response, nlohmann::json::object());
                return;
            }
            const std::string playerId = change.value("playerId", "");
            Database& database = server.database();
            if (!PlayerStore(database).find(playerId)) {
                sendJson(response, {{"error", "no player " + playerId}}, 404);
                return;
            }
            // An UPDATE that matches no row still succeeds, so the record has to exist before the
            // columns are set.
            if (auto record = ensureRecord(*state, database, playerId); !record) {
                sendJson(response, {{"error", record.error()}}, 500);
                return;
            }
            // Maps the keys of the request to column names. The names are joined into the SQL
            // text, since a column cannot be a bound parameter, so they must come from this fixed
            // table and not from the request.
            const std::pair<const char*, const char*> columns[] = {{"balance", "balance"},
                                                                   {"xp", "xp"},
                                                                   {"level", "level"},
                                                                   {"name", "name"},
                                                                   {"lastBonusMs", "last_bonus_ms"},
                                                                   {"nextPickMs", "next_pick_ms"},
                                                                   {"pickCount", "pick_count"},
                                                                   {"sessions", "sessions"}};
            for (const auto& [key, column] : columns) {
                if (change.contains(key)) {
                    // One statement for each key present, in table order: {"lastBonusMs": 0} runs
                    // SET last_bonus_ms = ? with 0 bound. The first failure ends the request.
                    if (auto set = database.exec(
                            std::string("UPDATE player_records SET ") + column + " = ? WHERE player_id = ?",
                            {change[key], playerId});
                        !set) {
                        sendJson(response, {{"error", set.error()}}, 400);
                        return;
                    }
                }
            }
            // Read back so that the reply shows the row as stored; if the read fails the reply is
            // an empty object.
            auto rows = database.query("SELECT * FROM player_records WHERE player_id = ?", {playerId});
            sendJson(response, rows && !rows->empty() ? rows->front() : nlohmann::json::object());
        });

    // The server's clock: {"advanceMs": n} moves it on by n ms, {"offsetMs": n} sets how far it
    // is from the wall clock; a reset puts it back.
    server.addHandler(
        Method::Post, "/_control/clock", [](const httplib::Request& request, httplib::Response& response) {
            const nlohmann::json change = body(request);
            if (auto wrong = wrongType(
                    change, {{"advanceMs", Expected::WholeNumber}, {"offsetMs", Expected::WholeNumber}})) {
                sendJson(response, {{"error", *wrong}}, 400);
                return;
            }
            // The offset is set before the advance is added, so both can be sent together:
            // {"offsetMs": 1000, "advanceMs": 500} ends at 1500, whatever the offset was before.
            if (change.contains("offsetMs")) {
                setServerClockOffsetMs(change["offsetMs"].get<int64_t>());
            }
            if (change.contains("advanceMs")) {
                setServerClockOffsetMs(serverClockOffsetMs() + change["advanceMs"].get<int64_t>());
            }
            sendJson(response, {{"offsetMs", serverClockOffsetMs()}, {"nowMs", serverNowMs()}});
        });

    server.addHandler(
        Method::Get, "/_control/keepAlive", [state](const httplib::Request&, httplib::Response& response) {
            // The keep-alive handler writes the count and the query under this same lock, so the
            // two always belong to the same call.
            std::lock_guard lock(state->mutex);
            sendJson(response, {{"calls", state->keepAliveCalls}, {"lastQuery", state->lastKeepAliveQuery}});
        });

    server.addHandler(
        Method::Get, "/_control/playerCalls", [state](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(state->mutex);
            sendJson(response, {{"calls", state->playerCalls}, {"lastQuery", state->lastPlayerQuery}});
        });
}

void addStateHandlers(Server& server) {
    auto state = std::make_shared<GameServerState>();
    state->tournamentsAtStart = server.options().tournaments;
    // No lock is needed yet, as no handler has the state. The reset hook calls the same function,
    // so a start and a reset share one set of defaults.
    state->restoreDefaults();
    addConfigAndPlayerHandlers(server, state);
    addAccountHandlers(server, state);
    addBalanceHandlers(server, state);
    addEventHandlers(server, state);
    addGiftHandlers(server, state);
    addTournamentHandlers(server, state);
    addPaymentHandlers(server, state);
}

}  // namespace velloran::devserver
