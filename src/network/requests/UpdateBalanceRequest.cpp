/*
 * Sends balance-changing calls one at a time and keeps the rest in one static queue shared by the
 * whole run. GET() and POST_withSession() pack their arguments into an entry for issue(), which
 * either queues it or marks the queue busy and hands it to RequestLoader. A completed call runs
 * the caller's callback and then next(), which starts the front entry or reports that the queue is
 * settled or held. A failed call only unlocks the queue. Across a session change, suspend() must
 * come before resumeUnderSession(), which renews the check values and starts the queue again.
 */
#include "network/requests/UpdateBalanceRequest.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/ProtectedNumber.h"
#include "platform/core/CallbackGuard.h"
#include "player/Player.h"

namespace velloran {

namespace {

// Each check value of a call masks its amount field plus the session number.
struct CheckValue {
    const char* check;
    const char* amount;
};
constexpr CheckValue CHECK_VALUES[] = {{.check = "ccap", .amount = "seq"},
                                       {.check = "option", .amount = "bundleId"}};

// A missing field counts as 0, while one that does not read back raises std::range_error, which
// both callers catch.
double maskedField(const pf::json::Value& fields, const char* key) {
    const auto field = fields.find(key);
    return field == fields.end() ? 0 : ProtectedNumber::fromJson(*field).getValue();
}

}  // namespace

void UpdateBalanceRequest::resetForTests() {
    ready_ = true;
    queue_.clear();
    suspended_ = false;
    failedCalls_ = 0;
    // A new session number makes callbacks left over from an earlier test leave failedCalls_
    // alone.
    ++session_;
}

bool UpdateBalanceRequest::isSettled() {
    return ready_ && queue_.empty() && failedCalls_ == 0;
}

void UpdateBalanceRequest::suspend() {
    suspended_ = true;
}

void UpdateBalanceRequest::resumeUnderSession(const std::optional<std::string>& sessionID) {
    try {
        // Read before the loop, so an unreadable session id throws while every entry is still as
        // it was.
        const double session = sessionNumber(sessionID);
        for (Entry& entry : queue_) {
            // Calls issued without fields carry null here and have no check value to renew.
            if (!entry.fields.is_object()) continue;
            for (const CheckValue& value : CHECK_VALUES) {
                if (entry.fields.contains(value.check) && entry.fields.contains(value.amount)) {
                    // The check value is rebuilt from the amount, not from the old check value, so
                    // the old session number is not needed. An amount of 50 under session number
                    // 1000 gives the masked form of 1050.
                    entry.fields[value.check] = masked(maskedField(entry.fields, value.amount) + session);
                }
            }
        }
    } catch (const std::range_error&) {
        // The server refuses them either way; they still leave, so that the queue moves on.
        DebugConsole::getInstance().error(
            "the waiting balance calls keep their check values: no session number");
    }
    // These three change before issue() runs: a queue still suspended would only take the entry
    // back, and the call must capture the new session number. Callbacks of the old session then no
    // longer match session_, so a late retry cannot push the zeroed count to -1.
    suspended_ = false;
    failedCalls_ = 0;
    ++session_;
    // If a call is still on its way, nothing leaves here; its completion moves the queue on
    // through next().
    if (ready_ && !queue_.empty()) {
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        issue(std::move(entry));
    }
}

// Sums only entries still in the queue; reports that have already left in a batch are not counted.
// A waiting "v2/crossUpdate" with partition 30 and idle 10 adds 20, and a "v2/freeSpin" with
// partition 5 adds 5, which gives 25.
double UpdateBalanceRequest::queuedSpinAmount() {
    double amount = 0;
    for (const Entry& entry : queue_) {
        if (entry.kind != Kind::PostWithSession || !isBatched(entry.urlOrPath) || !entry.fields.is_object()) {
            continue;
        }
        // Caught for each entry, so one unreadable report does not stop the others from being
        // summed.
        try {
            amount += maskedField(entry.fields, "partition");
            if (entry.urlOrPath == "v2/crossUpdate") amount -= maskedField(entry.fields, "idle");
        } catch (const std::range_error&) {
            DebugConsole::getInstance().error("a waiting spin report holds an unreadable amount");
        }
    }
    return amount;
}

bool UpdateBalanceRequest::isBatched(const std::string& path) {
    return path == "v2/crossUpdate" || path == "v2/freeSpin";
}

void UpdateBalanceRequest::GET(const std::string& url, CompleteCallback complete, bool failOnError,
                               int errorId, pf::json::Value fields,
                               RequestLoader::ErrorCallback errorCallback) {
    issue({.kind = Kind::Get,
           .urlOrPath = url,
           .complete = std::move(complete),
           .failOnError = failOnError,
           .errorId = errorId,
           .fields = std::move(fields),
           .errorCallback = std::move(errorCallback),
           .failed = {}});
}

void UpdateBalanceRequest::POST_withSession(const std::string& path, CompleteCallback complete,
                                            bool failOnError, int errorId, pf::json::Value fields,
                                            RequestLoader::ExtraErrorCallback failed) {
    issue({.kind = Kind::PostWithSession,
           .urlOrPath = path,
           .complete = std::move(complete),
           .failOnError = failOnError,
           .errorId = errorId,
           .fields = std::move(fields),
           .errorCallback = {},
           .failed = std::move(failed)});
}

UpdateBalanceRequest::CompleteCallback UpdateBalanceRequest::resolving(
    const pf::core::Deferred<Reply>& deferred) {
    return [deferred](const Reply& reply) { deferred.resolve(reply); };
}

double UpdateBalanceRequest::whole(double amount) {
    // Truncation is symmetric around zero: 2.9 becomes 2 and -2.9 becomes -2.
    return std::trunc(amount);
}

std::string UpdateBalanceRequest::masked(double value) {
    return ProtectedNumber(value).get();
}

double UpdateBalanceRequest::sessionNumber(const std::optional<std::string>& sessionID) {
    return sessionID && !sessionID->empty() ? ProtectedNumber(*sessionID).getValue() : 0;
}

double UpdateBalanceRequest::publishedSessionNumber() {
    return ClientConfig::player ? sessionNumber(ClientConfig::player->sessionID()) : 0;
}

pf::json::Value UpdateBalanceRequest::myPlayerId() {
    return Player::myPlayerId ? pf::json::Value(*Player::myPlayerId) : pf::json::Value();
}

std::string UpdateBalanceRequest::publishedPlayerId() {
    return ClientConfig::player ? ClientConfig::player->getId() : std::string();
}

// The only way to the loader. Callers that take an entry from the queue must do so while the queue
// is unlocked and not suspended, or the entry goes back in at the end and loses its place.
void UpdateBalanceRequest::issue(Entry entry) {
    if (!ready_ || suspended_) {
        queue_.push_back(std::move(entry));
        return;
    }
    // Locked before the loader is called, so that an ending reported from inside that call would
    // still leave the queue unlocked.
    ready_ = false;

    // A lone report is wrapped in the same {data, playerId} form as a batch. Joining stops at the
    // first entry of another kind or path, which keeps the order: with "v2/freeSpin" A leaving and
    // B (same path), C ("v2/crossUpdate") and D ("v2/freeSpin") waiting, data is [A, B], and D
    // stays behind C. The batch goes out with the first report's callbacks, error id and playerId.
    if (entry.kind == Kind::PostWithSession && isBatched(entry.urlOrPath)) {
        pf::json::Value first = entry.fields.is_object() ? entry.fields : pf::json::Value::object();
        pf::json::Value playerId = first.value("playerId", pf::json::Value());
        pf::json::Value data = pf::json::Value::array();
        data.push_back(std::move(first));
        while (!queue_.empty() && queue_.front().kind == Kind::PostWithSession &&
               queue_.front().urlOrPath == entry.urlOrPath) {
            data.push_back(std::move(queue_.front().fields));
            queue_.pop_front();
        }
        entry.fields = pf::json::Value{{"data", std::move(data)}, {"playerId", std::move(playerId)}};
    }

    // A fatal call that failed for good is owed until the alert's retry of it completes.
    auto failed = std::make_shared<bool>(false);
    RequestLoader::ExtraErrorCallback onFailure = [failed, fatal = entry.failOnError, session = session_,
                                                   tell = std::move(entry.failed)] {
        // The flag is shared with onComplete, so a call that fails again on each retry is counted
        // once, and its later success takes back exactly that one.
        if (fatal && !*failed && session == session_) {
            *failed = true;
            ++failedCalls_;
        }
        setReady();
        if (tell) pf::core::guarded([&] { tell(); });
    };
    // The caller's callback runs guarded, so that a throwing listener cannot keep the queue locked.
    CompleteCallback onComplete = [complete = std::move(entry.complete), failed,
                                   session = session_](const Reply& reply) {
        if (*failed && session == session_) {
            --failedCalls_;
        }
        *failed = false;
        // On an ordinary completion ready_ is still false here, so calls issued by the callback
        // line up behind those already waiting.
        if (complete) {
            pf::core::guarded([&] { complete(reply); });
        }
        next();
    };
    if (entry.kind == Kind::Get) {
        RequestLoader::GET(entry.urlOrPath, std::move(onComplete), entry.failOnError, entry.errorId,
                           std::move(entry.fields), std::move(entry.errorCallback), std::move(onFailure));
    } else {
        RequestLoader::POST_withSession(entry.urlOrPath, std::move(onComplete), entry.failOnError,
                                        entry.errorId, std::move(entry.fields), std::move(onFailure));
    }
}

void UpdateBalanceRequest::next() {
    ready_ = true;
    if (!queue_.empty() && !suspended_) {
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        issue(std::move(entry));
    } else if (suspended_) {
        // Settled is not reported while held, even with an empty queue; whoever suspended the
        // queue waits for this signal instead.
        endedWhileHeld.dispatch();
    } else if (isSettled()) {
        settled.dispatch();
    }
}

void UpdateBalanceRequest::setReady() {
    ready_ = true;
}

}  // namespace velloran
