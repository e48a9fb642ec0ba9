/*
 * Reads the encrypted calls a logged-in player sends, and registers the routes that take them and
 * that control sessions. A request is decoded against the session number stored for its player,
 * which yields the message key and then the JSON content, and the outcome is put in a shared log.
 * A handler runs only for a call that decoded fully; the other outcomes are answered here. Logging
 * in and renewing go through PlayerStore, and a server reset empties the log.
 */
#include "devserver/SessionCalls.h"

#include <stdexcept>

#include "common/ProtectedNumber.h"
#include "devserver/Server.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Des.h"
#include "platform/json/Json.h"

namespace velloran::devserver {

namespace {

// The bounds of k, the part of msg_id that serves as the key. Within them the decimal text is
// exactly eight digits long, which is the eight bytes a DES key takes.
constexpr int64_t kMinMessageKey = 10000000;
constexpr int64_t kMaxMessageKey = 99999999;
constexpr std::size_t kLoggedCalls = 256;

// Works on a copy of the call, so the path and player id read so far stay with the refusal and
// show up in the log.
SessionCall refused(SessionCall call, SessionCall::Outcome outcome, std::string reason) {
    call.outcome = outcome;
    call.reason = std::move(reason);
    return call;
}

// Unparsable bodies and JSON that is not an object both become an empty object, so the caller's
// text() finds no field and returns an empty string.
nlohmann::json parseBody(const httplib::Request& request) {
    auto body = pf::json::parseOrDiscarded(request.body);
    return body.is_object() ? body : nlohmann::json::object();
}

std::string text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

nlohmann::json sessionAnswer(const PlayerSession& session) {
    return {{"playerId", session.playerId},
            {"sessionID", maskedText(static_cast<double>(session.sessionNumber))}};
}

}  // namespace

std::string maskedText(double value) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    return ProtectedNumber(value).get();
}

const char* SessionCall::outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok:
            return "ok";
        case Outcome::Stale:
            return "stale";
        case Outcome::Malformed:
            return "malformed";
        case Outcome::UnknownPlayer:
            return "unknownPlayer";
    }
    return "malformed";
}

SessionCall decodeSessionCall(const std::string& path, const httplib::Request& request,
                              PlayerStore& players) {
    SessionCall call;
    call.path = path;
    if (!request.has_param("player_id") || !request.has_param("msg_id") || !request.has_param("content")) {
        return refused(call, SessionCall::Outcome::Malformed, "player_id, msg_id and content are required");
    }
    call.playerId = request.get_param_value("player_id");
    const std::optional<PlayerSession> session = players.find(call.playerId);
    if (!session) {
        return refused(call, SessionCall::Outcome::UnknownPlayer, "no such player");
    }

    double masked = 0;
    // ProtectedNumber reports text it cannot read with range_error; caught here, it becomes a
    // refusal instead of leaving the handler.
    try {
        masked = ProtectedNumber(request.get_param_value("msg_id")).getValue();
    } catch (const std::range_error& error) {
        return refused(call, SessionCall::Outcome::Malformed, std::string("msg_id: ") + error.what());
    }
    // With session number 5000 and k = 12345678 the client sends 12350678 masked, and the
    // subtraction gives k back. If the session number has since become 9000, the result is
    // 12341678, still in range, so the decryption below has to catch it; a result outside the
    // range is refused at once.
    const auto messageKey = static_cast<int64_t>(masked) - session->sessionNumber;
    if (messageKey < kMinMessageKey || messageKey > kMaxMessageKey) {
        return refused(call, SessionCall::Outcome::Stale, "msg_id does not fit the current session");
    }
    auto cipher = pf::codec::Base64::decode(request.get_param_value("content"));
    if (!cipher) {
        return refused(call, SessionCall::Outcome::Malformed, "content is not base64: " + cipher.error());
    }
    auto plain = pf::codec::Des::decryptEcb(std::to_string(messageKey), cipher.value());
    if (!plain) {
        return refused(call, SessionCall::Outcome::Stale, "content does not open with the current session");
    }
    auto content = pf::json::parseOrDiscarded(plain.value());
    // A wrong key can still decrypt to bytes of some kind; that they are not JSON is taken as a
    // sign of a changed session.
    if (content.is_discarded()) {
        return refused(call, SessionCall::Outcome::Stale, "content does not open with the current session");
    }
    if (!content.is_object()) {
        return refused(call, SessionCall::Outcome::Malformed, "content is not a JSON object");
    }
    // A missing or non-string playerId reads as empty text here and is compared as such.
    if (text(content, "playerId") != call.playerId) {
        return refused(call, SessionCall::Outcome::Malformed, "content names another player");
    }
    call.outcome = SessionCall::Outcome::Ok;
    call.content = std::move(content);
    return call;
}

SessionCallLog& SessionCallLog::instance() {
    static SessionCallLog log;
    return log;
}

void SessionCallLog::record(const SessionCall& call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    // The new call goes in first, so the 257th entry pushes out the oldest and 256 remain.
    if (calls_.size() > kLoggedCalls) {
        calls_.erase(calls_.begin());
    }
}

nlohmann::json SessionCallLog::toJson() const {
    std::lock_guard lock(mutex_);
    nlohmann::json list = nlohmann::json::array();
    for (const SessionCall& call : calls_) {
        // Only a call that decoded has content; for the others the field is null, and reason says
        // why.
        list.push_back({{"path", call.path},
                        {"playerId", call.playerId},
                        {"outcome", SessionCall::outcomeName(call.outcome)},
                        {"content", call.content},
                        {"reason", call.reason}});
    }
    return list;
}

void SessionCallLog::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// The path becomes part of a regular expression, so characters special there would need escaping;
// the log keeps it without the leading slash.
void addSessionCall(Server& server, const std::string& path, SessionHandler handler) {
    server.addHandler(
        Method::Post, "/" + path,
        [&server, path, handler = std::move(handler)](const httplib::Request& request,
                                                      httplib::Response& response) {
            PlayerStore players(server.database());
            const SessionCall call = decodeSessionCall(path, request, players);
            // Recorded before the outcome is looked at, so refused calls are in the log too, as
            // are calls whose handler fails.
            SessionCallLog::instance().record(call);
            switch (call.outcome) {
                case SessionCall::Outcome::Ok:
                    sendJson(response, handler(call, server));
                    return;
                case SessionCall::Outcome::Stale:
                    // The status stays 200: the result field alone tells the client of a stale
                    // session, unlike the 400 below.
                    sendJson(response, {{"result", "SESSION"}});
                    return;
                case SessionCall::Outcome::Malformed:
                case SessionCall::Outcome::UnknownPlayer:
                    sendJson(response, {{"result", "ERROR"}, {"error", call.reason}}, 400);
                    return;
            }
        },
        bodyLimit::kReportBatch);
}

void addSessionHandlers(Server& server) {
    server.addResetHook([] { SessionCallLog::instance().clear(); });

    addSessionCall(server, "echoSession", [](const SessionCall& call, Server&) {
        return nlohmann::json{{"result", "OK"}, {"content", call.content}};
    });

    server.addHandler(Method::Post, "/_control/players",
                      [&server](const httplib::Request& request, httplib::Response& response) {
                          const std::string externalId = text(parseBody(request), "externalId");
                          if (externalId.empty()) {
                              sendJson(response, {{"error", "externalId is required"}}, 400);
                              return;
                          }
                          auto session = PlayerStore(server.database()).login(externalId);
                          if (!session) {
                              sendJson(response, {{"error", session.error()}}, 500);
                              return;
                          }
                          sendJson(response, sessionAnswer(session.value()));
                      });
    server.addHandler(
        Method::Post, "/_control/players/renewSession",
        [&server](const httplib::Request& request, httplib::Response& response) {
            // A body without a playerId passes an empty id on, and whatever failure renewSession
            // reports is answered with 404.
            auto session = PlayerStore(server.database()).renewSession(text(parseBody(request), "playerId"));
            if (!session) {
                sendJson(response, {{"error", session.error()}}, 404);
                return;
            }
            sendJson(response, sessionAnswer(session.value()));
        });
    server.addHandler(Method::Get, "/_control/sessionCalls",
                      [](const httplib::Request&, httplib::Response& response) {
                          sendJson(response, {{"calls", SessionCallLog::instance().toJson()}});
                      });
}

}  // namespace velloran::devserver
