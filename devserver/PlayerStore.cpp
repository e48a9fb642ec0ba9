/*
 * Finds and creates players in the players table and issues their session numbers. login goes by
 * external id and creates a player that is missing, while renewSession and find go by the internal
 * id and create nothing. Issuing a number overwrites the stored one, so a player has one current
 * session at a time.
 */
#include "devserver/PlayerStore.h"

#include <chrono>
#include <mutex>
#include <random>

namespace velloran::devserver {

namespace {

// Reads the system clock directly, so an offset set through the control route does not shift a
// player's created_ms.
int64_t wallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string newPlayerId() {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    // The engine is shared by all threads and changes with each draw, so draws must take turns.
    std::lock_guard lock(mutex);
    std::uniform_int_distribution<uint64_t> digits(100000000000ULL, 999999999999ULL);
    return "p" + std::to_string(digits(engine));
}

}  // namespace

int64_t PlayerStore::drawSessionNumber() {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    std::lock_guard lock(mutex);
    // Even the largest value plus an eight-digit key, 999,999,999,999 + 99,999,999, stays far
    // below 2^53, so a double holds it exactly.
    std::uniform_int_distribution<int64_t> range(10'000'000'000LL, 999'999'999'999LL);
    return range(engine);
}

pf::core::Result<PlayerSession> PlayerStore::login(const std::string& externalId) {
    PlayerSession session;
    // The lookup and the write form one transaction, so no other write can come between finding no
    // player and inserting one.
    const pf::core::Status done = database_.transaction([&]() -> pf::core::Status {
        auto rows = database_.query("SELECT id FROM players WHERE external_id = ?", {externalId});
        if (!rows) {
            return pf::core::Status::failure(rows.error());
        }
        // Drawn before the branch because new and known players alike get a fresh number.
        session.sessionNumber = drawSessionNumber();
        if (rows->empty()) {
            session.playerId = newPlayerId();
            return database_.exec(
                "INSERT INTO players (id, external_id, session_number, created_ms) VALUES (?, ?, ?, ?)",
                {session.playerId, externalId, session.sessionNumber, wallMs()});
        }
        session.playerId = rows->front()["id"].get<std::string>();
        return database_.exec("UPDATE players SET session_number = ? WHERE id = ?",
                              {session.sessionNumber, session.playerId});
    });
    if (!done) {
        return pf::core::Result<PlayerSession>::failure(done.error());
    }
    return session;
}

pf::core::Result<PlayerSession> PlayerStore::renewSession(const std::string& playerId) {
    // Checked first because an UPDATE for an unknown id would change no row and still succeed.
    if (!find(playerId)) {
        return pf::core::Result<PlayerSession>::failure("no player " + playerId);
    }
    PlayerSession session{playerId, drawSessionNumber()};
    if (auto updated = database_.exec("UPDATE players SET session_number = ? WHERE id = ?",
                                      {session.sessionNumber, playerId});
        !updated) {
        return pf::core::Result<PlayerSession>::failure(updated.error());
    }
    return session;
}

std::optional<PlayerSession> PlayerStore::find(const std::string& playerId) {
    auto rows = database_.query("SELECT id, session_number FROM players WHERE id = ?", {playerId});
    // A failed query also yields nullopt, so callers cannot tell it from an unknown player.
    if (!rows || rows->empty()) {
        return std::nullopt;
    }
    return PlayerSession{rows->front()["id"].get<std::string>(),
                         rows->front()["session_number"].get<int64_t>()};
}

}  // namespace velloran::devserver
