// The gift calls that read the player's gifts: GET /getReward (one gift by id, in any state) and
// GET /getValidFreespins (the free spins still owed, per game and bet).
#include <memory>
#include <string>

#include "devserver/GameServerState.h"
#include "devserver/Server.h"
#include "devserver/StateHandlers.h"

namespace velloran::devserver {

namespace {

using Json = nlohmann::json;

std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// GET /getReward?playerId=&reward=: the gift record, "game" as a list as the state block carries it.
void getReward(Server& server, GameServerState& state, const httplib::Request& request,
               httplib::Response& response) {
    const std::string playerId = param(request, "playerId");
    const std::string giftId = param(request, "reward");
    auto rows = server.database().query(
        "SELECT id, type, value, game, message, status FROM gifts WHERE id = ? AND player_id = ?",
        {giftId, playerId});
    if (!rows) {
        sendJson(response, {{"result", "ERROR"}, {"error", rows.error()}}, 500);
        return;
    }
    if (rows->empty()) {
        sendJson(response, {{"result", "ERROR"}, {"error", "no such gift"}}, 404);
        return;
    }
    Json gift = rows->front();
    gift["game"] = gift["game"].is_string() ? Json::array({gift["game"]}) : Json::array();
    gift["result"] = "OK";
    sendJson(response, withStateBlock(std::move(gift), state, server.database(), playerId));
}

// GET /getValidFreespins?playerId=: {"freespins": [{game, betLevel, value, id}]} of the claimed
// free-spin gifts with spins left, oldest first.
void getValidFreespins(Server& server, const httplib::Request& request, httplib::Response& response) {
    auto rows = server.database().query(
        "SELECT game, bet_level AS betLevel, spins_left AS value, id FROM gifts WHERE player_id = ? AND "
        "type = 'FREESPINS' AND status = 'CLAIMED' AND spins_left > 0 AND game IS NOT NULL ORDER BY rowid",
        {param(request, "playerId")});
    if (!rows) {
        sendJson(response, {{"result", "ERROR"}, {"error", rows.error()}}, 500);
        return;
    }
    sendJson(response, {{"result", "OK"}, {"freespins", *rows}});
}

}  // namespace

void addGiftHandlers(Server& server, const std::shared_ptr<GameServerState>& state) {
    server.addHandler(Method::Get, "/getReward",
                      [&server, state](const httplib::Request& request, httplib::Response& response) {
                          getReward(server, *state, request, response);
                      });
    server.addHandler(Method::Get, "/getValidFreespins",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          getValidFreespins(server, request, response);
                      });
}

}  // namespace velloran::devserver
