/*
 * Answers the environment query from a scripted value and lets tests set that value and see what
 * was last asked. The handlers and the reset hook share one state object, kept alive by the
 * shared_ptr each of them captures, and take its mutex for every access. A scripted value stays in
 * force until the next POST or a server reset.
 */
#include "devserver/EnvironmentHandlers.h"

#include <memory>
#include <mutex>

#include "devserver/Server.h"
#include "platform/json/Json.h"

namespace velloran::devserver {

namespace {

struct EnvironmentState {
    std::mutex mutex;
    nlohmann::json environment = "local";  // null: the answer has no member
    nlohmann::json lastQuery = nullptr;
};

}  // namespace

void addEnvironmentHandlers(Server& server) {
    auto state = std::make_shared<EnvironmentState>();
    server.addResetHook([state] {
        std::lock_guard lock(state->mutex);
        state->environment = "local";
        state->lastQuery = nullptr;
    });
    server.addHandler(Method::Get, "/getEnvironment",
                      [state](const httplib::Request& request, httplib::Response& response) {
                          nlohmann::json query = nlohmann::json::object();
                          // A parameter given more than once ends up with a single value, as each
                          // assignment replaces the one before.
                          for (const auto& [name, value] : request.params) {
                              query[name] = value;
                          }
                          nlohmann::json answer = nlohmann::json::object();
                          {
                              std::lock_guard lock(state->mutex);
                              // Recorded under the same lock that reads the answer, so a
                              // concurrent script or reset falls wholly before or after this
                              // request.
                              state->lastQuery = query;
                              if (!state->environment.is_null()) {
                                  answer["environment"] = state->environment;
                              }
                          }
                          sendJson(response, answer);
                      });
    server.addHandler(
        Method::Post, "/_control/environment",
        [state](const httplib::Request& request, httplib::Response& response) {
            const auto body = pf::json::parseOrDiscarded(request.body);
            // The order matters: body is const, and indexing a const object by a missing key is
            // undefined, so contains() must come first. A missing member is refused, while an
            // explicit null is a valid script.
            if (!body.is_object() || !body.contains("environment") ||
                !(body["environment"].is_string() || body["environment"].is_null())) {
                sendJson(response, {{"error", "{\"environment\": text or null} expected"}}, 400);
                return;
            }
            std::lock_guard lock(state->mutex);
            state->environment = body["environment"];
            sendJson(response, {{"environment", state->environment}});
        });
    server.addHandler(
        Method::Get, "/_control/environment", [state](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(state->mutex);
            sendJson(response, {{"environment", state->environment}, {"lastQuery", state->lastQuery}});
        });
}

}  // namespace velloran::devserver
