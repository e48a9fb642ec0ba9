/*
 * Turns failures into a remote log event, a debug log line and, where the player must act, an
 * alert. Handlers that need an alert build an AlertSpec and give it to present(), which goes
 * through the runtime to showNow(); that uses the installed presenter or, while the load screen
 * source says so, the native alert. Buttons are made before their alert exists, so the two share a
 * slot that showNow() fills and dismiss() reads. alert_ keeps the latest in-app alert, and
 * retryCallback_ the retry of the latest fatal error.
 */
#include "error/ErrorHandler.h"

#include <stdexcept>
#include <utility>

#include "common/DebugConsole.h"
#include "common/ILogglyClient.h"
#include "common/LogglyClient.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/runtime/Runtime.h"

namespace velloran {

namespace {

const char* const RELOAD = "RELOAD";
const char* const OK = "OK";

}  // namespace

ErrorHandler::ErrorHandler() {
    // instance_ is assigned only after make_shared returns, so the construction inside
    // getInstance() passes this check, while a further one throws as long as an instance is
    // registered.
    if (instance_) {
        throw std::logic_error("Singleton can only be accessed through ErrorHandler.getInstance()");
    }
    // Exceptions that escaped a callback: reported, never fatal, nothing to retry. The request
    // type is the exception's type name, and the info its text with the places that caught it.
    connections_ +=
        pf::runtime::Runtime::instance().uncaughtError.add([this](const pf::core::UncaughtError& error) {
            handleError(false, false, ErrorIds::UNCAUGHT_ERROR, error.name, error.errorId, -1, "",
                        error.message + " stackTrace: " + error.stackTrace, RetryCallback());
        });
}

ErrorHandler::~ErrorHandler() = default;

std::shared_ptr<ErrorHandler> ErrorHandler::getInstance() {
    if (!instance_) {
        instance_ = std::make_shared<ErrorHandler>();
    }
    return instance_;
}

// The next getInstance() builds a fresh handler, so the log client and both sources must be set
// again. Anyone still holding the old shared_ptr keeps that handler alive.
void ErrorHandler::resetInstance() {
    instance_.reset();
}

void ErrorHandler::setLogglyClient(std::shared_ptr<ILogglyClient> client) {
    loggly_ = std::move(client);
}

void ErrorHandler::setEnvironmentSource(TextSource source) {
    environmentSource_ = std::move(source);
}

void ErrorHandler::setLoadScreenSource(FlagSource source) {
    loadScreenSource_ = std::move(source);
}

void ErrorHandler::handleError(bool fatal, bool timeout, int errorId, const std::string& requestType,
                               int requestErrorId, int requestStatus, const std::string& url,
                               const std::string& errorInfo, RetryCallback retryCallback) {
    // The event goes out before the fatal check, so errors that the player never sees are reported
    // too.
    sendEvent("error", {{"fatal", fatal},
                        {"errorId", errorId},
                        {"timeout", timeout},
                        {"requestType", requestType},
                        {"requestErrorId", requestErrorId},
                        {"requestStatus", requestStatus},
                        {"url", url},
                        {"errorInfo", errorInfo}});
    DebugConsole& log = DebugConsole::getInstance();
    // Returning here leaves retryCallback_ and any open alert alone: a non-fatal error drops its
    // own callback and cannot replace the retry of an earlier fatal one.
    if (!fatal) {
        log.warn("ErrorHandler.handleError, CONTINUE on error: " + std::to_string(errorId) + ", url: " + url);
        return;
    }
    SlotSignals::stopAutoSpin.dispatch();
    // Stored even when the alert below gets no OK button, because the Retry button of the native
    // alert runs it as well.
    retryCallback_ = std::move(retryCallback);
    log.error("ErrorHandler.handleError FATAL error: " + std::to_string(errorId) + ", url: " + url);

    const std::string head = timeout ? "Unable to connect to the internet." : "Something went wrong.";
    const std::string ids = std::to_string(errorId);
    // The slot starts empty and is filled by showNow(). It is weak because the alert may own the
    // buttons that own the slot; a strong pointer could then form a cycle that is never freed.
    auto slot = std::make_shared<std::weak_ptr<IAlert>>();
    AlertSpec spec{.title = "Error"};
    // The first fatal error offers OK and RELOAD. If another arrives while that alert is still
    // open, the alert is replaced by one with RELOAD only. An alert that was closed counts as gone
    // even if alert_ still points to it.
    if (!(alert_ && alert_->isOpen())) {
        spec.text = head + " Click OK to try again, or RELOAD to reload the application. " + tail(ids);
        spec.buttons = {reloadButton(slot), okButton(slot)};
    } else {
        removeAlert();
        spec.text = head + " Click RELOAD to reload the application. " + tail(ids);
        spec.buttons = {reloadButton(slot)};
    }
    present(std::move(spec), std::move(slot));
}

void ErrorHandler::showError(int errorId, const std::string& /*header*/, const std::string& body,
                             std::vector<AlertButton> buttons) {
    sendEvent("error", {{"errorId", errorId}});
    DebugConsole::getInstance().error("ErrorHandler.showError error: " + std::to_string(errorId));
    SlotSignals::stopAutoSpin.dispatch();

    auto slot = std::make_shared<std::weak_ptr<IAlert>>();
    AlertSpec spec{.title = "Error", .text = body};
    // Without buttons from the caller, a single OK that just closes the alert keeps the player
    // from being stuck.
    if (buttons.empty()) {
        spec.buttons.push_back(AlertButton{OK, whileAlive([this, slot] { dismiss(slot); })});
    }
    for (AlertButton& button : buttons) {
        std::function<void()> action = std::move(button.action);
        // The caller's action runs after the alert is dismissed, and runs even if this handler is
        // gone by then; only dismiss() needs the handler, hence the token check. An empty action
        // makes a button that merely closes.
        spec.buttons.push_back(
            AlertButton{std::move(button.label), [this, slot, action, alive = guard_.token()] {
                            if (alive) {
                                dismiss(slot);
                            }
                            if (action) {
                                action();
                            }
                        }});
    }
    present(std::move(spec), std::move(slot));
}

void ErrorHandler::handleMultipleSessionsError() {
    DebugConsole::getInstance().error("ErrorHandler.handleMultipleSessionsError()");
    sendEvent("multipleSessions", pf::json::Value());
    SlotSignals::stopAutoSpin.dispatch();
    // The new alert takes the place of the one in alert_ instead of stacking on it. RELOAD is the
    // only way on, so no retry is offered.
    removeAlert();
    auto slot = std::make_shared<std::weak_ptr<IAlert>>();
    AlertSpec spec{
        .title = "Multiple Sessions Detected",
        .text =
            "You are playing on multiple devices. Please click RELOAD to continue playing on this device.",
        .buttons = {reloadButton(slot)},
        .opaque = true};
    present(std::move(spec), std::move(slot));
}

void ErrorHandler::handleClientVersionMismatch(const std::string& clientVersion,
                                               const std::string& minimumVersion) {
    versionAlert("ErrorHandler.handleClientVersionMismatch", "clientVersionMismatch",
                 {{"clientVersion", clientVersion}, {"minimumVersion", minimumVersion}},
                 "We have released a new version of Velloran!. Please go to the app store to update the "
                 "application. " +
                     tail("C|" + clientVersion + "|" + minimumVersion));
}

void ErrorHandler::handleServerVersionMismatch(const std::string& serverVersion,
                                               const std::string& minimumVersion) {
    versionAlert(
        "ErrorHandler.handleServerVersionMismatch", "serverVersionMismatch",
        {{"serverVersion", serverVersion}, {"minimumVersion", minimumVersion}},
        "This app version is incompatible with the current version of the Velloran system. Please go to the "
        "app store to update the application. " +
            tail("S|" + serverVersion + "|" + minimumVersion));
}

void ErrorHandler::handleBlockedVersion(const std::string& blockedVersion) {
    versionAlert(
        "ErrorHandler.handleBlockedVersion", "blockedVersion", {{"blockedVersion", blockedVersion}},
        "This app version is incompatible with the current version of the Velloran system. Please go to the "
        "app store to update the application. If you cannot find one we are working on providing an update "
        "as soon as possible. " +
            tail("B|" + blockedVersion));
}

// Common path of the three version errors. It dispatches stopApplication rather than stopAutoSpin
// and passes no buttons, so the in-app alert cannot be dismissed by the player. The slot is there
// only because present() needs one; no button reads it.
void ErrorHandler::versionAlert(const std::string& operation, const std::string& action,
                                const pf::json::Value& payload, const std::string& text) {
    DebugConsole::getInstance().error(operation + "()");
    sendEvent(action, payload);
    SlotSignals::stopApplication.dispatch();
    removeAlert();
    present(AlertSpec{.title = "Update Required", .text = text, .buttons = {}, .opaque = true},
            std::make_shared<std::weak_ptr<IAlert>>());
}

void ErrorHandler::sendEvent(const std::string& action, const pf::json::Value& payload) {
    // A client set through setLogglyClient() wins; otherwise the shared one is looked up anew for
    // each event.
    std::shared_ptr<ILogglyClient> client = loggly_ ? loggly_ : LogglyClient::getInstance();
    client->send(action, payload);
}

// The source is asked each time a text is built, so a text made after the environment is known
// carries its name. With no source set the name is empty.
std::string ErrorHandler::environment() const {
    return environmentSource_ ? environmentSource_() : std::string();
}

// Builds the code at the end of alert texts. Error 2002 in "Prod" gives "[2002|Prod]", a client
// mismatch of 1.2 against 1.4 gives "[C|1.2|1.4|Prod]", and without an environment source the
// first reads "[2002|]".
std::string ErrorHandler::tail(const std::string& inner) const {
    return "[" + inner + "|" + environment() + "]";
}

void ErrorHandler::removeAlert() {
    if (alert_) {
        alert_->close();
        alert_.reset();
    }
}

// Callbacks that capture a raw this go through here, since alerts and the runtime can hold them
// longer than the handler lives.
std::function<void()> ErrorHandler::whileAlive(std::function<void()> fn) {
    return guard_.whileAlive(std::move(fn));
}

AlertButton ErrorHandler::reloadButton(const AlertSlot& slot) {
    return AlertButton{RELOAD, whileAlive([this, slot] {
                           // The alert is closed before the signal goes out, so reload listeners
                           // do not run with it still up.
                           dismiss(slot);
                           SlotSignals::reload.dispatch();
                       })};
}

AlertButton ErrorHandler::okButton(const AlertSlot& slot) {
    return AlertButton{OK, whileAlive([this, slot] {
                           dismiss(slot);
                           // Runs after dismiss(), so a retry that fails at once finds no open
                           // alert and gets the OK button again instead of RELOAD only.
                           retry();
                       })};
}

// Closes the alert that belongs to the tapped button, which need not be the current one. An empty
// or expired slot means there is nothing left to close.
void ErrorHandler::dismiss(const AlertSlot& slot) {
    std::shared_ptr<IAlert> shown = slot->lock();
    if (!shown) {
        return;
    }
    shown->close();
    // alert_ is cleared only if it is this very alert, so a late tap on an older one does not make
    // the handler forget a newer one.
    if (shown == alert_) {
        alert_.reset();
    }
}

void ErrorHandler::retry() {
    // A copy: the retried operation may fail again and store a new retry action meanwhile.
    RetryCallback callback = retryCallback_;
    // A fatal error may come without a callback; OK then only closes the alert.
    if (callback) {
        callback();
    }
}

// Showing is left to the runtime's runWhenActive(), so alert_ and the slot may still be unset when
// this returns. The lambda owns copies of the spec and the slot because the caller's are gone by
// then.
void ErrorHandler::present(AlertSpec spec, AlertSlot slot) {
    connections_ += pf::runtime::Runtime::instance().runWhenActive(
        whileAlive([this, spec = std::move(spec), slot = std::move(slot)] { showNow(spec, slot); }));
}

void ErrorHandler::showNow(const AlertSpec& spec, const AlertSlot& slot) {
    // Checked at the moment of showing, not when the error was reported. On the native path the
    // spec is not used, and the slot and alert_ stay as they were.
    if (loadScreenSource_ && loadScreenSource_()) {
        showNative();
        return;
    }
    std::shared_ptr<IAlert> shown = AlertPresenter::current().show(spec);
    *slot = shown;
    // This is the handler's only strong reference to the alert; the slot does not keep it alive.
    alert_ = std::move(shown);
}

void ErrorHandler::showNative() {
    pf::runtime::Runtime::instance().nativeAlert("No internet connection", "Click retry to reconnect",
                                                 {"Retry"}, guard_.whileAlive([this](int button) {
                                                     // Button indexes follow the label list, so 0 is
                                                     // "Retry"; other values do nothing.
                                                     if (button == 0) {
                                                         retry();
                                                     }
                                                 }));
}

}  // namespace velloran
