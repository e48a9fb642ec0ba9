#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/net/HttpTypes.h"
#include "platform/net/RequestHandle.h"

namespace pf::net {

// The HTTP client of the app: many requests in flight at once on one thread, driven by poll(),
// which the frame loop calls once per frame. Nothing blocks and no callback ever runs inside
// send(): outcomes are delivered from poll(), each callback through pf::core::guarded so that one
// that throws does not stop the others. Only http and https addresses are accepted; anything else
// fails as an IoError without being opened. Redirects are not followed unless a request asks.
// Proxy settings of the environment are ignored: requests go straight to the address given.
//
// The app uses the one instance(); tests may make their own. Destroying a client cancels every
// request it holds (no callback runs afterwards). It must not be destroyed from inside one of its
// own callbacks.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpClient& instance();
    // Replaces the process-wide instance (tests); nullptr makes the next instance() a fresh client.
    static void setInstance(std::shared_ptr<HttpClient> client);

    RequestHandle send(HttpRequest request, HttpCallbacks callbacks);

    // Advances every transfer and delivers what happened since the last call: progress first, then
    // for each finished request its status and its outcome. Never blocks.
    void poll();

    // Requests sent and neither delivered nor cancelled yet.
    std::size_t inFlight() const;

private:
    friend class RequestHandle;
    void abort(Transfer& transfer);
    void deliverFinished(const std::shared_ptr<Transfer>& transfer, int curlCode);

    void* multi_ = nullptr;                             // CURLM*; curl's types stay inside the .cpp
    std::vector<std::shared_ptr<Transfer>> transfers_;  // on the multi handle
    std::vector<std::shared_ptr<Transfer>> refused_;    // failed before starting; reported by poll()
};

}  // namespace pf::net
