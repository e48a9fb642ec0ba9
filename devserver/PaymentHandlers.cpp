// The store's calls: /payment credits one store purchase per transaction id, /verifyReceipt
// stands in for the App Store's receipt verification service.
//
//   POST /payment        form: playerId, game, transactionId, productId, receipt, multiplier,
//                        price, currency. The receipt must be the desktop store's, signed with the
//                        server's store key (--store-key); the credit is the package's coins times
//                        the player's coin multiplier, times the running sale's multiplier.
//                        -> success, balance, prevBalance, name, game, playerId, productId,
//                        receipt (the signed purchase data), originalReceipt, multiplier,
//                        paymentId, price, currency, alreadyPaidOut (and the state block)
//   POST /verifyReceipt  {"receipt-data": base64} -> {"status": 0, "receipt": {"transaction_id"}}
//   GET  /_control/payments ?playerId= -> {"payments": [rows], "refused": n}
#include <cmath>
#include <memory>
#include <string>

#include "common/ProtectedNumber.h"
#include "devserver/GameServerState.h"
#include "devserver/PlayerStore.h"
#include "devserver/Server.h"
#include "devserver/StateHandlers.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Hex.h"
#include "platform/codec/Hmac.h"
#include "platform/json/Json.h"

namespace velloran::devserver {

namespace {

using Json = nlohmann::json;

// A form of a few short fields and a receipt of a few hundred bytes.
constexpr std::size_t kPaymentBodyBytes = 64 * 1024;

// A field that was not sent reads the same as one sent empty.
std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// Gives an empty string for a value that is no object, a missing key or a member that is not a
// string. A discarded parse can therefore be passed straight in, as checkReceipt does, and is
// refused by the test for empty text.
std::string text(const Json& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_string()
               ? object[key].get<std::string>()
               : std::string();
}

// The coins a store row shows for a value: what the app's grouped number shows.
int64_t shownCoins(double value) {
    // Rounding to hundredths first absorbs floating-point error: a product of 28999.999999999996
    // becomes 29000, where cutting alone would give 28999. A real fraction is still cut, so 499.5
    // gives 499.
    return static_cast<int64_t>(std::trunc(std::round(value * 100) / 100));
}

// The highest coin promotion the player's level has reached; 1 without one above 1.
double coinMultiplier(const Json& config, int64_t level) {
    double multiplier = 1;
    // Below zero, so that a promotion for level 0 can still be reached.
    int64_t reached = -1;
    if (config.contains("promotions") && config["promotions"].is_array()) {
        for (const Json& promotion : config["promotions"]) {
            if (text(promotion, "type") != "coin" || !promotion.contains("level") ||
                !promotion["level"].is_number() || !promotion.contains("value") ||
                !promotion["value"].is_number()) {
                continue;
            }
            const int64_t at = promotion["level"].get<int64_t>();
            // The highest level reached wins whatever the order of the list; of two promotions for
            // the same level the first stays. With the default promotions level 19 gets 1 and
            // level 20 gets 1.5.
            if (at <= level && at > reached) {
                reached = at;
                // A value of 1 or less still takes the place of a lower level's promotion, but
                // counts as 1, so a promotion never reduces the credit.
                multiplier = promotion["value"].get<double>() > 1 ? promotion["value"].get<double>() : 1;
            }
        }
    }
    return multiplier;
}

// The sale multiplier of the scripted event while it runs a sale; 1 otherwise.
double saleMultiplier(const Json& block) {
    // The block is null when the script says replies carry none; there is no sale then.
    if (!block.is_object() || !block.contains("event") || !block["event"].is_object()) return 1;
    const Json& event = block["event"];
    if (!event.contains("features") || !event["features"].is_array()) return 1;
    bool sale = false;
    // Compares JSON values, so an entry that is not a string simply does not match.
    for (const Json& feature : event["features"]) sale = sale || feature == "sale";
    if (!sale || !event.contains("sale_multiplier") || !event["sale_multiplier"].is_number()) return 1;
    return event["sale_multiplier"].get<double>();
}

// The package's base coins from the configuration; none when the product is not there.
std::optional<double> baseCoins(const Json& config, const std::string& productId) {
    if (!config.contains("products") || !config["products"].is_array()) return std::nullopt;
    for (const Json& product : config["products"]) {
        // An entry without a value does not end the search; a later entry for the same product can
        // still supply it.
        if (text(product, "productId") != productId || !product.contains("value")) continue;
        const Json& value = product["value"];
        if (value.is_number()) return std::trunc(value.get<double>());
        if (value.is_string()) {
            try {
                // A configuration may give the coins as text. stod throws when the text does not
                // start with a number, and the product then counts as having no package.
                return std::trunc(std::stod(value.get<std::string>()));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

// What checkReceipt hands to handlePayment once the signature has matched. The receipt keeps the
// purchase data as the signed text, while signedData holds the same data parsed; the reply carries
// both.
struct CheckedReceipt {
    Json receipt;     // {"signedData", "signature"}
    Json signedData;  // the purchase data
    std::string transactionId;
};

// The desktop store's receipt, its signature checked under the key; the reason when it is refused.
pf::core::Result<CheckedReceipt> checkReceipt(const std::string& receiptText, const std::string& key,
                                              const std::string& productId) {
    using R = pf::core::Result<CheckedReceipt>;
    CheckedReceipt checked;
    checked.receipt = pf::json::parseOrDiscarded(receiptText);
    const std::string signedData = text(checked.receipt, "signedData");
    const auto signature = pf::codec::Base64::decode(text(checked.receipt, "signature"));
    if (signedData.empty() || !signature) return R::failure("not a signed store receipt");
    // The signature covers the exact text of signedData, so it is checked on that string before
    // parsing. Parsing and writing it out again could change spacing or key order and give another
    // digest.
    if (!pf::codec::Hmac::equalInConstantTime(*signature, pf::codec::Hmac::sha256(key, signedData))) {
        return R::failure("the receipt's signature does not match");
    }
    checked.signedData = pf::json::parseOrDiscarded(signedData);
    // Ties the signed purchase to the product in the form, since the form's productId chooses the
    // coins to credit.
    if (text(checked.signedData, "productId") != productId)
        return R::failure("the receipt is for another product");
    checked.transactionId = text(checked.signedData, "orderId");
    // The order id is preferred, and the purchase token takes its place when there is none. With
    // neither, the receipt is refused, because the payments table needs an id to recognise a
    // repeat.
    if (checked.transactionId.empty()) checked.transactionId = text(checked.signedData, "purchaseToken");
    if (checked.transactionId.empty()) return R::failure("the receipt names no transaction");
    return checked;
}

// The receipt as the app sent it: the object of a store's signed receipt, else the text.
Json receiptAsSent(const std::string& text) {
    // Only an object is returned parsed. Text that is not JSON, or is some other JSON value such
    // as a list, goes back as the string that was sent.
    Json parsed = pf::json::parseOrDiscarded(text);
    return parsed.is_object() ? parsed : Json(text);
}

// Also gives 0 when there is no row; handlePayment first calls it after ensureRecord has made one.
int64_t balanceOf(Database& database, const std::string& playerId) {
    auto rows = database.query("SELECT balance FROM player_records WHERE player_id = ?", {playerId});
    return rows && !rows->empty() ? rows->front()["balance"].get<int64_t>() : 0;
}

// Counts refused payments. The count has a mutex of its own and is shared by the payment call, the
// control call that reports it and the reset hook.
struct Refusals {
    std::mutex mutex;
    int64_t count = 0;
};

// Checks the player, the receipt, the transaction id and the package in that order, works out the
// coins, then records and credits them in one transaction. An unknown player or a failed record
// gets an error status and is not counted; later failures go through refuse, which counts them and
// sends an ordinary reply with success false.
void handlePayment(Server& server, GameServerState& state, Refusals& refusals,
                   const httplib::Request& request, httplib::Response& response) {
    const std::string playerId = param(request, "playerId");
    const std::string productId = param(request, "productId");
    const std::string game = param(request, "game");
    Database& database = server.database();
    // The fields that a refusal and a success have in common; each adds its own members before
    // sending.
    Json answer = {{"playerId", playerId},
                   {"productId", productId},
                   {"game", game},
                   {"price", param(request, "price")},
                   {"currency", param(request, "currency")}};
    // Sends the whole reply, so the caller must return straight after it. Both balances are the
    // same because a refusal moves no coins. The inner scope releases the counter's mutex before
    // the reply is built.
    auto refuse = [&](const std::string& reason, int64_t balance) {
        {
            std::lock_guard lock(refusals.mutex);
            ++refusals.count;
        }
        answer.update({{"success", false},
                       {"alreadyPaidOut", false},
                       {"error", reason},
                       {"balance", balance},
                       {"prevBalance", balance},
                       {"name", ""},
                       {"multiplier", 1},
                       {"paymentId", ""},
                       {"originalReceipt", receiptAsSent(param(request, "receipt"))},
                       {"receipt", nullptr}});
        sendJson(response, answer);
    };
    // Comes before ensureRecord, which would otherwise make a record with the starting balance for
    // an id that belongs to no player.
    if (playerId.empty() || !PlayerStore(database).find(playerId)) {
        sendJson(response, {{"success", false}, {"error", "no player " + playerId}}, 404);
        return;
    }
    auto record = ensureRecord(state, database, playerId);
    if (!record) {
        sendJson(response, {{"success", false}, {"error", record.error()}}, 500);
        return;
    }
    // The balance shown in refusals; the transaction reads it again for the credit.
    const int64_t before = balanceOf(database, playerId);
    auto checked = checkReceipt(param(request, "receipt"), server.options().storeKey, productId);
    if (!checked) {
        refuse(checked.error(), before);
        return;
    }
    // The form must name the same transaction as the signed data. From here on only the receipt's
    // id is used.
    if (param(request, "transactionId") != checked->transactionId) {
        refuse("the transaction id is not the receipt's", before);
        return;
    }
    const Json config = state.config(server);
    const std::optional<double> base = baseCoins(config, productId);
    if (!base) {
        refuse("no package " + productId, before);
        return;
    }
    // Uses the level from the record read above, so the promotion is the one reached before this
    // purchase.
    const double multiplier = coinMultiplier(config, record.value()["level"].get<int64_t>());
    // For coinpackage2a at level 20 under the default configuration this is 30000 * 1.5 = 45000
    // without a sale, and 90000 with a scripted sale multiplier of 2. The fraction is cut once,
    // after all factors are applied.
    const int64_t coins = shownCoins(*base * multiplier * saleMultiplier(state.scriptedStateBlock()));
    // Derived from the transaction id, so a repeated request gets the same payment id as the
    // first.
    const std::string paymentId = "pay-" + checked->transactionId;

    bool alreadyPaid = false;
    int64_t prevBalance = before;
    int64_t balance = before;
    // The lookup, the payments row and the credit belong in one transaction: a row without its
    // credit would make a retry look already paid, and a credit without its row could be given
    // again.
    const pf::core::Status done = database.transaction([&]() -> pf::core::Status {
        auto seen = database.query("SELECT player_id FROM payments WHERE transaction_id = ?",
                                   {checked->transactionId});
        if (!seen) return pf::core::Status::failure(seen.error());
        // Read again inside the transaction, because another call may have changed the balance
        // since it was first read.
        prevBalance = balanceOf(database, playerId);
        // A transaction already recorded is a success without a second credit, so an app that lost
        // the first reply can simply ask again. It gets the present balance as both balances.
        if (!seen->empty()) {
            alreadyPaid = true;
            balance = prevBalance;
            return pf::core::Status::success();
        }
        // Written as a subtraction so that a sum past the limit is never formed. The balance must
        // stay within what a ProtectedNumber can hold.
        if (coins > ProtectedNumber::MAX_VALUE - prevBalance) {
            return pf::core::Status::failure("the balance would pass " +
                                             std::to_string(ProtectedNumber::MAX_VALUE));
        }
        if (auto added =
                database.exec("INSERT INTO payments (transaction_id, player_id, product_id, coins, "
                              "payment_id, credited_ms) "
                              "VALUES (?, ?, ?, ?, ?, ?)",
                              {checked->transactionId, playerId, productId, coins, paymentId, serverNowMs()});
            !added) {
            return added;
        }
        // Adds to the stored value instead of writing a computed one; the sum below repeats it for
        // the reply.
        if (auto credited = database.exec(
                "UPDATE player_records SET balance = balance + ? WHERE player_id = ?", {coins, playerId});
            !credited) {
            return credited;
        }
        balance = prevBalance + coins;
        return pf::core::Status::success();
    });
    if (!done) {
        refuse(done.error(), before);
        return;
    }
    // The multiplier sent is the level promotion's alone. During a sale the coins credited are
    // therefore more than the base coins times this number, and balance minus prevBalance shows
    // the real credit.
    answer.update({{"success", true},
                   {"alreadyPaidOut", alreadyPaid},
                   {"balance", balance},
                   {"prevBalance", prevBalance},
                   {"name", record.value()["name"]},
                   {"multiplier", multiplier},
                   {"paymentId", paymentId},
                   {"receipt", checked->signedData},
                   {"originalReceipt", checked->receipt}});
    sendJson(response, withStateBlock(std::move(answer), state, database, playerId));
}

}  // namespace

// The handlers keep the state and the refusal counter alive through shared pointers but hold the
// server by reference, so the server must outlive them. Besides the store's calls this adds the
// control call that sets the player segment.
void addPaymentHandlers(Server& server, const std::shared_ptr<GameServerState>& state) {
    auto refusals = std::make_shared<Refusals>();
    server.addHandler(
        Method::Post, "/payment",
        [&server, state, refusals](const httplib::Request& request, httplib::Response& response) {
            handlePayment(server, *state, *refusals, request, response);
        },
        kPaymentBodyBytes);

    server.addHandler(
        Method::Post, "/verifyReceipt",
        [](const httplib::Request& request, httplib::Response& response) {
            const Json body = pf::json::parseOrDiscarded(request.body);
            const std::string data = text(body, "receipt-data");
            // A body that is not JSON, or has no text under "receipt-data", gets a status other
            // than 0 and no receipt.
            if (data.empty()) {
                sendJson(response, {{"status", 21002}});
                return;
            }
            // The id is computed from the receipt text, so the same receipt gets the same id each
            // time without anything being stored. Hex takes two characters per byte, so 20
            // characters are the digest's first 10 bytes.
            const std::string id =
                pf::codec::Hex::encode(pf::codec::Hmac::sha256("verifyReceipt", data)).substr(0, 20);
            sendJson(response, {{"status", 0}, {"receipt", {{"transaction_id", id}}}});
        },
        kPaymentBodyBytes);

    server.addHandler(Method::Get, "/_control/payments",
                      [&server, refusals](const httplib::Request& request, httplib::Response& response) {
                          auto rows = server.database().query(
                              "SELECT * FROM payments WHERE player_id = ? ORDER BY credited_ms, rowid",
                              {param(request, "playerId")});
                          // Taken after the query, so payments being refused meanwhile do not wait
                          // for the database.
                          std::lock_guard lock(refusals->mutex);
                          sendJson(response, {{"payments", rows ? Json(*rows) : Json::array()},
                                              {"refused", refusals->count}});
                      });

    server.addHandler(Method::Post, "/_control/segment",
                      [state](const httplib::Request& request, httplib::Response& response) {
                          const Json body = pf::json::parseOrDiscarded(request.body);
                          // Only the key's presence is checked; any JSON value is accepted, null
                          // included, until restoreDefaults sets 0 again.
                          if (!body.is_object() || !body.contains("userCategory")) {
                              sendJson(response, {{"error", "expected {\"userCategory\": value}"}}, 400);
                              return;
                          }
                          std::lock_guard lock(state->mutex);
                          state->userCategory = body["userCategory"];
                          sendJson(response, {{"userCategory", state->userCategory}});
                      });
    // Clears only the counter; this hook leaves the payments rows alone.
    server.addResetHook([refusals] {
        std::lock_guard lock(refusals->mutex);
        refusals->count = 0;
    });
}

}  // namespace velloran::devserver
