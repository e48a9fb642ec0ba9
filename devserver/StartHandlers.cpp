/*
 * Serves the version check and the promo code report, along with control routes to script the
 * first and inspect the second. The version answer is built from fixed defaults with an overlay on
 * top, which the control route changes and a reset empties. Promo codes take another path: they
 * are stored in the server's database once the player's session number matches, and read back from
 * there.
 */
#include "devserver/StartHandlers.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "devserver/ControlInput.h"
#include "devserver/GameServerState.h"
#include "devserver/PlayerStore.h"
#include "devserver/Server.h"
#include "platform/json/Json.h"

namespace velloran::devserver {

namespace {

// Far beyond any code a link or a notification carries.
constexpr std::size_t kMaxPromoCodeLength = 256;

nlohmann::json defaultVersionAnswer() {
    return {{"result", "OK"},
            {"minMobileClientVersion", "0.0.0"},
            {"currentClientVersion", "0.0.0"},
            {"blockedVersions", nlohmann::json::array()},
            {"serverVersion", "1.33.0"}};
}

// Handlers run on several threads, and the reset hook changes the same overlay, so each access to
// it holds the mutex.
struct VersionState {
    std::mutex mutex;
    nlohmann::json overlay = nlohmann::json::object();

    nlohmann::json answer() {
        std::lock_guard lock(mutex);
        return withOverlay(defaultVersionAnswer(), overlay);
    }
};

std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

void updatePromocode(Server& server, const httplib::Request& request, httplib::Response& response) {
    const std::string playerId = param(request, "playerId");
    const std::string code = param(request, "promoCode");
    // Length is counted in bytes: 256 pass, 257 are refused. A missing parameter reads as empty
    // text and is refused too.
    if (code.empty() || code.size() > kMaxPromoCodeLength) {
        sendJson(
            response,
            {{"result", "ERROR"},
             {"error", "promoCode must hold 1 to " + std::to_string(kMaxPromoCodeLength) + " characters"}},
            400);
        return;
    }
    Database& database = server.database();
    const std::optional<PlayerSession> session = PlayerStore(database).find(playerId);
    // maskedValue takes JSON, so the parameter is wrapped as a string. An unknown player, a
    // sessionId that yields no number and the number of another session all get the same answer
    // below.
    const std::optional<double> sent = maskedValue(nlohmann::json(param(request, "sessionId")));
    if (!session || !sent || *sent != static_cast<double>(session->sessionNumber)) {
        sendJson(response, {{"result", "SESSION"}});
        return;
    }
    if (auto stored = database.exec("INSERT INTO promo_codes (player_id, code, received_ms) VALUES (?, ?, ?)",
                                    {playerId, code, serverNowMs()});
        !stored) {
        sendJson(response, {{"result", "ERROR"}, {"error", stored.error()}}, 500);
        return;
    }
    sendJson(response, {{"result", "OK"}});
}

}  // namespace

void addStartHandlers(Server& server) {
    // Owned jointly by the closures below, so the state outlives this function for as long as one
    // of them is kept.
    auto version = std::make_shared<VersionState>();
    server.addResetHook([version] {
        std::lock_guard lock(version->mutex);
        version->overlay = nlohmann::json::object();
    });
    server.addHandler(Method::Get, "/versionCheck",
                      [version](const httplib::Request&, httplib::Response& response) {
                          sendJson(response, version->answer());
                      });
    server.addHandler(Method::Get, "/updatePromocode",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          updatePromocode(server, request, response);
                      });

    server.addHandler(
        Method::Post, "/_control/versionCheck",
        [version](const httplib::Request& request, httplib::Response& response) {
            const nlohmann::json overlay = pf::json::parseOrDiscarded(request.body);
            // A body that does not parse comes back discarded and so is not an object either; this
            // one test covers both.
            if (!overlay.is_object()) {
                sendJson(response, {{"error", "an object expected"}}, 400);
                return;
            }
            // event is checked apart from the table below, as it may be an object. contains() has
            // to come first: operator[] on a const object must not be given a missing key.
            if (overlay.contains("event") && !overlay["event"].is_object() && !overlay["event"].is_null()) {
                sendJson(response, {{"error", "event must be an object or null"}}, 400);
                return;
            }
            if (auto wrong = wrongType(overlay, {{"result", Expected::Text, true},
                                                 {"minMobileClientVersion", Expected::Text, true},
                                                 {"currentClientVersion", Expected::Text, true},
                                                 {"blockedVersions", Expected::TextList, true},
                                                 {"serverVersion", Expected::Text, true}})) {
                sendJson(response, {{"error", *wrong}}, 400);
                return;
            }
            {
                // The block releases the mutex before answer() locks it again; held any longer,
                // this request would wait on itself. All checks are done by now, so a refused body
                // leaves the overlay unchanged.
                std::lock_guard lock(version->mutex);
                changeOverlay(version->overlay, overlay);
            }
            sendJson(response, {{"answer", version->answer()}});
        });
    server.addHandler(Method::Get, "/_control/promoCodes",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          auto rows = server.database().query(
                              "SELECT code FROM promo_codes WHERE player_id = ? ORDER BY rowid",
                              {param(request, "playerId")});
                          if (!rows) {
                              sendJson(response, {{"error", rows.error()}}, 500);
                              return;
                          }
                          // Starts as an array so that a player without codes gets [] and not
                          // null.
                          nlohmann::json codes = nlohmann::json::array();
                          for (const nlohmann::json& row : *rows) {
                              codes.push_back(row["code"]);
                          }
                          sendJson(response, {{"codes", codes}});
                      });
}

}  // namespace velloran::devserver
