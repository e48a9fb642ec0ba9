#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "network/RequestLoader.h"
#include "platform/core/Promise.h"
#include "platform/core/Signal.h"
#include "platform/json/Json.h"

namespace velloran {

// The one app-wide queue of the calls that change the player's balance on the server. At most one
// of them is on its way at a time; later ones wait in order of issue, whatever their kind, and
// spin reports ("v2/crossUpdate", "v2/freeSpin") that wait next to each other leave together as
// one batch: the call's fields go out as {data: [fields of every report], playerId}.
//
// Every issued call ends in its complete callback (which runs the caller's callback, then starts
// the next waiting call) or in its extra error callback (a final failure, an unreadable reply or
// the "SESSION" answer), which only unlocks the queue: the waiting calls stay until the next call
// is issued, or until the error alert's retry of the failed call completes.
//
// A new session of the player (a reload, or a re-read of the player record) makes every check
// value of the old one worthless to the server: the shell suspends the queue while the session is
// replaced, and resumeUnderSession() makes the waiting calls' check values again under the new
// session number, their amounts unchanged, before they leave.
//
// Class-level state, kept for the whole run; subclasses are the individual calls, each with an
// exec() that fixes its fields at that moment.
class UpdateBalanceRequest {
public:
    using CompleteCallback = RequestLoader::CompleteCallback;
    using Reply = pf::json::Value;

    enum class Kind { Get, PostWithSession };

    // One waiting call.
    struct Entry {
        Kind kind = Kind::PostWithSession;
        std::string urlOrPath;
        CompleteCallback complete;
        bool failOnError = false;
        int errorId = 0;
        pf::json::Value fields;
        RequestLoader::ErrorCallback errorCallback;  // Get only
        // Runs when the call ends without an answer (a final failure, an unreadable reply,
        // "SESSION"), after the queue is unlocked.
        RequestLoader::ExtraErrorCallback failed;
    };

    virtual ~UpdateBalanceRequest() = default;

    // True when no balance-changing call is on its way.
    static bool ready() { return ready_; }
    static const std::deque<Entry>& queue() { return queue_; }
    // True when every call issued so far has been answered: none is on its way or waits, and
    // none that failed for good waits for the error alert's retry.
    static bool isSettled();
    // Dispatched when an answer leaves the queue settled.
    inline static pf::core::Signal<> settled;

    // Holds every waiting and newly issued call in the queue until resumeUnderSession(); a call
    // already on its way ends as usual.
    static void suspend();
    static bool isSuspended() { return suspended_; }
    // Dispatched when the call on its way ends while the queue is held: nothing is on its way any
    // more, and the waiting calls stay.
    inline static pf::core::Signal<> endedWhileHeld;
    // The player's session was replaced: the check values of the waiting calls are made again with
    // the new session number (their amounts unchanged), the calls that failed for good under the
    // old session are given up (their alert went with it), and the queue moves on.
    static void resumeUnderSession(const std::optional<std::string>& sessionID);
    // What the waiting spin reports will still change on the server's balance once applied: each
    // paid report its win minus its wager, each free spin's report its win.
    static double queuedSpinAmount();

    // Tests only: an empty, unlocked queue.
    static void resetForTests();

    // The paths whose waiting neighbours join one batch.
    static bool isBatched(const std::string& path);

protected:
    static void GET(const std::string& url, CompleteCallback complete, bool failOnError, int errorId,
                    pf::json::Value fields = nullptr, RequestLoader::ErrorCallback errorCallback = {});
    static void POST_withSession(const std::string& path, CompleteCallback complete, bool failOnError,
                                 int errorId, pf::json::Value fields = nullptr,
                                 RequestLoader::ExtraErrorCallback failed = {});

    // A complete callback that resolves `deferred` with the reply (never rejected: after a
    // failure the promise stays pending).
    static CompleteCallback resolving(const pf::core::Deferred<Reply>& deferred);

    // A whole-number amount: cut toward zero in double precision, so that amounts keep the masked
    // numbers' whole range (up to 2^51) instead of wrapping at 2^31.
    static double whole(double amount);
    // The 16-character text form of a new masked number of `value`.
    static std::string masked(double value);
    // The session number S held by a session id text (the player's sessionID); 0 without one. A
    // text that does not read back raises the masked number's range error; exec() reads it before
    // the queue is touched, so the caller hears it and nothing is issued.
    static double sessionNumber(const std::optional<std::string>& sessionID);
    // S of the published player; 0 while none is published.
    static double publishedSessionNumber();
    // Player::myPlayerId as a field value (null before login).
    static pf::json::Value myPlayerId();
    // Player.getId of the published player ("" while none is published).
    static std::string publishedPlayerId();

private:
    static void issue(Entry entry);
    static void next();
    static void setReady();

    inline static bool ready_ = true;
    inline static std::deque<Entry> queue_;
    inline static bool suspended_ = false;
    // Fatal calls that failed for good and wait for the alert's retry, counted per session so that
    // a retry of a given-up call does not count down the calls of the next one.
    inline static int failedCalls_ = 0;
    inline static uint64_t session_ = 0;
};

}  // namespace velloran
