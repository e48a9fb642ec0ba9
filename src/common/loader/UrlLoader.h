#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/net/HttpTypes.h"
#include "platform/net/RequestHandle.h"

namespace velloran {

// Why a download failed. `type` is "ioError" (the transfer failed, the path was refused, or the
// content server answered with a status that is not 2xx) or "securityError" (TLS).
struct LoaderError {
    std::string type;
    int errorId = -1;  // the transport's error number, -1 when there is none
    int status = -1;   // the HTTP status of a refused answer, else -1
    std::string text;
};

class UrlLoader;
using LoadCompleteHandler = std::function<void(UrlLoader& loader)>;
using LoadErrorHandler = std::function<void(UrlLoader& loader, const LoaderError& error)>;

// A download of raw bytes from the content server, announced through signals: `complete` with
// the bytes in data(), `ioError` or `securityError` on failure, and `httpStatus` with the
// status of every answer. A failed answer never fills data(), so nothing of an error page is
// stored.
//
// Made with std::make_shared. A load on its way keeps its loader alive until its outcome has been
// announced; close() abandons it (no signal runs afterwards).
class UrlLoader : public std::enable_shared_from_this<UrlLoader> {
public:
    UrlLoader() = default;
    virtual ~UrlLoader();
    UrlLoader(const UrlLoader&) = delete;
    UrlLoader& operator=(const UrlLoader&) = delete;

    // The bounds every later load of this loader is held to, whatever its request says.
    struct Limits {
        uint64_t maxBodyBytes = pf::net::HttpRequest::kDefaultMaxBodyBytes;
        int64_t timeoutMs = 0;  // the whole transfer; 0 = none
    };
    void setLimits(Limits limits) { limits_ = limits; }
    const std::optional<Limits>& limits() const { return limits_; }

    // Starts the GET; an earlier load of this loader is abandoned.
    void load(pf::net::HttpRequest request);
    // Reports `error` as an ioError on the next pass of the runtime clock, as a transfer would,
    // without sending anything (a refused path).
    void refuse(std::string requestedUrl, std::string text);
    void close();

    // The full address of the last load.
    const std::string& requestedUrl() const { return requestedUrl_; }
    // The bytes of a completed load.
    const std::string& data() const { return data_; }
    bool loading() const { return loading_; }

    pf::core::Signal<UrlLoader&> complete;
    pf::core::Signal<UrlLoader&, const LoaderError&> ioError;
    pf::core::Signal<UrlLoader&, const LoaderError&> securityError;
    pf::core::Signal<UrlLoader&, int> httpStatus;
    pf::core::Signal<UrlLoader&, uint64_t, uint64_t> progress;  // bytes loaded, bytes announced

    // Where LoadUtil::addEventListeners keeps what it connected.
    pf::core::ConnectionSet& eventListeners() { return eventListeners_; }

protected:
    void forgetUrl() { requestedUrl_.clear(); }

private:
    void deliverError(const LoaderError& error, bool security);

    std::optional<Limits> limits_;
    std::string requestedUrl_;
    std::string data_;
    bool loading_ = false;
    uint64_t generation_ = 0;
    pf::net::RequestHandle transfer_;
    pf::core::ConnectionSet eventListeners_;
};

}  // namespace velloran
