/*
 * Builds server calls, connects the caller's callbacks to their signals, starts them and returns
 * the call object. GET, GETList and POST are thin fronts for plain(), while POST_withSession makes
 * a session call and checks each reply before the caller sees it. Both routes share
 * addFunnelListener, which carries final failures to the registered error handler. Listeners are
 * connected before load(), because load() can dispatch an error before it returns, and a listener
 * added later would miss it.
 */
#include "network/RequestLoader.h"

#include <utility>

#include "common/DebugConsole.h"
#include "common/InstanceManager.h"
#include "error/IErrorHandler.h"
#include "network/NetworkRequest.h"
#include "network/SessionNetworkRequest.h"

namespace velloran {

namespace {

int retriesFor(bool failOnError) {
    return failOnError ? NetworkRequest::DEFAULT_RETRY_TIMES : 0;
}

}  // namespace

std::shared_ptr<NetworkRequest> RequestLoader::GET(const std::string& url, CompleteCallback complete,
                                                   bool failOnError, int errorId, pf::json::Value variables,
                                                   ErrorCallback errorCallback,
                                                   ExtraErrorCallback extraErrorCallback) {
    return plain(false, url, std::move(complete), failOnError, errorId, std::move(variables),
                 std::move(errorCallback), std::move(extraErrorCallback));
}

// Passes empty error callbacks, so a final failure reaches the error handler but not the caller.
std::shared_ptr<NetworkRequest> RequestLoader::GETList(const std::string& url, CompleteCallback complete,
                                                       bool failOnError, int errorId,
                                                       pf::json::Value variables) {
    return plain(false, url, std::move(complete), failOnError, errorId, std::move(variables), {}, {}, true);
}

std::shared_ptr<NetworkRequest> RequestLoader::POST(const std::string& url, CompleteCallback complete,
                                                    bool failOnError, int errorId, pf::json::Value variables,
                                                    ErrorCallback errorCallback,
                                                    ExtraErrorCallback extraErrorCallback) {
    return plain(true, url, std::move(complete), failOnError, errorId, std::move(variables),
                 std::move(errorCallback), std::move(extraErrorCallback));
}

std::shared_ptr<NetworkRequest> RequestLoader::plain(bool usePost, const std::string& url,
                                                     CompleteCallback complete, bool failOnError, int errorId,
                                                     pf::json::Value variables, ErrorCallback errorCallback,
                                                     ExtraErrorCallback extraErrorCallback,
                                                     bool acceptsList) {
    auto request = std::make_shared<NetworkRequest>(usePost, url, std::move(variables),
                                                    NetworkRequest::DEFAULT_TIMEOUT, retriesFor(failOnError));
    request->setAcceptsList(acceptsList);
    // An empty std::function throws when called, so it is not connected at all.
    if (complete) {
        request->completed.add(std::move(complete));
    }
    // Connected ahead of the caller's error callback, so that the extra callback and the error
    // handler have their turn before it.
    addFunnelListener(*request, failOnError, errorId, std::move(extraErrorCallback));
    if (errorCallback) {
        request->error.add(std::move(errorCallback));
    }
    request->load();
    return request;
}

std::shared_ptr<SessionNetworkRequest> RequestLoader::POST_withSession(
    const std::string& path, CompleteCallback complete, bool failOnError, int errorId, pf::json::Value fields,
    ExtraErrorCallback extraErrorCallback) {
    auto request = std::make_shared<SessionNetworkRequest>(
        path, std::move(fields), NetworkRequest::DEFAULT_TIMEOUT, retriesFor(failOnError));
    // The extra callback is copied into this listener rather than moved, because addFunnelListener
    // below takes it as well: it serves both the "SESSION" reply and a final failure.
    request->completed.add(
        [complete = std::move(complete), extra = extraErrorCallback](const pf::json::Value& reply) {
            const auto result = reply.find("result");
            // The type is checked before get_ref, which throws on a mismatch. A reply without a
            // result, or with one that is not text, such as 3, goes on to complete as usual.
            if (result != reply.end() && result->is_string() &&
                result->get_ref<const std::string&>() == "SESSION") {
                if (extra) {
                    extra();
                }
                if (const std::shared_ptr<IErrorHandler>& handler = InstanceManager::errorHandler()) {
                    handler->handleMultipleSessionsError();
                } else {
                    DebugConsole::getInstance().error(
                        "RequestLoader: multiple sessions, but no error handler is registered");
                }
                return;
            }
            if (complete) {
                complete(reply);
            }
        });
    addFunnelListener(*request, failOnError, errorId, std::move(extraErrorCallback));
    request->load();
    return request;
}

// Requires a request already owned by a shared_ptr, since weak_from_this() is empty otherwise and
// the handler would never be called. The listener stays connected after a failure, so the extra
// callback runs again each time a restarted series fails.
void RequestLoader::addFunnelListener(NetworkRequest& request, bool failOnError, int errorId,
                                      ExtraErrorCallback extraErrorCallback) {
    // Held weakly because the listener is stored in the request's own signal; a shared_ptr here
    // would be a cycle that keeps the request alive.
    std::weak_ptr<NetworkRequest> weak = request.weak_from_this();
    request.error.add([weak, failOnError, errorId,
                       extra = std::move(extraErrorCallback)](const NetworkError& failure) {
        if (extra) {
            extra();
        }
        std::shared_ptr<NetworkRequest> call = weak.lock();
        if (!call) {
            return;
        }
        const std::shared_ptr<IErrorHandler>& handler = InstanceManager::errorHandler();
        // Without a handler there is no alert and no retry action; the failure is only logged.
        if (!handler) {
            DebugConsole::getInstance().error("RequestLoader: " + call->url() + " failed (" +
                                              failure.errorType() + "), but no error handler is registered");
            return;
        }
        // The retry action holds the call strongly, so the request lives as long as the handler
        // keeps that action. Running it starts a new series on the same object with the same
        // listeners.
        handler->handleError(failOnError, failure.timeout(), errorId, failure.errorType(), failure.id(),
                             failure.status(), call->url(), "", [call] { call->load(); });
    });
}

}  // namespace velloran
