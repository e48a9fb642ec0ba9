/*
 * Serves the account requests of the development server: merging a guest's balance into a social
 * account, recording account switches and notification tokens, and listing what was recorded. A
 * POST handler checks its fields first, then writes to the database and answers in JSON. The merge
 * also needs both players to have a record, and leaves a row that marks the guest as merged;
 * addMergedAccount() reads that row to add the social id to a reply. addAccountHandlers() ties the
 * handlers to their routes.
 */
#include "devserver/AccountHandlers.h"

#include <optional>
#include <string>

#include "devserver/Database.h"
#include "devserver/GameServerState.h"
#include "devserver/PlayerStore.h"
#include "devserver/Server.h"
#include "platform/codec/Hmac.h"
#include "platform/ext/SocialNetwork.h"

namespace velloran::devserver {

namespace {

// Far past any id or token a client sends.
constexpr std::size_t kMaxIdLength = 128;
constexpr std::size_t kMaxTokenLength = 512;

// A missing parameter and an empty one look the same to the callers, which refuse both.
std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// The field's value when it holds 1 to `limit` characters, else the reason it does not.
std::optional<std::string> boundedField(const httplib::Request& request, const char* name, std::size_t limit,
                                        std::string& error) {
    // `error` is written only on failure, so a caller may pass one string through several checks.
    const std::string value = param(request, name);
    if (value.empty() || value.size() > limit) {
        error = std::string(name) + " must hold 1 to " + std::to_string(limit) + " characters";
        return std::nullopt;
    }
    return value;
}

// For requests turned down by a rule. Failures of the database or the player store are answered
// with ERROR and code 500 instead.
void refuse(httplib::Response& response, const std::string& error) {
    sendJson(response, {{"status", "REFUSED"}, {"error", error}});
}

// Maps the id a client knows to the internal player id. The result is empty when no player has the
// id and also when the query fails.
std::optional<std::string> playerIdOf(Database& database, const std::string& externalId) {
    auto rows = database.query("SELECT id FROM players WHERE external_id = ?", {externalId});
    if (!rows || rows->empty()) return std::nullopt;
    return (*rows)[0]["id"].get<std::string>();
}

void mergeAccounts(Server& server, GameServerState& state, const httplib::Request& request,
                   httplib::Response& response) {
    std::string error;
    // Each field is read only if the one before it passed, so `token` is set only when all three
    // are good, and `error` describes the first bad one. Without a guestId, for example, the token
    // is not looked at and the reply names guestId.
    const auto facebookId = boundedField(request, "facebookId", kMaxIdLength, error);
    const auto guestId = facebookId ? boundedField(request, "guestId", kMaxIdLength, error) : std::nullopt;
    const auto token =
        guestId ? boundedField(request, "token_for_business", kMaxTokenLength, error) : std::nullopt;
    if (!token) {
        refuse(response, error);
        return;
    }
    // The token is worked out again from the server's key and the claimed social id, so a token
    // made for another id does not match.
    const std::string expected =
        pf::ext::DesktopSocialNetwork::businessToken(server.options().socialTokenKey, *facebookId);
    // The comparison takes the same time wherever the first difference lies, so its duration does
    // not tell how much of a token was right.
    if (!pf::codec::Hmac::equalInConstantTime(*token, expected)) {
        refuse(response, "the business token was not issued for this social id");
        return;
    }
    // With one id for both, the two updates below would hit the same row: a balance of 500 would
    // become 1000 and then 0.
    if (*facebookId == *guestId) {
        refuse(response, "a guest cannot be merged into itself");
        return;
    }
    Database& database = server.database();
    const std::optional<std::string> guestPlayer = playerIdOf(database, *guestId);
    if (!guestPlayer) {
        refuse(response, "unknown guest id");
        return;
    }
    // Unlike the guest, a social account may be new here; it is then created by logging it in.
    std::optional<std::string> socialPlayer = playerIdOf(database, *facebookId);
    if (!socialPlayer) {
        auto made = PlayerStore(database).login(*facebookId);
        if (!made) {
            sendJson(response, {{"status", "ERROR"}, {"error", made.error()}}, 500);
            return;
        }
        socialPlayer = made->playerId;
    }
    // An UPDATE that matches no row still succeeds. If the social player had no record, the
    // guest's balance would be set to zero without arriving anywhere, so both records are made
    // sure of before the transaction.
    for (const std::string& player : {*guestPlayer, *socialPlayer}) {
        if (auto record = ensureRecord(state, database, player); !record) {
            sendJson(response, {{"status", "ERROR"}, {"error", record.error()}}, 500);
            return;
        }
    }
    // Both are filled in by the lambda below and read once the transaction has ended.
    int64_t moved = 0;
    std::string refusal;
    const pf::core::Status done = database.transaction([&]() -> pf::core::Status {
        // The check shares a transaction with the insert at the end, so that a guest's balance is
        // moved only once.
        auto merged = database.query("SELECT 1 FROM merged_accounts WHERE guest_external_id = ?", {*guestId});
        if (!merged) return pf::core::Status::failure(merged.error());
        if (!merged->empty()) {
            // Nothing has been written at this point, so the transaction may end in success. The
            // refusal travels in its own variable, which keeps it apart from a database error and
            // its code 500.
            refusal = "this guest was merged already";
            return pf::core::Status::success();
        }
        auto balance =
            database.query("SELECT balance FROM player_records WHERE player_id = ?", {*guestPlayer});
        if (!balance) return pf::core::Status::failure(balance.error());
        if (balance->empty()) return pf::core::Status::failure("the guest has no record");
        // A guest with 300 and a social account with 1200 end at 0 and 1500, and 300 is stored as
        // the amount moved.
        moved = (*balance)[0]["balance"].get<int64_t>();
        if (auto st = database.exec("UPDATE player_records SET balance = balance + ? WHERE player_id = ?",
                                    {moved, *socialPlayer});
            !st) {
            return st;
        }
        // The three writes belong together: a failure in this one or the next is returned as the
        // transaction's failure, so that the credit above does not stand alone.
        if (auto st =
                database.exec("UPDATE player_records SET balance = 0 WHERE player_id = ?", {*guestPlayer});
            !st) {
            return st;
        }
        // This row is what makes a second request for the same guest end in the refusal above.
        return database.exec(
            "INSERT INTO merged_accounts (guest_external_id, facebook_id, moved, merged_ms) VALUES (?, ?, ?, "
            "?)",
            {*guestId, *facebookId, moved, serverNowMs()});
    });
    // The failure is checked before the refusal and before `moved`, which may already hold an
    // amount although the merge failed.
    if (!done) {
        sendJson(response, {{"status", "ERROR"}, {"error", done.error()}}, 500);
        return;
    }
    if (!refusal.empty()) {
        refuse(response, refusal);
        return;
    }
    sendJson(response, {{"status", "OK"}, {"moved", moved}});
}

// Only records the switch; no player or balance is touched. The reply uses "result", and code 400
// for a bad field, where the merge uses "status" and a refusal.
void logSwitchedAccounts(Server& server, const httplib::Request& request, httplib::Response& response) {
    std::string error;
    const auto facebookId = boundedField(request, "facebookId", kMaxIdLength, error);
    const auto guestId = facebookId ? boundedField(request, "guestId", kMaxIdLength, error) : std::nullopt;
    if (!guestId) {
        sendJson(response, {{"result", "ERROR"}, {"error", error}}, 400);
        return;
    }
    if (auto st = server.database().exec(
            "INSERT INTO switched_accounts (guest_external_id, facebook_id, received_ms) VALUES (?, ?, ?)",
            {*guestId, *facebookId, serverNowMs()});
        !st) {
        sendJson(response, {{"result", "ERROR"}, {"error", st.error()}}, 500);
        return;
    }
    sendJson(response, {{"result", "OK"}});
}

void updateNotificationToken(Server& server, const httplib::Request& request, httplib::Response& response) {
    std::string error;
    // Checked in a chain as in mergeAccounts(), so a set deviceId means that the other two are set
    // as well.
    const auto playerId = boundedField(request, "playerId", kMaxIdLength, error);
    const auto tokenId = playerId ? boundedField(request, "tokenId", kMaxTokenLength, error) : std::nullopt;
    const auto deviceId = tokenId ? boundedField(request, "deviceId", kMaxIdLength, error) : std::nullopt;
    if (!deviceId) {
        sendJson(response, {{"result", "ERROR"}, {"error", error}}, 400);
        return;
    }
    if (auto st = server.database().exec("INSERT INTO notification_tokens (player_id, token_id, device_id, "
                                         "received_ms) VALUES (?, ?, ?, ?)",
                                         {*playerId, *tokenId, *deviceId, serverNowMs()});
        !st) {
        sendJson(response, {{"result", "ERROR"}, {"error", st.error()}}, 500);
        return;
    }
    sendJson(response, {{"result", "OK"}});
}

// Answers with one object whose single member holds the rows. The SQL runs as it stands, without
// parameters, so callers pass fixed text.
void listRows(Server& server, httplib::Response& response, const char* sql, const char* member) {
    auto rows = server.database().query(sql);
    if (!rows) {
        sendJson(response, {{"error", rows.error()}}, 500);
        return;
    }
    sendJson(response, {{member, *rows}});
}

}  // namespace

// Expects the guest's external id, the key that mergeAccounts() stores. The reply stays as it was
// when the guest has not been merged, and also when the query fails.
void addMergedAccount(Database& database, const std::string& externalId, nlohmann::json& reply) {
    auto rows =
        database.query("SELECT facebook_id FROM merged_accounts WHERE guest_external_id = ?", {externalId});
    if (rows && !rows->empty()) reply["facebookId"] = (*rows)[0]["facebook_id"];
}

// The handlers hold the server by reference, so it must be alive whenever one of them runs. The
// state is captured as a shared pointer, which keeps it alive as long as the handler exists.
void addAccountHandlers(Server& server, const std::shared_ptr<GameServerState>& state) {
    server.addHandler(Method::Post, "/v2/mergeAccounts",
                      [&server, state](const httplib::Request& request, httplib::Response& response) {
                          mergeAccounts(server, *state, request, response);
                      });
    server.addHandler(Method::Post, "/logSwitchedAccounts",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          logSwitchedAccounts(server, request, response);
                      });
    server.addHandler(Method::Post, "/updateNotificationToken",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          updateNotificationToken(server, request, response);
                      });
    // In the three listings the column aliases become the member names in the JSON, so renaming
    // one changes the reply. Ordering by rowid keeps the rows in a stable order.
    server.addHandler(Method::Get, "/_control/mergedAccounts",
                      [&server](const httplib::Request&, httplib::Response& response) {
                          listRows(server, response,
                                   "SELECT guest_external_id AS guestId, facebook_id AS facebookId, moved "
                                   "FROM merged_accounts ORDER BY rowid",
                                   "merges");
                      });
    server.addHandler(Method::Get, "/_control/switchedAccounts",
                      [&server](const httplib::Request&, httplib::Response& response) {
                          listRows(server, response,
                                   "SELECT guest_external_id AS guestId, facebook_id AS facebookId "
                                   "FROM switched_accounts ORDER BY rowid",
                                   "switches");
                      });
    server.addHandler(Method::Get, "/_control/notificationTokens",
                      [&server](const httplib::Request&, httplib::Response& response) {
                          listRows(server, response,
                                   "SELECT player_id AS playerId, token_id AS tokenId, device_id AS deviceId "
                                   "FROM notification_tokens ORDER BY rowid",
                                   "tokens");
                      });
}

}  // namespace velloran::devserver
