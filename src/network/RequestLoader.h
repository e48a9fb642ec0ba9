#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/JsonValue.h"
#include "network/NetworkError.h"

namespace velloran {

class NetworkRequest;
class SessionNetworkRequest;

// The entry point of every server call: ties a call to its caller's callbacks, error id and
// failure policy. A fatal call (failOnError) makes up to three attempts and then puts up the
// error alert, whose OK starts the call again; any other call makes one attempt. Final failures
// go to InstanceManager::errorHandler(): first the caller's extra error callback, then
// handleError, then the caller's error callback.
//
// The returned call object stays alive while an attempt is on its way and, after a final failure,
// as long as the error funnel keeps its retry action; callers need not hold it.
class RequestLoader {
public:
    using CompleteCallback = std::function<void(const pf::json::Value& reply)>;
    using ErrorCallback = std::function<void(const NetworkError& error)>;
    using ExtraErrorCallback = std::function<void()>;

    static std::shared_ptr<NetworkRequest> GET(const std::string& url, CompleteCallback complete,
                                               bool failOnError, int errorId,
                                               pf::json::Value variables = nullptr,
                                               ErrorCallback errorCallback = {},
                                               ExtraErrorCallback extraErrorCallback = {});
    // GET of a call whose answer is a JSON array (or an object).
    static std::shared_ptr<NetworkRequest> GETList(const std::string& url, CompleteCallback complete,
                                                   bool failOnError, int errorId,
                                                   pf::json::Value variables = nullptr);
    static std::shared_ptr<NetworkRequest> POST(const std::string& url, CompleteCallback complete,
                                                bool failOnError, int errorId,
                                                pf::json::Value variables = nullptr,
                                                ErrorCallback errorCallback = {},
                                                ExtraErrorCallback extraErrorCallback = {});

    // A session call to ClientConfig::serverUrl + "/" + path. A reply whose `result` is "SESSION"
    // (the player plays on another device) runs the extra error callback and the error funnel's
    // multiple-sessions alert instead of `complete`; it is neither retried nor reported as a
    // failure.
    static std::shared_ptr<SessionNetworkRequest> POST_withSession(
        const std::string& path, CompleteCallback complete, bool failOnError, int errorId,
        pf::json::Value fields = nullptr, ExtraErrorCallback extraErrorCallback = {});

private:
    static std::shared_ptr<NetworkRequest> plain(bool usePost, const std::string& url,
                                                 CompleteCallback complete, bool failOnError, int errorId,
                                                 pf::json::Value variables, ErrorCallback errorCallback,
                                                 ExtraErrorCallback extraErrorCallback,
                                                 bool acceptsList = false);
    static void addFunnelListener(NetworkRequest& request, bool failOnError, int errorId,
                                  ExtraErrorCallback extraErrorCallback);
};

}  // namespace velloran
