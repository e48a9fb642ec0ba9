/*
 * Runs a server call as a series of attempts, each started by load() and identified by a number
 * that its timer and transfer callbacks compare with attempt_ before they act. A response goes to
 * handleResponse, which ends in the completed signal or passes a bad reply to fail(). Time-outs
 * and transport errors go to fail() directly, which either calls load() again or dispatches error.
 * A request that cannot be built skips fail() and its retries. endAttempt() closes an attempt on
 * all these paths before anything else happens.
 */
#include "network/NetworkRequest.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "common/ClientConfig.h"
#include "common/DebugConsole.h"
#include "common/ILogglyClient.h"
#include "common/InstanceManager.h"
#include "common/LogRedactor.h"
#include "common/Util.h"
#include "network/StateBlock.h"
#include "platform/core/CallbackGuard.h"
#include "platform/net/HttpClient.h"
#include "version/IVersionConfig.h"
#include "version/VersionConfig.h"

namespace velloran {

namespace {

// A registered version configuration takes precedence; the shared VersionConfig instance serves
// only while none is registered.
std::string buildNumber() {
    const std::shared_ptr<IVersionConfig>& registered = InstanceManager::versionConfig();
    return registered ? registered->getBuildNumber() : VersionConfig::getInstance()->getBuildNumber();
}

const char* flagText(bool flag) {
    return flag ? "true" : "false";
}

}  // namespace

// Anything but an object, such as the nullptr that RequestLoader passes by default, is replaced by
// an empty object, so that createRequestData can set its keys by name.
NetworkRequest::NetworkRequest(bool usePost, std::string url, pf::json::Value urlVariables, int64_t timeout,
                               int retryTimes)
    : usePost_(usePost),
      url_(std::move(url)),
      urlVariables_(urlVariables.is_object() ? std::move(urlVariables) : pf::json::Value::object()),
      timeout_(timeout),
      retryTimes_(retryTimes) {}

NetworkRequest::~NetworkRequest() {
    transfer_.cancel();
}

void NetworkRequest::setLogglyClient(std::shared_ptr<ILogglyClient> client) {
    loggly_ = std::move(client);
}

const std::shared_ptr<ILogglyClient>& NetworkRequest::logglyClient() {
    return loggly_;
}

// Works on a copy, so urlVariables_ keeps only the caller's own values and a retry picks up the
// build number and guest flag afresh. The common parameters are set last and replace variables of
// the same name.
pf::json::Value NetworkRequest::createRequestData() {
    pf::json::Value data = urlVariables_;
    data["clientType"] = Util::getPlatformCode();
    data["build"] = buildNumber();
    data["guest"] = ClientConfig::guest;
    return data;
}

pf::json::Value NetworkRequest::loggedVariables() const {
    return LogRedactor::redact(urlVariables_);
}

std::string NetworkRequest::loggedReply(const std::string& body, const pf::json::Value& /*reply*/) const {
    return body;
}

// Silences only the two debug lines for the request and its reply; errors and retries of such a
// call are still logged.
bool NetworkRequest::quietUrl() const {
    return url_.find("keepAlive") != std::string::npos;
}

std::string NetworkRequest::variableText(const pf::json::Value& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return flagText(value.get<bool>());
    }
    if (value.is_number_integer()) {
        return value.dump();
    }
    // Whole numbers held as floating point lose their fraction part: 5.0 travels as "5", while 2.5
    // falls through to dump(). The 1e21 limit keeps the text to 21 digits, which with a sign and
    // the terminator takes 23 of the 32 bytes. The isfinite test comes first because an infinity
    // equals its own trunc().
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e21) {
            char text[32];
            std::snprintf(text, sizeof text, "%.0f", number);
            return text;
        }
        // JSON has no notation for NaN or the infinities, so they are spelled out here before
        // dump() is reached.
        if (std::isnan(number)) {
            return "NaN";
        }
        if (std::isinf(number)) {
            return number > 0 ? "Infinity" : "-Infinity";
        }
        return value.dump();
    }
    return pf::json::stringify(value);
}

// Each top-level key becomes one field; a nested object or array is not flattened but travels as
// JSON text in its field.
pf::net::HttpFields NetworkRequest::toFields(const pf::json::Value& data) {
    pf::net::HttpFields fields;
    if (!data.is_object()) {
        return fields;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        fields.emplace_back(it.key(), variableText(it.value()));
    }
    return fields;
}

// Leaves retry_ alone, because fail() calls this for each repeat and the count has to survive from
// one attempt to the next.
void NetworkRequest::load() {
    endAttempt();
    const uint64_t attempt = ++attempt_;
    loading_ = true;

    if (!quietUrl()) {
        DebugConsole::getInstance().debug(url_ + ": " + pf::json::stringify(loggedVariables()));
    }

    pf::net::HttpRequest request{.method = usePost_ ? pf::net::HttpMethod::Post : pf::net::HttpMethod::Get,
                                 .url = url_};
    pf::net::HttpFields fields;
    try {
        fields = toFields(createRequestData());
    } catch (const std::exception& e) {
        // The call cannot be sent at all (a session number that does not read back, say): trying
        // again would fail alike, so the series ends at once in the error path, where a queued
        // call unlocks its queue and the failure is reported.
        DebugConsole::getInstance().error(url_ + ": the request could not be made: " + e.what());
        endAttempt();
        // A later load() on this object then starts with its full number of retries.
        retry_ = 0;
        std::shared_ptr<NetworkRequest> keepAlive = shared_from_this();
        error.dispatch(NetworkError(false, "requestError", -1, -1));
        return;
    }
    if (usePost_) {
        request.form = std::move(fields);
    } else {
        request.query = std::move(fields);
    }

    // Without a time-out, only the transfer's outcome or another load() ends the attempt. The
    // attempt number is captured by value, so a timer that outlives its attempt does nothing.
    if (timeout_ > 0) {
        std::weak_ptr<NetworkRequest> weak = weak_from_this();
        timer_ = calls_.keep(pf::core::Clock::runtime().schedule(timeout_, [weak, attempt] {
            if (auto self = weak.lock(); self && self->attempt_ == attempt) {
                self->fail(NetworkError(true, "timer", -1, -1));
            }
        }));
    }

    // The transfer holds the call until it delivers; every outcome checks that it still belongs
    // to the current attempt.
    std::shared_ptr<NetworkRequest> self = shared_from_this();
    pf::net::HttpCallbacks callbacks{
        .onComplete =
            [self, attempt](const pf::net::HttpResponse& response) {
                if (self->attempt_ == attempt) {
                    self->handleResponse(response);
                }
            },
        .onError =
            [self, attempt](const pf::net::HttpError& failure) {
                if (self->attempt_ != attempt) {
                    return;
                }
                switch (failure.kind) {
                    case pf::net::HttpErrorKind::IoError:
                        self->fail(NetworkError(false, "ioError", failure.errorId, -1));
                        break;
                    case pf::net::HttpErrorKind::SecurityError:
                        self->fail(NetworkError(false, "securityError", failure.errorId, -1));
                        break;
                    case pf::net::HttpErrorKind::HttpStatus:
                        self->fail(NetworkError(false, "httpStatus", -1, failure.status));
                        break;
                }
            },
    };
    transfer_ = pf::net::HttpClient::instance().send(std::move(request), std::move(callbacks));
    // Should send() deliver an outcome before it returns, attempt_ has already moved on and this
    // message would be wrong. It is therefore limited to an attempt that is still open but has no
    // active transfer.
    if (!transfer_.active() && attempt_ == attempt && loading_) {
        // Nothing to wait for but the time-out.
        DebugConsole::getInstance().error("NetworkRequest: the request to " + url_ + " could not be started");
    }
}

// May be called several times for one attempt, as handleResponse followed by fail() does; the
// extra call merely raises the number again. On a new object the first load() raises attempt_ to 1
// here and then to 2 for the attempt itself. If that attempt times out, fail() makes it 3, and the
// retry runs as 5, so a late callback carrying 2 no longer matches.
void NetworkRequest::endAttempt() {
    timer_.cancel();
    transfer_.cancel();
    transfer_ = pf::net::RequestHandle();
    ++attempt_;
    loading_ = false;
}

// Ends the attempt first, so that the time-out cannot fire for a call that has been answered. Any
// status other than 200 counts as a failure, 204 included.
void NetworkRequest::handleResponse(const pf::net::HttpResponse& response) {
    endAttempt();
    if (response.status != 200) {
        fail(NetworkError(false, "httpStatus", -1, response.status));
        return;
    }
    pf::core::Result<pf::json::Value> parsed = pf::json::parseUnwrapped(response.body);
    // For an ordinary call the reply [1,2] fails here and may be retried; after
    // setAcceptsList(true) it is delivered.
    if (!parsed || !(parsed->is_object() || (acceptsList_ && parsed->is_array()))) {
        DebugConsole::getInstance().error(url_ + ": the reply is not a JSON object: " +
                                          (parsed ? std::string(parsed->type_name()) : parsed.error()));
        fail(NetworkError(false, "parseError", -1, -1));
        return;
    }
    if (!quietUrl()) {
        DebugConsole::getInstance().debug(url_ + ": " + loggedReply(response.body, parsed.value()));
    }
    // Listeners may start another series on this object or drop the last reference to it.
    std::shared_ptr<NetworkRequest> keepAlive = shared_from_this();
    // Moved out only now, because loggedReply above still needs the parsed value.
    const pf::json::Value reply = std::move(parsed.value());
    // A listener that throws is reported and skipped: the call still completes, so that nothing
    // waiting for it (the queue of balance-changing calls) waits for ever.
    if (StateBlock::hasBlock(reply)) {
        StateBlock::apply(reply["v2"]);
    }
    pf::core::guarded([&] { completed.dispatch(reply); });
    completed.removeAll();
    error.removeAll();
}

// Decides between a repeat and the final report. With retryTimes_ at 2, the failures seen with
// retry_ at 0 and 1 are repeated, and the third, with retry_ at 2, is dispatched. With retryTimes_
// at 0 the first failure is final.
void NetworkRequest::fail(const NetworkError& failure) {
    endAttempt();
    if (retryTimes_ > 0 && retry_ < retryTimes_) {
        DebugConsole::getInstance().error(
            std::string("network_error_retry, timeout = ") + flagText(failure.timeout()) +
            ", errorType = " + failure.errorType() + ", id = " + std::to_string(failure.id()) +
            ", status = " + std::to_string(failure.status()) + ", url = " + url_ +
            ", retryTimes = " + std::to_string(retryTimes_) + ", retry = " + std::to_string(retry_));
        if (loggly_) {
            loggly_->send("network_error_retry", pf::json::Value{{"timeout", failure.timeout()},
                                                                 {"errorType", failure.errorType()},
                                                                 {"id", failure.id()},
                                                                 {"status", failure.status()},
                                                                 {"url", url_},
                                                                 {"retryTimes", retryTimes_},
                                                                 {"retry", retry_}});
        }
        // Counted before load(), which can end the series itself and reset retry_ to 0 when the
        // request cannot be made; counting afterwards would leave it at 1.
        ++retry_;
        load();
        return;
    }
    // Reset before the dispatch, since a listener may call load() right away and that series needs
    // its full retries.
    retry_ = 0;
    std::shared_ptr<NetworkRequest> keepAlive = shared_from_this();
    error.dispatch(failure);
}

}  // namespace velloran
