#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/JsonValue.h"
#include "network/NetworkError.h"
#include "platform/core/Clock.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/net/HttpTypes.h"
#include "platform/net/RequestHandle.h"

namespace velloran {

class ILogglyClient;

// One call to the game server, through the envelope every call shares: the common parameters
// (clientType, build, guest) added to each attempt, a time-out per attempt on the runtime clock,
// immediate retries with a remote "network_error_retry" event each, the JSON reply parsed (also
// when the server wraps it in a JSON string) and its state block applied before `completed`
// runs. A reply that is not a JSON object counts as a failed attempt, so that no caller waits
// for an answer that never comes.
//
// Made with std::make_shared (attempts keep the object alive while they are on their way; the
// time-out timer holds it weakly). A retry reuses the object: after a final failure the listeners
// stay, so that a later load() (the error alert's retry) reports to the same callbacks; after a
// completion every listener is removed.
class NetworkRequest : public std::enable_shared_from_this<NetworkRequest> {
public:
    static constexpr int64_t DEFAULT_TIMEOUT = 15000;  // ms
    static constexpr int DEFAULT_RETRY_TIMES = 2;

    // `urlVariables`: a JSON object of the call's parameters (null counts as none). A time-out of
    // 0 or less means none.
    NetworkRequest(bool usePost, std::string url, pf::json::Value urlVariables = pf::json::Value::object(),
                   int64_t timeout = DEFAULT_TIMEOUT, int retryTimes = DEFAULT_RETRY_TIMES);
    virtual ~NetworkRequest();
    NetworkRequest(const NetworkRequest&) = delete;
    NetworkRequest& operator=(const NetworkRequest&) = delete;

    // Starts one attempt. An attempt still on its way is abandoned first (none of its outcomes is
    // handled).
    void load();

    // The parameters of one attempt: the call's variables plus clientType, build and guest (a
    // flag here; it travels as "true" or "false").
    virtual pf::json::Value createRequestData();

    // The remote event log shared by every call; null sends no retry events.
    static void setLogglyClient(std::shared_ptr<ILogglyClient> client);
    static const std::shared_ptr<ILogglyClient>& logglyClient();

    // Dispatched once per series with the parsed reply, after the state block has been applied.
    pf::core::Signal<const pf::json::Value&> completed;
    // Dispatched when the last attempt of a series failed.
    pf::core::Signal<const NetworkError&> error;

    bool usePost() const { return usePost_; }
    // A call whose answer is a list: a JSON array is then a reply like an object (it carries no
    // state block). Every other call refuses a reply that is not an object.
    void setAcceptsList(bool accepts) { acceptsList_ = accepts; }
    const std::string& url() const { return url_; }
    const pf::json::Value& urlVariables() const { return urlVariables_; }
    pf::json::Value& urlVariables() { return urlVariables_; }
    int64_t timeout() const { return timeout_; }
    int retryTimes() const { return retryTimes_; }
    // Attempts repeated so far in the current series.
    int retry() const { return retry_; }
    // True while an attempt is on its way.
    bool loading() const { return loading_; }

    // A parameter value as it travels in a query or form: texts as they are, numbers as their
    // decimal text, flags as "true" or "false", anything else as JSON.
    static std::string variableText(const pf::json::Value& value);
    // The variables of an attempt as query or form fields.
    static pf::net::HttpFields toFields(const pf::json::Value& data);

protected:
    // What the debug log shows of the call's variables and of its reply (the raw body here);
    // the debug log masks secrets by name on top of this.
    virtual pf::json::Value loggedVariables() const;
    virtual std::string loggedReply(const std::string& body, const pf::json::Value& reply) const;

private:
    void handleResponse(const pf::net::HttpResponse& response);
    void fail(const NetworkError& failure);
    // Stops the timer and the transfer of the current attempt, so that nothing more of it runs.
    void endAttempt();
    bool quietUrl() const;

    bool usePost_;
    bool acceptsList_ = false;
    std::string url_;
    pf::json::Value urlVariables_;
    int64_t timeout_;
    int retryTimes_;
    int retry_ = 0;
    bool loading_ = false;
    uint64_t attempt_ = 0;  // identifies the current attempt; outcomes of older ones are ignored
    pf::net::RequestHandle transfer_;
    pf::core::TimerHandle timer_;
    pf::core::ConnectionSet calls_;  // cancelled at destruction

    inline static std::shared_ptr<ILogglyClient> loggly_;
};

}  // namespace velloran
