#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/JsonValue.h"
#include "error/AlertPresenter.h"
#include "error/IErrorHandler.h"
#include "platform/core/Connection.h"
#include "platform/core/LivenessGuard.h"

namespace velloran {

class ILogglyClient;

// The one error funnel. Failures are reported here by id, never thrown: a failure that is not
// fatal leaves a remote "error" event and a WARN line; a fatal one also stops auto-spin and puts up
// an alert whose OK runs the failed operation again and whose RELOAD reloads the app. It also shows
// the alerts for a second active session and for refused app versions, and turns exceptions that
// escaped a callback (the runtime's uncaught-error report) into id 8001.
//
// Every alert waits for the foreground. While the launch's start picture is still on the native
// stage, the platform's native "No internet connection" alert stands in for any in-app alert.
//
// One instance for the whole run (getInstance()); registered in InstanceManager as IErrorHandler.
class ErrorHandler : public IErrorHandler {
public:
    using IErrorHandler::showError;
    using TextSource = std::function<std::string()>;
    using FlagSource = std::function<bool()>;

    // Fails with "Singleton can only be accessed through ErrorHandler.getInstance()" when the
    // instance exists already.
    ErrorHandler();
    ~ErrorHandler() override;

    static std::shared_ptr<ErrorHandler> getInstance();
    // Test-only: drops the instance; alerts waiting for the foreground are not shown.
    static void resetInstance();

    void handleError(bool fatal, bool timeout, int errorId, const std::string& requestType,
                     int requestErrorId, int requestStatus, const std::string& url,
                     const std::string& errorInfo, RetryCallback retryCallback) override;
    void showError(int errorId, const std::string& header, const std::string& body,
                   std::vector<AlertButton> buttons) override;
    void handleMultipleSessionsError() override;

    // The version check's refusals; each stops the app's start behind an alert that stays.
    void handleClientVersionMismatch(const std::string& clientVersion, const std::string& minimumVersion);
    void handleServerVersionMismatch(const std::string& serverVersion, const std::string& minimumVersion);
    void handleBlockedVersion(const std::string& blockedVersion);

    // Where the remote events go; null means LogglyClient::getInstance().
    void setLogglyClient(std::shared_ptr<ILogglyClient> client);
    // The environment's name for the alert texts ("Prod", "Dev", "Test"): GameConfig.environment.
    void setEnvironmentSource(TextSource source);
    // Whether the launch's start picture is still on the native stage.
    void setLoadScreenSource(FlagSource source);

    // The in-app alert last shown and still up, or null.
    const std::shared_ptr<IAlert>& alert() const { return alert_; }

private:
    void sendEvent(const std::string& action, const pf::json::Value& payload);
    std::string environment() const;
    std::string tail(const std::string& inner) const;
    // The alert a request will show, once it is shown; its buttons refer to it.
    using AlertSlot = std::shared_ptr<std::weak_ptr<IAlert>>;

    void removeAlert();
    // Shows `spec` once the app is in the foreground, in the order of the requests.
    void present(AlertSpec spec, AlertSlot slot);
    void showNow(const AlertSpec& spec, const AlertSlot& slot);
    void showNative();
    // Takes the alert of `slot` down, forgetting it if it is the one remembered.
    void dismiss(const AlertSlot& slot);
    void retry();
    AlertButton reloadButton(const AlertSlot& slot);
    AlertButton okButton(const AlertSlot& slot);
    // Runs fn only while this instance exists.
    std::function<void()> whileAlive(std::function<void()> fn);
    void versionAlert(const std::string& operation, const std::string& action, const pf::json::Value& payload,
                      const std::string& text);

    std::shared_ptr<IAlert> alert_;
    RetryCallback retryCallback_;
    std::shared_ptr<ILogglyClient> loggly_;
    TextSource environmentSource_;
    FlagSource loadScreenSource_;
    pf::core::ConnectionSet connections_;
    pf::core::LivenessGuard guard_;

    inline static std::shared_ptr<ErrorHandler> instance_;
};

}  // namespace velloran
