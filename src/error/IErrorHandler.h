#pragma once

#include <functional>
#include <string>
#include <vector>

#include "error/AlertPresenter.h"

namespace velloran {

// The error funnel as callers see it (registered in InstanceManager).
class IErrorHandler {
public:
    // Runs the failed operation again; the caller binds whatever arguments it needs.
    using RetryCallback = std::function<void()>;

    virtual ~IErrorHandler() = default;

    virtual void handleError(bool fatal, bool timeout, int errorId, const std::string& requestType,
                             int requestErrorId, int requestStatus, const std::string& url,
                             const std::string& errorInfo, RetryCallback retryCallback) = 0;
    // An alert with `body` as its text; no buttons gives one "OK" that only closes it.
    virtual void showError(int errorId, const std::string& header, const std::string& body,
                           std::vector<AlertButton> buttons) = 0;
    virtual void handleMultipleSessionsError() = 0;

    void showError(int errorId, const std::string& header, const std::string& body) {
        showError(errorId, header, body, {});
    }
};

}  // namespace velloran
