#pragma once

#include <functional>
#include <string>

#include "common/JsonValue.h"

namespace velloran {

// One outcome of a remote event's request, handed to the sender's callback.
struct LogglyOutcome {
    enum class Kind { Complete, IoError, SecurityError, HttpStatus };
    Kind kind = Kind::Complete;
    int status = -1;   // the HTTP status for HttpStatus, else -1
    std::string text;  // the platform's text of the outcome
};

// The remote event log as callers see it.
class ILogglyClient {
public:
    // Runs for every outcome of the request, so possibly more than once (a status, then the
    // completion).
    using Callback = std::function<void(const LogglyOutcome&)>;

    virtual ~ILogglyClient() = default;

    // Sends one event; a null payload leaves out the event's `data`.
    virtual void send(const std::string& action, const pf::json::Value& payload, Callback callback) = 0;

    void send(const std::string& action) { send(action, pf::json::Value(), Callback()); }
    void send(const std::string& action, const pf::json::Value& payload) {
        send(action, payload, Callback());
    }
};

}  // namespace velloran
