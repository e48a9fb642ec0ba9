#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/PlayerStore.h"

namespace velloran::devserver {

class Server;

// One session call as the server read it. The body holds player_id, msg_id (a masked number of
// k + S, S the player's session number) and content (base64 of DES-ECB of the JSON content under
// the eight ASCII digits of k).
struct SessionCall {
    enum class Outcome {
        Ok,
        Stale,      // the message does not open with the player's current session number
        Malformed,  // fields missing or unreadable, or the content names another player
        UnknownPlayer,
    };
    Outcome outcome = Outcome::Malformed;
    std::string path;
    std::string playerId;
    nlohmann::json content;  // when Ok
    std::string reason;      // when not Ok

    static const char* outcomeName(Outcome outcome);
};

// The wire text of a masked number of `value`. Masks are drawn from the process's one random
// source, which is not thread-safe: every handler thread masks through here.
std::string maskedText(double value);

// Reads a session call with the session number the server issued to its player.
SessionCall decodeSessionCall(const std::string& path, const httplib::Request& request, PlayerStore& players);

// The session calls read so far (newest last, at most a few hundred), for the tests; cleared by
// a server reset. Thread-safe.
class SessionCallLog {
public:
    static SessionCallLog& instance();
    void record(const SessionCall& call);
    nlohmann::json toJson() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<SessionCall> calls_;
};

// What a session call's handler answers for a call that was read; the server answers stale
// calls {"result": "SESSION"} and unreadable ones with status 400 before any handler runs.
using SessionHandler = std::function<nlohmann::json(const SessionCall& call, Server& server)>;

// Registers POST /<path> as a session call.
void addSessionCall(Server& server, const std::string& path, SessionHandler handler);

// POST /echoSession: a session call that answers {"result": "OK", "content": what it read}.
// The control routes of players and sessions:
//   POST /_control/players               {"externalId"} -> {"playerId", "sessionID"} (a login)
//   POST /_control/players/renewSession  {"playerId"} -> {"playerId", "sessionID"}: the old
//                                        session turns stale, as when the player logs in on
//                                        another device
//   GET  /_control/sessionCalls          -> {"calls": [{"path", "playerId", "outcome",
//                                           "content", "reason"}]}
void addSessionHandlers(Server& server);

}  // namespace velloran::devserver
