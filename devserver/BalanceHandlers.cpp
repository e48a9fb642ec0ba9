#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ProtectedNumber.h"
#include "devserver/ControlInput.h"
#include "devserver/GameServerState.h"
#include "devserver/PlayerStore.h"
#include "devserver/Server.h"
#include "devserver/SessionCalls.h"
#include "devserver/StateHandlers.h"
#include "platform/json/Json.h"

namespace velloran::devserver {

namespace {

using Json = nlohmann::json;

// What a refused call is answered: not "OK", with the reason and the balance as it stands, so
// that a client that reads the balance from the answer keeps the right one.
Json refused(const std::string& reason, int64_t balance) {
    return {{"result", "ERROR"},
            {"error", reason},
            {"xfeed", maskedText(static_cast<double>(balance))},
            {"xbal", maskedText(static_cast<double>(balance))}};
}

std::string textField(const Json& object, const char* key) {
    return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : std::string();
}

// A check value masks the amount plus the session number.
bool checks(const Json& check, double amount, int64_t sessionNumber) {
    const std::optional<double> value = maskedValue(check);
    return value && *value - static_cast<double>(sessionNumber) == amount;
}

int64_t balanceOf(Database& database, const std::string& playerId) {
    auto rows = database.query("SELECT balance FROM player_records WHERE player_id = ?", {playerId});
    return rows && !rows->empty() ? rows->front()["balance"].get<int64_t>() : 0;
}

// Refused, with nothing changed, when the balance would leave the range that a masked number
// carries: the answer could not carry it, and a caller's transaction is then rolled back instead of
// committing a change it cannot report.
pf::core::Status addToBalance(Database& database, const std::string& playerId, int64_t amount) {
    const int64_t balance = balanceOf(database, playerId);
    if (amount > ProtectedNumber::MAX_VALUE - balance || amount < ProtectedNumber::MIN_VALUE - balance) {
        return pf::core::Status::failure("the balance would pass " +
                                         std::to_string(ProtectedNumber::MAX_VALUE));
    }
    return database.exec("UPDATE player_records SET balance = balance + ? WHERE player_id = ?",
                         {amount, playerId});
}

// One spin report of a batch, read and checked.
struct Report {
    std::string key;  // the masked texts of the report: fixed when it was made, so a retry repeats them
    int64_t wager = 0;
    int64_t win = 0;
    std::string game;
    int64_t gseq = 0;
    std::string rewardId;
};

std::optional<Report> readReport(const Json& fields, bool paid, int64_t sessionNumber, std::string& reason) {
    if (!fields.is_object()) {
        reason = "a report is not an object";
        return std::nullopt;
    }
    const std::optional<double> balance = maskedValue(fields.value("seq", Json()));
    const std::optional<double> wager = maskedValue(fields.value("idle", Json()));
    const std::optional<double> win = maskedValue(fields.value("partition", Json()));
    const std::optional<double> factor = maskedValue(fields.value("xcom", Json()));
    if (!balance || !wager || !win || !factor) {
        reason = "a report lacks a masked field";
        return std::nullopt;
    }
    if (!checks(fields.value("ccap", Json()), *balance, sessionNumber)) {
        reason = "check value does not match";
        return std::nullopt;
    }
    if (*wager < 0 || *win < 0) {
        reason = "negative amounts";
        return std::nullopt;
    }
    Report report;
    report.key = textField(fields, "ccap") + textField(fields, "seq") + textField(fields, "idle") +
                 textField(fields, "partition") + textField(fields, "xcom");
    report.wager = paid ? static_cast<int64_t>(*wager) : 0;
    report.win = static_cast<int64_t>(*win);
    report.game = textField(fields, "game");
    report.gseq = fields.value("gseq", Json(0)).is_number() ? fields["gseq"].get<int64_t>() : 0;
    report.rewardId = textField(fields, "rewardId");
    return report;
}

// "v2/crossUpdate" (paid) and "v2/freeSpin": a batch {data: [report...]} or a single report.
Json applySpinReports(const SessionCall& call, Server& server, GameServerState& state, bool paid) {
    Database& database = server.database();
    const std::optional<PlayerSession> session = PlayerStore(database).find(call.playerId);
    if (auto record = ensureRecord(state, database, call.playerId); !record || !session) {
        return {{"result", "ERROR"}, {"error", "no record"}};
    }
    const Json& content = call.content;
    const Json reportsField =
        content.contains("data") && content["data"].is_array() ? content["data"] : Json::array({content});
    std::vector<Report> reports;
    std::string reason;
    for (const Json& fields : reportsField) {
        std::optional<Report> report = readReport(fields, paid, session->sessionNumber, reason);
        if (!report) {
            return refused(reason, balanceOf(database, call.playerId));
        }
        reports.push_back(std::move(*report));
    }

    // What each paid spin scores toward, from the tournaments as they stand when the batch
    // arrives (taken before the transaction: the tournaments' lock is never held inside it).
    std::vector<std::optional<Tournaments::Scoring>> scorings(reports.size());
    if (paid && state.tournaments.enabled()) {
        const int64_t now = serverNowMs();
        state.tournaments.advance(database, now);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            scorings[i] = state.tournaments.scoringFor(reports[i].wager, now);
        }
    }

    int64_t wagered = 0;
    int64_t duplicates = 0;
    std::string refusal;
    const pf::core::Status applied = database.transaction([&]() -> pf::core::Status {
        for (std::size_t i = 0; i < reports.size(); ++i) {
            const Report& report = reports[i];
            auto seen = database.query("SELECT 1 FROM applied_reports WHERE player_id = ? AND report_key = ?",
                                       {call.playerId, report.key});
            if (!seen) {
                return pf::core::Status::failure(seen.error());
            }
            wagered += report.wager;
            if (!seen->empty()) {
                ++duplicates;
                continue;
            }
            if (!report.rewardId.empty()) {
                auto grant = database.query(
                    "SELECT spins_left FROM gifts WHERE id = ? AND player_id = ? AND "
                    "type = 'FREESPINS' AND status = 'CLAIMED'",
                    {report.rewardId, call.playerId});
                if (!grant || grant->empty() || grant->front()["spins_left"].get<int64_t>() <= 0) {
                    refusal = "no free spins owed for " + report.rewardId;
                    return pf::core::Status::failure(refusal);
                }
                if (auto used = database.exec("UPDATE gifts SET spins_left = spins_left - 1 WHERE id = ?",
                                              {report.rewardId});
                    !used) {
                    return used;
                }
            }
            if (auto stored =
                    database.exec("INSERT INTO applied_reports (player_id, report_key, path, game, gseq, "
                                  "wager, win, applied_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                  {call.playerId, report.key, call.path, report.game, report.gseq,
                                   report.wager, report.win, serverNowMs()});
                !stored) {
                return stored;
            }
            if (auto paidOut = addToBalance(database, call.playerId, report.win - report.wager); !paidOut) {
                return paidOut;
            }
            if (scorings[i]) {
                if (auto scored = Tournaments::addScore(database, call.playerId, *scorings[i], report.wager,
                                                        report.win);
                    !scored) {
                    return scored;
                }
            }
        }
        return pf::core::Status::success();
    });
    if (!applied) {
        return refused(refusal.empty() ? applied.error() : refusal, balanceOf(database, call.playerId));
    }
    if (duplicates > 0) {
        std::lock_guard lock(state.mutex);
        state.duplicateReports += duplicates;
    }
    const int64_t balance = balanceOf(database, call.playerId);
    return {{"result", "OK"},
            {"qack", maskedText(static_cast<double>(wagered))},
            {"xbal", maskedText(static_cast<double>(balance))}};
}

// The reply of a session call, with the player's state block.
using Body = std::function<Json(const SessionCall&, Server&, GameServerState&, const PlayerSession&)>;

void addBalanceCall(Server& server, const std::shared_ptr<GameServerState>& state, const std::string& path,
                    Body body) {
    addSessionCall(server, path, [state, body = std::move(body)](const SessionCall& call, Server& owner) {
        Database& database = owner.database();
        const std::optional<PlayerSession> session = PlayerStore(database).find(call.playerId);
        if (!session || !ensureRecord(*state, database, call.playerId)) {
            return Json{{"result", "ERROR"}, {"error", "no record"}};
        }
        return withStateBlock(body(call, owner, *state, *session), *state, database, call.playerId);
    });
}

// A one-off payout whose key is its check value: applied once, answered alike when repeated.
bool alreadyApplied(Database& database, const std::string& playerId, const std::string& key) {
    auto seen = database.query("SELECT 1 FROM applied_reports WHERE player_id = ? AND report_key = ?",
                               {playerId, key});
    return seen && !seen->empty();
}

pf::core::Status recordPayout(Database& database, const std::string& playerId, const std::string& key,
                              const std::string& path, int64_t amount) {
    if (auto stored =
            database.exec("INSERT INTO applied_reports (player_id, report_key, path, wager, win, applied_ms) "
                          "VALUES (?, ?, ?, 0, ?, ?)",
                          {playerId, key, path, amount, serverNowMs()});
        !stored) {
        return stored;
    }
    return addToBalance(database, playerId, amount);
}

// "v2/crossUpdate": the reports of paid spins.
Json crossUpdate(const SessionCall& call, Server& owner, GameServerState& shared, const PlayerSession&) {
    return applySpinReports(call, owner, shared, true);
}

// "v2/freeSpin": the reports of free spins, which take no wager.
Json freeSpin(const SessionCall& call, Server& owner, GameServerState& shared, const PlayerSession&) {
    return applySpinReports(call, owner, shared, false);
}

// How far the player's clock may be from the server's when the hourly bonus is collected: the
// app's figure is accepted when the server would owe it at some moment within this much of now,
// so a collection right at an hour boundary is not refused.
constexpr int64_t HOURLY_BONUS_CLOCK_TOLERANCE_MS = 60000;

// The most picks a daily pick has, and the account creation date after which its big prize is the
// smaller one.
constexpr int64_t PICK_MAX = 15;
constexpr int64_t PICK_BIG_PRIZE_DATE_MS = 1434463200000;

// The hourly bonus: the server works out what the time since the last collection owes and credits
// the app's figure only when it lies within what that time owes give or take the clock tolerance;
// anything else is refused and logged.
Json hourlyBonus(const SessionCall& call, Server& owner, GameServerState&, const PlayerSession& session) {
    Database& database = owner.database();
    const std::optional<double> amount = maskedValue(call.content.value("bundleId", Json()));
    if (!amount || *amount < 0 ||
        !checks(call.content.value("option", Json()), *amount, session.sessionNumber)) {
        return refused("check value does not match", balanceOf(database, call.playerId));
    }
    std::string reason;
    const std::string key = "qBundle" + textField(call.content, "option");
    const pf::core::Status done = database.transaction([&]() -> pf::core::Status {
        if (alreadyApplied(database, call.playerId, key)) {
            return pf::core::Status::success();
        }
        auto rows =
            database.query("SELECT last_bonus_ms FROM player_records WHERE player_id = ?", {call.playerId});
        if (!rows || rows->empty()) {
            reason = "no record";
            return pf::core::Status::failure(reason);
        }
        const int64_t now = serverNowMs();
        const int64_t elapsed = now - rows->front()["last_bonus_ms"].get<int64_t>();
        const auto claimed = static_cast<int64_t>(*amount);
        const int64_t least = hourlyBonusFor(elapsed - HOURLY_BONUS_CLOCK_TOLERANCE_MS);
        const int64_t most = hourlyBonusFor(elapsed + HOURLY_BONUS_CLOCK_TOLERANCE_MS);
        if (claimed <= 0 || claimed < least || claimed > most) {
            reason = claimed <= 0 && most == 0
                         ? "hourly bonus not owed yet"
                         : "hourly bonus of " + std::to_string(claimed) + " does not match the " +
                               std::to_string(hourlyBonusFor(elapsed)) + " owed";
            std::fprintf(stderr, "velloran-devserver: qBundle of %s refused: %s\n", call.playerId.c_str(),
                         reason.c_str());
            return pf::core::Status::failure(reason);
        }
        if (auto stamped = database.exec("UPDATE player_records SET last_bonus_ms = ? WHERE player_id = ?",
                                         {now, call.playerId});
            !stamped) {
            return stamped;
        }
        return recordPayout(database, call.playerId, key, call.path, claimed);
    });
    const int64_t balance = balanceOf(database, call.playerId);
    if (!done) {
        return refused(reason.empty() ? done.error() : reason, balance);
    }
    return Json{{"result", "OK"},
                {"xfeed", maskedText(static_cast<double>(balance))},
                {"quack", maskedText(*amount)}};
}

// The pick promotions' baselines of the configuration: what a server count of 1 may stand for.
std::vector<int64_t> pickBaselines(const Json& config) {
    std::vector<int64_t> baselines = {1};
    if (!config.contains("promotions") || !config["promotions"].is_array()) return baselines;
    for (const Json& promotion : config["promotions"]) {
        if (promotion.is_object() && promotion.value("type", Json()) == "pick" &&
            promotion.contains("value") && promotion["value"].is_number()) {
            baselines.push_back(static_cast<int64_t>(promotion["value"].get<double>()));
        }
    }
    return baselines;
}

// The picks a game of the server's count has, as the app draws it: a count above 15 counts as 1,
// 1 stands for the baseline, and a baseline outside 1 to 15 gives one pick.
int64_t picksFor(int64_t count, int64_t baseline) {
    if (count > PICK_MAX) count = 1;
    if (count != 1) return count;
    return baseline >= 1 && baseline <= PICK_MAX ? baseline : 1;
}

// Whether a pick total can come out of a game of `picks`: every value lies between 100 and 1500
// after the lowering, and a fifteen-pick game is worth exactly the big prize (50000 for accounts
// created after the date the app knows, 100000 otherwise and for an account without a date).
bool pickTotalFits(int64_t picks, int64_t total, std::optional<int64_t> createdMs) {
    if (picks <= 0) return false;
    if (picks == PICK_MAX) {
        return total == (createdMs && *createdMs > PICK_BIG_PRIZE_DATE_MS ? 50000 : 100000);
    }
    return total >= 100 * picks && total <= 1500 * picks;
}

// "pickingGameRequest": today's number of picks, masked; a pick left open for more than a day has
// lost the run of pick days and starts again at 1.
Json pickingGameRequest(const SessionCall& call, Server& owner, GameServerState&, const PlayerSession&) {
    Database& database = owner.database();
    auto rows = database.query("SELECT next_pick_ms, pick_count FROM player_records WHERE player_id = ?",
                               {call.playerId});
    if (!rows || rows->empty()) return {{"result", "ERROR"}, {"error", "no record"}};
    int64_t count = rows->front()["pick_count"].get<int64_t>();
    if (serverNowMs() - rows->front()["next_pick_ms"].get<int64_t>() >
        GameServerState::DAILY_PICK_INTERVAL_MS) {
        count = 1;
        if (auto reset = database.exec("UPDATE player_records SET pick_count = 1 WHERE player_id = ?",
                                       {call.playerId});
            !reset) {
            return {{"result", "ERROR"}, {"error", reset.error()}};
        }
    }
    return {{"result", "OK"}, {"xcount", maskedText(static_cast<double>(count))}};
}

// The daily diamond pick: owed once its time has come, once per pick day, with a total the day's
// count can give; the next day's count is kept for the next request.
Json pickResult(const SessionCall& call, Server& owner, GameServerState& shared,
                const PlayerSession& session) {
    Database& database = owner.database();
    const std::optional<double> winnings = maskedValue(call.content.value("seq", Json()));
    const std::optional<double> next = maskedValue(call.content.value("ctx", Json()));
    if (!winnings || *winnings < 0 || !next ||
        !checks(call.content.value("ccap", Json()), *winnings, session.sessionNumber)) {
        return refused("check value does not match", balanceOf(database, call.playerId));
    }
    const std::vector<int64_t> baselines = pickBaselines(shared.config(owner));
    std::string reason;
    const std::string key = "pickResult" + textField(call.content, "ccap");
    const pf::core::Status done = database.transaction([&]() -> pf::core::Status {
        if (alreadyApplied(database, call.playerId, key)) {
            return pf::core::Status::success();
        }
        auto rows = database.query(
            "SELECT next_pick_ms, pick_count, created_ms FROM player_records WHERE player_id = ?",
            {call.playerId});
        if (!rows || rows->empty() || rows->front()["next_pick_ms"].get<int64_t>() > serverNowMs()) {
            reason = "daily pick not owed yet";
            return pf::core::Status::failure(reason);
        }
        const Json& row = rows->front();
        const int64_t count = row["pick_count"].get<int64_t>();
        const std::optional<int64_t> created = row["created_ms"].is_number()
                                                   ? std::optional<int64_t>(row["created_ms"].get<int64_t>())
                                                   : std::nullopt;
        const auto total = static_cast<int64_t>(*winnings);
        const bool fits = std::any_of(baselines.begin(), baselines.end(), [&](int64_t baseline) {
            return pickTotalFits(picksFor(count, baseline), total, created);
        });
        if (!fits) {
            reason = "a pick total of " + std::to_string(total) + " cannot come from " +
                     std::to_string(count) + " picks";
            std::fprintf(stderr, "velloran-devserver: pickResult of %s refused: %s\n", call.playerId.c_str(),
                         reason.c_str());
            return pf::core::Status::failure(reason);
        }
        const int64_t nextCount = *next >= 1 && *next <= PICK_MAX ? static_cast<int64_t>(*next) : 1;
        if (auto stamped = database.exec(
                "UPDATE player_records SET next_pick_ms = ?, pick_count = ? WHERE player_id = ?",
                {serverNowMs() + GameServerState::DAILY_PICK_INTERVAL_MS, nextCount, call.playerId});
            !stamped) {
            return stamped;
        }
        return recordPayout(database, call.playerId, key, call.path, total);
    });
    const int64_t balance = balanceOf(database, call.playerId);
    if (!done) {
        return refused(reason.empty() ? done.error() : reason, balance);
    }
    return Json{{"result", "OK"}, {"xbal", maskedText(static_cast<double>(balance))}};
}

// A level reached: the level must be the one the XP gives; each new level's bonus waits.
Json updateLevel(const SessionCall& call, Server& owner, GameServerState& shared, const PlayerSession&) {
    Database& database = owner.database();
    const Json config = shared.config(owner);
    const std::vector<double> thresholds = numberList(config, "xpLevels");
    const std::vector<double> bonuses = numberList(config, "bonusAmounts");
    const Json& levelField = call.content.value("currentLevel", Json());
    const Json& xpField = call.content.value("xp", Json());
    if (!levelField.is_number() || !xpField.is_number()) {
        return refused("currentLevel and xp are required", balanceOf(database, call.playerId));
    }
    const double xp = xpField.get<double>();
    const auto level = static_cast<int64_t>(levelField.get<double>());
    int64_t earned = 0;
    for (double threshold : thresholds) {
        earned += threshold <= xp ? 1 : 0;
    }
    if (level != earned) {
        return refused("the level does not match the XP", balanceOf(database, call.playerId));
    }
    const pf::core::Status done = database.transaction([&]() -> pf::core::Status {
        auto rows = database.query("SELECT level FROM player_records WHERE player_id = ?", {call.playerId});
        const int64_t stored = rows && !rows->empty() ? rows->front()["level"].get<int64_t>() : 1;
        for (int64_t reached = stored + 1; reached <= level; ++reached) {
            const auto index = static_cast<std::size_t>(reached - 1);
            const int64_t amount = index < bonuses.size() ? static_cast<int64_t>(bonuses[index]) : 0;
            if (auto owed = database.exec("INSERT OR IGNORE INTO level_bonuses (player_id, level, amount) "
                                          "VALUES (?, ?, ?)",
                                          {call.playerId, reached, amount});
                !owed) {
                return owed;
            }
        }
        return database.exec(
            "UPDATE player_records SET level = MAX(level, ?), xp = MAX(xp, ?) "
            "WHERE player_id = ?",
            {level, xp, call.playerId});
    });
    if (!done) {
        return refused(done.error(), balanceOf(database, call.playerId));
    }
    auto pending = database.query(
        "SELECT level, amount FROM level_bonuses WHERE player_id = ? AND "
        "collected = 0 ORDER BY level",
        {call.playerId});
    return Json{{"result", "OK"}, {"levelUpBonus", pending ? Json(*pending) : Json::array()}};
}

// Collects every level-up bonus waiting; refused when none waits.
Json collectLevelUpBonus(const SessionCall& call, Server& owner, GameServerState&, const PlayerSession&) {
    Database& database = owner.database();
    Json collected = Json::array();
    const pf::core::Status done = database.transaction([&]() -> pf::core::Status {
        auto pending = database.query(
            "SELECT level, amount FROM level_bonuses WHERE player_id = ? AND "
            "collected = 0 ORDER BY level",
            {call.playerId});
        if (!pending) {
            return pf::core::Status::failure(pending.error());
        }
        if (pending->empty()) {
            return pf::core::Status::failure("no level-up bonus waits");
        }
        int64_t total = 0;
        for (const Json& bonus : *pending) {
            total += bonus["amount"].get<int64_t>();
            collected.push_back(bonus);
        }
        if (auto marked = database.exec("UPDATE level_bonuses SET collected = 1 WHERE player_id = ? AND "
                                        "collected = 0",
                                        {call.playerId});
            !marked) {
            return marked;
        }
        return addToBalance(database, call.playerId, total);
    });
    const int64_t balance = balanceOf(database, call.playerId);
    if (!done) {
        Json answer = refused(done.error(), balance);
        answer["bonus"] = Json::array();
        return answer;
    }
    return Json{{"result", "OK"}, {"bonus", collected}, {"xfeed", maskedText(static_cast<double>(balance))}};
}

// The jackpot factor the scripted state block gives a game (decimal text, or a number); 0 when none.
double jackpotFactor(const Json& block, const std::string& game) {
    if (!block.is_object() || !block.contains("jackpotsV2") || !block["jackpotsV2"].is_object() ||
        !block["jackpotsV2"].contains(game)) {
        return 0;
    }
    const Json& value = block["jackpotsV2"][game];
    return value.is_number()   ? value.get<double>()
           : value.is_string() ? std::atof(value.get<std::string>().c_str())
                               : 0;
}

// A progressive jackpot claim informs the server and credits nothing: the jackpot reaches the
// ledger as the win of the spin's own report. A claim is applied (recorded) once, and only for a
// game the state block gives a jackpot, up to its factor times the largest bet; a refusal is
// recorded in the answer, which the app does not act on.
Json claimJackpot(const SessionCall& call, Server& owner, GameServerState& shared,
                  const PlayerSession& session) {
    Database& database = owner.database();
    const auto refusal = [&](const std::string& reason) {
        Json answer = refused(reason, balanceOf(database, call.playerId));
        answer["claimed"] = false;
        return answer;
    };
    const std::optional<double> amount = maskedValue(call.content.value("bundleId", Json()));
    if (!amount || *amount < 0 ||
        !checks(call.content.value("option", Json()), *amount, session.sessionNumber)) {
        return refusal("check value does not match");
    }
    const double factor = jackpotFactor(shared.scriptedStateBlock(), textField(call.content, "game"));
    const std::vector<double> bets = numberList(shared.config(owner), "betLevels");
    const double maxBet = bets.empty() ? 0 : *std::max_element(bets.begin(), bets.end());
    if (!(factor > 0) || *amount > std::round(factor * maxBet)) {
        return refusal("no jackpot owed");
    }
    const std::string key = "claimJackpot" + textField(call.content, "option");
    const pf::core::Status done = database.transaction([&]() -> pf::core::Status {
        if (alreadyApplied(database, call.playerId, key)) {
            return pf::core::Status::success();
        }
        return database.exec(
            "INSERT INTO applied_reports (player_id, report_key, path, wager, win, applied_ms) "
            "VALUES (?, ?, ?, 0, 0, ?)",
            {call.playerId, key, call.path, serverNowMs()});
    });
    if (!done) {
        return refusal(done.error());
    }
    return Json{{"result", "OK"}, {"claimed", true}, {"qack", maskedText(*amount)}};
}

// Gifts: a COINS gift pays its value, a FREESPINS gift grants its spins; each once.
Json claimGift(const std::string& giftType, const SessionCall& call, Server& owner,
               const PlayerSession& session) {
    Database& database = owner.database();
    const std::optional<double> balanceSent = maskedValue(call.content.value("seq", Json()));
    if (!balanceSent || !checks(call.content.value("ccap", Json()), *balanceSent, session.sessionNumber)) {
        return refused("check value does not match", balanceOf(database, call.playerId));
    }
    const std::string giftId = textField(call.content, "ctx");
    Json gift;
    std::string reason;
    const pf::core::Status done = database.transaction([&]() -> pf::core::Status {
        auto rows =
            database.query("SELECT * FROM gifts WHERE id = ? AND player_id = ?", {giftId, call.playerId});
        if (!rows || rows->empty()) {
            reason = "no such gift";
        } else if (rows->front()["type"] != giftType) {
            reason = "gift is of another type";
        } else if (rows->front()["status"] != "SUCCESS") {
            reason = "gift already claimed";
        }
        if (!reason.empty()) {
            return pf::core::Status::failure(reason);
        }
        gift = rows->front();
        const int64_t value = gift["value"].get<int64_t>();
        if (auto claimed = database.exec("UPDATE gifts SET status = 'CLAIMED', spins_left = ? WHERE id = ?",
                                         {giftType == "FREESPINS" ? value : 0, giftId});
            !claimed) {
            return claimed;
        }
        return giftType == "COINS" ? addToBalance(database, call.playerId, value)
                                   : pf::core::Status::success();
    });
    const int64_t balance = balanceOf(database, call.playerId);
    if (!done) {
        return refused(reason.empty() ? done.error() : reason, balance);
    }
    Json reward = {
        {"id", giftId}, {"value", gift["value"]}, {"message", gift["message"]}, {"type", giftType}};
    if (giftType == "FREESPINS") {
        reward["game"] = gift["game"].is_string() ? Json::array({gift["game"]}) : Json::array();
    }
    return Json{{"result", "OK"}, {"xbal", maskedText(static_cast<double>(balance))}, {"reward", reward}};
}

// "claimReward": a COINS gift.
Json claimReward(const SessionCall& call, Server& owner, GameServerState&, const PlayerSession& session) {
    return claimGift("COINS", call, owner, session);
}

// "claimFreespins": a FREESPINS gift.
Json claimFreespins(const SessionCall& call, Server& owner, GameServerState&, const PlayerSession& session) {
    return claimGift("FREESPINS", call, owner, session);
}

// "rating": stores the player's stars, 1 to 5, with the moment they were asked in (the context).
Json rating(const SessionCall& call, Server& owner, GameServerState&, const PlayerSession&) {
    const Json& stars = call.content.value("rating", Json());
    if (!stars.is_number_integer() || stars.get<int64_t>() < 1 || stars.get<int64_t>() > 5) {
        return Json{{"result", "ERROR"}, {"error", "rating is 1 to 5"}};
    }
    const Json& context = call.content.value("context", Json());
    if (!context.is_string() || context.get<std::string>().size() > 64) {
        return Json{{"result", "ERROR"}, {"error", "context is a text of at most 64 characters"}};
    }
    if (auto stored = owner.database().exec(
            "UPDATE player_records SET rating = ?, rating_context = ? WHERE player_id = ?",
            {stars, context, call.playerId});
        !stored) {
        return Json{{"result", "ERROR"}, {"error", stored.error()}};
    }
    return Json{{"result", "OK"}};
}

// Cross-promotion payouts are not offered by this server: nothing is owed.
Json crossLink(const SessionCall& call, Server& owner, GameServerState&, const PlayerSession&) {
    return refused("no cross-promotion payout owed", balanceOf(owner.database(), call.playerId));
}

// "claimTournamentPrice" (a plain GET): pays a prize put up for the player (by a tournament's end or
// the control endpoint), once, in one transaction. The answer's "claimed" says the prize was
// claimed before (nothing is paid again); "status" "failed" says nothing was paid (no such prize,
// or the balance could not take it, and the prize then stays owed).
void claimTournamentPrice(Server& server, GameServerState& state, const httplib::Request& request,
                          httplib::Response& response) {
    const std::string playerId = request.has_param("playerId") ? request.get_param_value("playerId") : "";
    const std::string tournamentId =
        request.has_param("tournamentId") ? request.get_param_value("tournamentId") : "";
    Database& database = server.database();
    Json prize;
    bool claimedBefore = false;
    const pf::core::Status done = database.transaction([&]() -> pf::core::Status {
        auto rows =
            database.query("SELECT * FROM tournament_prizes WHERE player_id = ? AND tournament_id = ?",
                           {playerId, tournamentId});
        if (!rows || rows->empty()) {
            return pf::core::Status::failure("no prize owed");
        }
        prize = rows->front();
        if (prize["claimed"].get<int64_t>() != 0) {
            claimedBefore = true;
            return pf::core::Status::success();
        }
        if (auto claimed = database.exec(
                "UPDATE tournament_prizes SET claimed = 1 WHERE player_id = ? AND tournament_id = ?",
                {playerId, tournamentId});
            !claimed) {
            return claimed;
        }
        return addToBalance(database, playerId, prize["price"].get<int64_t>());
    });
    Json answer = {{"result", "OK"}, {"claimed", claimedBefore}, {"tournamentId", tournamentId}};
    if (!done) {
        answer["status"] = "failed";
    } else {
        answer.update({{"status", claimedBefore ? "claimed" : "paid"},
                       {"xfeed", maskedText(static_cast<double>(balanceOf(database, playerId)))},
                       {"price", prize["price"]},
                       {"track", prize["track"]},
                       {"tournamentName", prize["name"]},
                       {"color", prize["color"]},
                       {"position", prize["position"]}});
    }
    sendJson(response, withStateBlock(std::move(answer), state, database, playerId));
}

// "getUnClaimedTournamentPrices" (a plain GET): the prizes put up for the player and not yet
// claimed, oldest first, as a JSON array.
void unclaimedTournamentPrices(Server& server, const httplib::Request& request, httplib::Response& response) {
    const std::string playerId = request.has_param("playerId") ? request.get_param_value("playerId") : "";
    auto rows = server.database().query(
        "SELECT tournament_id, price, track, name, color, position FROM tournament_prizes "
        "WHERE player_id = ? AND claimed = 0 ORDER BY rowid",
        {playerId});
    if (!rows) {
        sendJson(response, {{"error", rows.error()}}, 500);
        return;
    }
    Json prizes = Json::array();
    for (const Json& row : *rows) {
        prizes.push_back({{"tournamentId", row["tournament_id"]},
                          {"price", row["price"]},
                          {"track", row["track"]},
                          {"tournamentName", row["name"]},
                          {"color", row["color"]},
                          {"position", row["position"]}});
    }
    sendJson(response, prizes);
}

bool isGiftStatus(const Json& status) {
    return status.is_string() && (status == "SUCCESS" || status == "CLAIMED" || status == "EXPIRED");
}

// Control endpoint: sets the state of a gift ({"id", "status"}).
void controlGiftStatus(Server& server, const Json& change, httplib::Response& response) {
    if (!change["id"].is_string() || !isGiftStatus(change.value("status", Json()))) {
        sendJson(response, {{"error", "{id, status: SUCCESS|CLAIMED|EXPIRED} expected"}}, 400);
        return;
    }
    auto changed =
        server.database().exec("UPDATE gifts SET status = ? WHERE id = ?", {change["status"], change["id"]});
    if (!changed) {
        sendJson(response, {{"error", changed.error()}}, 400);
        return;
    }
    sendJson(response, {{"id", change["id"]}});
}

// Control endpoint: puts up a gift for a player, or sets the state of one.
void controlGifts(Server& server, const httplib::Request& request, httplib::Response& response) {
    const Json gift = pf::json::parseOrDiscarded(request.body);
    if (gift.is_object() && gift.contains("id") && !gift.contains("playerId")) {
        controlGiftStatus(server, gift, response);
        return;
    }
    if (!gift.is_object() || !gift.contains("playerId") || !gift.contains("value") ||
        (gift.value("type", "") != "COINS" && gift.value("type", "") != "FREESPINS")) {
        sendJson(response, {{"error", "{playerId, type: COINS|FREESPINS, value} expected"}}, 400);
        return;
    }
    if (auto wrong = wrongType(gift, {{"playerId", Expected::Text},
                                      {"value", Expected::WholeNumber},
                                      {"game", Expected::Text},
                                      {"message", Expected::Text},
                                      {"betLevel", Expected::WholeNumber},
                                      {"status", Expected::Text},
                                      {"id", Expected::Text}})) {
        sendJson(response, {{"error", *wrong}}, 400);
        return;
    }
    const Json status = gift.value("status", Json("SUCCESS"));
    if (!isGiftStatus(status)) {
        sendJson(response, {{"error", "status is SUCCESS, CLAIMED or EXPIRED"}}, 400);
        return;
    }
    const std::string id = "gift" + std::to_string(PlayerStore::drawSessionNumber());
    if (auto stored = server.database().exec(
            "INSERT INTO gifts (id, player_id, type, value, game, message, "
            "status, bet_level) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {id, gift["playerId"], gift["type"], gift["value"], gift.value("game", Json()),
             gift.value("message", ""), status, gift.value("betLevel", Json(100))});
        !stored) {
        sendJson(response, {{"error", stored.error()}}, 400);
        return;
    }
    sendJson(response, {{"id", id}});
}

// Control endpoint: puts up (or replaces) a tournament prize for a player.
void controlTournamentPrizes(Server& server, const httplib::Request& request, httplib::Response& response) {
    const Json prize = pf::json::parseOrDiscarded(request.body);
    if (!prize.is_object() || !prize.contains("playerId") || !prize.contains("tournamentId") ||
        !prize.contains("price")) {
        sendJson(response, {{"error", "{playerId, tournamentId, price} expected"}}, 400);
        return;
    }
    if (auto wrong = wrongType(prize, {{"playerId", Expected::Text},
                                       {"tournamentId", Expected::Text},
                                       {"price", Expected::WholeNumber},
                                       {"track", Expected::Text},
                                       {"name", Expected::Text},
                                       {"color", Expected::Text},
                                       {"position", Expected::WholeNumber}})) {
        sendJson(response, {{"error", *wrong}}, 400);
        return;
    }
    if (auto stored = server.database().exec(
            "INSERT OR REPLACE INTO tournament_prizes (player_id, tournament_id, price, track, name, color, "
            "position) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {prize["playerId"], prize["tournamentId"], prize["price"], prize.value("track", "low"),
             prize.value("name", ""), prize.value("color", "#ffffff"), prize.value("position", 1)});
        !stored) {
        sendJson(response, {{"error", stored.error()}}, 400);
        return;
    }
    sendJson(response, Json::object());
}

}  // namespace

void addBalanceHandlers(Server& server, const std::shared_ptr<GameServerState>& state) {
    addBalanceCall(server, state, "v2/crossUpdate", crossUpdate);
    addBalanceCall(server, state, "v2/freeSpin", freeSpin);
    addBalanceCall(server, state, "qBundle", hourlyBonus);
    addBalanceCall(server, state, "pickingGameRequest", pickingGameRequest);
    addBalanceCall(server, state, "pickResult", pickResult);
    addBalanceCall(server, state, "claimReward", claimReward);
    addBalanceCall(server, state, "claimFreespins", claimFreespins);
    addBalanceCall(server, state, "updateLevel", updateLevel);
    addBalanceCall(server, state, "collectLevelUpBonus", collectLevelUpBonus);
    addBalanceCall(server, state, "claimJackpot", claimJackpot);
    addBalanceCall(server, state, "rating", rating);
    addBalanceCall(server, state, "crossLink", crossLink);
    server.addHandler(Method::Get, "/claimTournamentPrice",
                      [&server, state](const httplib::Request& request, httplib::Response& response) {
                          claimTournamentPrice(server, *state, request, response);
                      });
    server.addHandler(Method::Get, "/getUnClaimedTournamentPrices",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          unclaimedTournamentPrices(server, request, response);
                      });
    server.addHandler(Method::Post, "/_control/gifts",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          controlGifts(server, request, response);
                      });
    server.addHandler(Method::Post, "/_control/tournamentPrizes",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          controlTournamentPrizes(server, request, response);
                      });
}

}  // namespace velloran::devserver
