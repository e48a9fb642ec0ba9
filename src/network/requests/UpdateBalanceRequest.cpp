#include "network/requests/UpdateBalanceRequest.h"

#include <cmath>
#include <utility>

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "platform/core/CallbackGuard.h"
#include "player/Player.h"

namespace velloran {

void UpdateBalanceRequest::resetForTests() {
    ready_ = true;
    queue_.clear();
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
           .errorCallback = std::move(errorCallback)});
}

void UpdateBalanceRequest::POST_withSession(const std::string& path, CompleteCallback complete,
                                            bool failOnError, int errorId, pf::json::Value fields) {
    issue({.kind = Kind::PostWithSession,
           .urlOrPath = path,
           .complete = std::move(complete),
           .failOnError = failOnError,
           .errorId = errorId,
           .fields = std::move(fields),
           .errorCallback = {}});
}

UpdateBalanceRequest::CompleteCallback UpdateBalanceRequest::resolving(
    const pf::core::Deferred<Reply>& deferred) {
    return [deferred](const Reply& reply) { deferred.resolve(reply); };
}

double UpdateBalanceRequest::whole(double amount) {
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

void UpdateBalanceRequest::issue(Entry entry) {
    if (!ready_) {
        queue_.push_back(std::move(entry));
        return;
    }
    ready_ = false;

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

    // The caller's callback runs guarded, so that a throwing listener cannot keep the queue locked.
    CompleteCallback onComplete = [complete = std::move(entry.complete)](const Reply& reply) {
        if (complete) {
            pf::core::guarded([&] { complete(reply); });
        }
        next();
    };
    if (entry.kind == Kind::Get) {
        RequestLoader::GET(entry.urlOrPath, std::move(onComplete), entry.failOnError, entry.errorId,
                           std::move(entry.fields), std::move(entry.errorCallback), setReady);
    } else {
        RequestLoader::POST_withSession(entry.urlOrPath, std::move(onComplete), entry.failOnError,
                                        entry.errorId, std::move(entry.fields), setReady);
    }
}

void UpdateBalanceRequest::next() {
    ready_ = true;
    if (!queue_.empty()) {
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        issue(std::move(entry));
    }
}

void UpdateBalanceRequest::setReady() {
    ready_ = true;
}

}  // namespace velloran
