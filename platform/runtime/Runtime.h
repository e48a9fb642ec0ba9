#pragma once

#include <sys/types.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CallbackGuard.h"
#include "platform/core/Connection.h"
#include "platform/core/Signal.h"
#include "platform/runtime/Capabilities.h"
#include "platform/runtime/ExitingEvent.h"
#include "platform/runtime/NativeAlert.h"

struct SDL_Window;
struct SDL_Cursor;

namespace pf::runtime {

// The application runtime as the app sees it: its lifecycle (activate, deactivate, invoke with launch
// arguments, a cancellable exiting, exit), whether it is in the foreground, work deferred until it
// is, keep-awake, the device capabilities, the report of uncaught errors, native alerts and browser
// navigation.
//
// One instance for the process, reached by instance(). The app's loop drives it: it calls the
// notify* operations when the window gains or loses focus or is asked to close, and ends the run
// once exitRequested() is true. Nothing here needs a display; with no window attached, alerts and
// URLs are only written to the log.
class Runtime {
public:
    using LogSink = std::function<void(const std::string& line)>;
    using UrlHandler = std::function<void(const std::string& url)>;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& instance();
    // Test-only: replaces the instance by a fresh one. References to the old one become invalid.
    static void resetInstance();

    pf::core::Signal<> activate;
    pf::core::Signal<> deactivate;
    pf::core::Signal<const std::vector<std::string>&> invoke;
    pf::core::Signal<ExitingEvent&> exiting;
    pf::core::Signal<const pf::core::UncaughtError&> uncaughtError;

    // Lifecycle, driven by the loop. A new runtime is active (the app starts in the foreground);
    // activating an active runtime or deactivating an inactive one does nothing.
    void notifyActivate();
    void notifyDeactivate();
    void notifyInvoke(const std::vector<std::string>& arguments);
    // Dispatches `exiting`; unless a listener prevented it, exits with code 0. True when it exited.
    bool notifyExiting();

    // Asks the loop to end the run with `code` after the current frame. Does not dispatch `exiting`.
    void exit(int code = 0);
    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }

    bool isActive() const { return active_; }
    // Runs fn at once when active, else right after the next activation (after the `activate`
    // listeners), in the order of the requests. The connection cancels a request not yet run.
    // An exception escaping fn goes to the uncaught-error handler of pf::core.
    pf::core::Connection runWhenActive(std::function<void()> fn);

    // Keeps the display from dimming and sleeping while true.
    void setKeepAwake(bool on);
    bool keepAwake() const { return keepAwake_; }

    // The pointer over the window: a hand (over a control that asks for one) or the arrow. Only a
    // visible window has a pointer; headless, the request is remembered and nothing else happens.
    void setHandCursor(bool hand);
    bool handCursor() const { return handCursor_; }

    const Capabilities& capabilities() const { return capabilities_; }

    // Tells the runtime about the app's stage: the window (null when there is no visible window) and
    // its size in pixels (0 keeps the size known). Updates the capabilities' screen values and applies
    // keep-awake.
    void attachWindow(SDL_Window* window, int stageWidth, int stageHeight);
    SDL_Window* window() const { return window_; }

    // Dispatches `uncaughtError`; with no listener, or when a listener itself throws, its name and
    // text go to the log instead. Never throws.
    void reportUncaught(const pf::core::UncaughtError& error);

    // Shows a native alert through the alert handler. `callback` gets the pressed button's index
    // (-1: closed without one) at most once. With no window and the default handler, the alert is
    // only logged and never answered.
    void nativeAlert(std::string title, std::string message, std::vector<std::string> buttons,
                     AlertCallback callback);
    // Replaces how alerts are shown; an empty handler restores the default.
    void setAlertHandler(AlertHandler handler);

    // Opens an http or https URL in the user's browser, or a mailto URL of one address in the mail
    // program: logged (without its query), then handed to the URL handler (by default xdg-open, run
    // directly and never through a shell, when a window is attached; else nothing more). Other
    // schemes and URLs with blanks or control characters are refused and only logged. True when
    // the URL was accepted.
    bool navigateToURL(const std::string& url);
    // Opens a "mailto:" link in the user's mail program, through the same URL handler. Only the
    // address is logged (a subject or body may carry the player's id); links with blanks or
    // control characters, or without an address, are refused. True when the link was accepted.
    bool openMailLink(const std::string& mailtoUrl);
    // Replaces what is done with accepted URLs; an empty handler restores the default.
    void setUrlHandler(UrlHandler handler);

    // Where the runtime's own log lines go (standard error by default); an empty sink restores it.
    void setLogSink(LogSink sink);
    void log(const std::string& line) const;

private:
    class PendingRun;

    void applyKeepAwake() const;
    void showAlertByDefault(const NativeAlert& alert, const AlertCallback& respond);
    void openUrlByDefault(const std::string& url);
    void reapChildren();

    bool active_ = true;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    bool keepAwake_ = false;
    bool handCursor_ = false;
    // The window's system cursors, made on first use and freed when the window is detached (SDL
    // frees them itself when video shuts down, so they must not outlive the window).
    SDL_Cursor* arrowCursor_ = nullptr;
    SDL_Cursor* handCursorShape_ = nullptr;
    void freeCursors();
    int reportDepth_ = 0;
    SDL_Window* window_ = nullptr;
    Capabilities capabilities_;
    std::vector<std::shared_ptr<PendingRun>> pending_;
    AlertHandler alertHandler_;
    UrlHandler urlHandler_;
    LogSink logSink_;
    std::vector<pid_t> children_;
};

// True for an absolute http or https URL (any letter case in the scheme) with a host part and no
// blank or control character.
bool isNavigableUrl(const std::string& url);

}  // namespace pf::runtime
