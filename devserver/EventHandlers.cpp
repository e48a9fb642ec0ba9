#include <memory>

#include "devserver/GameServerState.h"
#include "devserver/Server.h"
#include "devserver/StateHandlers.h"
#include "platform/json/Json.h"

namespace velloran::devserver {

namespace {

// The promotion event of the scripted state block: an object is the record every later reply's
// "v2" carries under "event" ("endsInMs" is turned into an "endTime" that many ms after now on
// the server's clock); null takes the key out, so replies say that no event runs.
void setEvent(GameServerState& state, const httplib::Request& request, httplib::Response& response) {
    const nlohmann::json script = pf::json::parseOrDiscarded(request.body);
    if (!script.is_object() || !script.contains("event") ||
        !(script["event"].is_object() || script["event"].is_null())) {
        sendJson(response, {{"error", "{\"event\": object or null} expected"}}, 400);
        return;
    }
    nlohmann::json event = script["event"];
    if (event.is_object() && event.contains("endsInMs")) {
        if (!event["endsInMs"].is_number()) {
            sendJson(response, {{"error", "endsInMs must be a number"}}, 400);
            return;
        }
        event["endTime"] = serverNowMs() + event["endsInMs"].get<int64_t>();
        event.erase("endsInMs");
    }
    std::lock_guard lock(state.mutex);
    if (!state.stateBlock.is_object()) state.stateBlock = nlohmann::json::object();
    if (event.is_null()) {
        state.stateBlock.erase("event");
    } else {
        state.stateBlock["event"] = std::move(event);
    }
    sendJson(response, {{"block", state.stateBlock}});
}

}  // namespace

void addEventHandlers(Server& server, const std::shared_ptr<GameServerState>& state) {
    server.addHandler(Method::Post, "/_control/event",
                      [state](const httplib::Request& request, httplib::Response& response) {
                          setEvent(*state, request, response);
                      });
}

}  // namespace velloran::devserver
