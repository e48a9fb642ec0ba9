#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "devserver/Database.h"
#include "platform/core/Result.h"

namespace velloran::devserver {

struct PlayerSession {
    std::string playerId;
    int64_t sessionNumber = 0;  // S: masks the message key of every session call
};

// The players of the stand-in server and the session number each was last issued, kept in the
// server's SQLite database so that they survive a restart. Issuing a new session makes every
// session call enciphered with the old one stale: the server answers those with "SESSION".
//
// A thin view over the database; make one wherever it is needed.
class PlayerStore {
public:
    explicit PlayerStore(Database& database) : database_(database) {}

    // The player of that external id, made when new; either way with a freshly issued session.
    pf::core::Result<PlayerSession> login(const std::string& externalId);
    // Issues a new session number to an existing player.
    pf::core::Result<PlayerSession> renewSession(const std::string& playerId);
    std::optional<PlayerSession> find(const std::string& playerId);

    // A session number from a non-deterministic source: eleven or twelve decimal digits, so that
    // S plus an eight-digit key stays far inside the range of a masked number.
    static int64_t drawSessionNumber();

private:
    Database& database_;
};

}  // namespace velloran::devserver
