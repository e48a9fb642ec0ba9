/*
 * Test double for the error handler that stores each handleError call as a Report, in order of
 * arrival, for a test to inspect later. Alerts and multiple-session errors are accepted and
 * dropped without a record.
 */
#pragma once

#include <string>
#include <vector>

#include "error/IErrorHandler.h"

namespace velloran::test {

// Every report the error funnel receives, by id.
class RecordingErrorHandler : public IErrorHandler {
public:
    struct Report {
        bool fatal;
        int errorId;
        std::string requestType;
        int requestErrorId;
        int requestStatus;
        std::string url;
        std::string errorInfo;
        // Tells only whether a retry callback came along. The callback itself is neither kept nor
        // called, so a recorded error never triggers a retry.
        bool retry;
    };

    // The unnamed second flag is not recorded, so a test can't check it through the reports.
    void handleError(bool fatal, bool, int errorId, const std::string& requestType, int requestErrorId,
                     int requestStatus, const std::string& url, const std::string& errorInfo,
                     RetryCallback retryCallback) override {
        reports.push_back({fatal, errorId, requestType, requestErrorId, requestStatus, url, errorInfo,
                           static_cast<bool>(retryCallback)});
    }
    void showError(int, const std::string&, const std::string&, std::vector<AlertButton>) override {}
    void handleMultipleSessionsError() override {}

    std::vector<Report> reports;
};

}  // namespace velloran::test
