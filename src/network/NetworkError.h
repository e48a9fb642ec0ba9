#pragma once

#include <string>

namespace velloran {

// What went wrong with the last attempt of a server call. Read-only once made.
//   errorType: "ioError", "securityError", "httpStatus", "timer" (the attempt's time-out),
//              "parseError" (a reply that is not a JSON object), or "requestError" (the request
//              could not be made, e.g. a session number that does not read back; not retried).
//   id:        the transport's error number for "ioError" and "securityError", else -1.
//   status:    the HTTP status for "httpStatus", else -1.
class NetworkError {
public:
    NetworkError(bool timeout, std::string errorType, int id, int status);

    bool timeout() const { return timeout_; }
    const std::string& errorType() const { return errorType_; }
    int id() const { return id_; }
    int status() const { return status_; }

private:
    bool timeout_;
    std::string errorType_;
    int id_;
    int status_;
};

}  // namespace velloran
