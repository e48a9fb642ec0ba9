/*
 * Keeps the app's lifecycle flags and turns outside events into signal dispatches, while alerts,
 * URLs and log lines go through replaceable handlers with built-in defaults. Gaining or losing the
 * foreground flips the flag before the signal goes out; exiting merely records a code for the loop
 * to poll. Work requested in the background waits in a queue that the next activation drains.
 * Cursor and keep-awake settings are stored first and reach SDL only while video is running.
 * Spawned URL openers are remembered by pid and collected later without blocking.
 */
#include "platform/runtime/Runtime.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <iostream>
#include <utility>

#include "platform/core/CallbackGuard.h"

extern char** environ;

namespace pf::runtime {

// One deferred "run when active" request; its connection cancels it until it has run.
class Runtime::PendingRun : public pf::core::ConnectionBody {
public:
    explicit PendingRun(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Clearing the function is the whole cancellation: the entry stays queued, and its run() then
    // finds nothing to call.
    void disconnect() override { fn_ = nullptr; }
    bool connected() const override { return static_cast<bool>(fn_); }

    // Runs the request once; later calls do nothing.
    void run() {
        // Emptied before the call, so a request that re-enters run() or asks connected() finds
        // itself already spent.
        std::function<void()> fn = std::move(fn_);
        fn_ = nullptr;
        if (fn) pf::core::guarded(fn);
    }

private:
    std::function<void()> fn_;
};

namespace {

// A URL as the log shows it: without its query and fragment, which may carry codes or tokens.
std::string urlForLog(const std::string& url) {
    const std::size_t cut = url.find_first_of("?#");
    // For example, "a/b?c=1" becomes "a/b?..." and "a#b" becomes "a?...". Text with neither mark
    // is returned whole.
    return cut == std::string::npos ? url : url.substr(0, cut) + "?...";
}

std::unique_ptr<Runtime>& slot() {
    static std::unique_ptr<Runtime> runtime;
    return runtime;
}

// `prefix` must be given in lowercase, as only `text` is folded. The cast matters because
// std::tolower is undefined for most negative char values.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isNavigableUrl(const std::string& url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://")) {
        rest = 8;
        if (rest >= url.size() || url[rest] == '/') return false;  // no host
    } else if (startsWithNoCase(url, "http://")) {
        rest = 7;
        if (rest >= url.size() || url[rest] == '/') return false;  // no host
    } else if (startsWithNoCase(url, "mailto:")) {
        // A mail to one address (its subject and body percent-encoded after "?").
        const std::string address =
            url.substr(7, url.find('?') == std::string::npos ? std::string::npos : url.find('?') - 7);
        // Both sides of the first '@' must be non-empty. Subtracting 7 above cannot wrap: the
        // matched prefix holds no '?', so the first one sits at index 7 or later.
        const std::size_t at = address.find('@');
        if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
    } else {
        return false;
    }
    for (char c : url) {
        // Read as unsigned so that bytes from 0x80 up do not turn negative and count as blanks.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

Runtime::Runtime() : capabilities_(Capabilities::probe()) {}

Runtime::~Runtime() {
    freeCursors();
    reapChildren();
}

Runtime& Runtime::instance() {
    auto& runtime = slot();
    if (!runtime) runtime = std::make_unique<Runtime>();
    return *runtime;
}

void Runtime::resetInstance() {
    slot() = std::make_unique<Runtime>();
}

void Runtime::notifyActivate() {
    if (active_) return;
    active_ = true;
    activate.dispatch();
    // Requests made while inactive run now, in order. A request that sends the app back to the
    // background leaves the rest waiting for the next activation; requests made meanwhile queue behind.
    while (active_ && !pending_.empty()) {
        // Taken off the queue before it runs: a request that deactivates and reactivates the app
        // re-enters this loop and must not find itself there.
        std::shared_ptr<PendingRun> next = pending_.front();
        pending_.erase(pending_.begin());
        next->run();
    }
}

void Runtime::notifyDeactivate() {
    if (!active_) return;
    active_ = false;
    deactivate.dispatch();
}

void Runtime::notifyInvoke(const std::vector<std::string>& arguments) {
    invoke.dispatch(arguments);
}

bool Runtime::notifyExiting() {
    ExitingEvent event;
    exiting.dispatch(event);
    if (event.isDefaultPrevented()) {
        log("exit cancelled by a listener");
        return false;
    }
    // If a listener called exit(3) without preventing the default, the code stays 3, because
    // exit() ignores later requests.
    exit(0);
    return true;
}

void Runtime::exit(int code) {
    if (exitRequested_) return;  // the first request decides the code
    exitRequested_ = true;
    exitCode_ = code;
}

pf::core::Connection Runtime::runWhenActive(std::function<void()> fn) {
    if (!fn) return {};
    if (active_) {
        pf::core::guarded(fn);
        return {};
    }
    auto request = std::make_shared<PendingRun>(std::move(fn));
    pending_.push_back(request);
    // The connection holds the request weakly; the queue is what keeps it alive until its turn.
    return pf::core::Connection(std::weak_ptr<pf::core::ConnectionBody>(request));
}

void Runtime::setKeepAwake(bool on) {
    keepAwake_ = on;
    applyKeepAwake();
}

void Runtime::setHandCursor(bool hand) {
    handCursor_ = hand;
    if (window_ == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // A reference to the member, so the cursor created below is cached for later calls.
    SDL_Cursor*& shape = hand ? handCursorShape_ : arrowCursor_;
    if (shape == nullptr)
        shape = SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    if (shape != nullptr) SDL_SetCursor(shape);
}

void Runtime::freeCursors() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // Switches to SDL's default cursor first, so that neither shape is in use when it is
        // freed.
        if (arrowCursor_ != nullptr || handCursorShape_ != nullptr) SDL_SetCursor(SDL_GetDefaultCursor());
        if (arrowCursor_ != nullptr) SDL_FreeCursor(arrowCursor_);
        if (handCursorShape_ != nullptr) SDL_FreeCursor(handCursorShape_);
    }
    arrowCursor_ = nullptr;
    handCursorShape_ = nullptr;
}

void Runtime::applyKeepAwake() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (keepAwake_) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void Runtime::attachWindow(SDL_Window* window, int stageWidth, int stageHeight) {
    if (window != window_) freeCursors();
    window_ = window;
    if (stageWidth > 0 && stageHeight > 0) {
        capabilities_.screenResolutionX = stageWidth;
        capabilities_.screenResolutionY = stageHeight;
    }
    if (window != nullptr) {
        float ddpi = 0.0F;
        const int display = SDL_GetWindowDisplayIndex(window);
        // A failed or zero reading leaves the DPI at its earlier value.
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0F) {
            capabilities_.screenDPI = ddpi;
        }
    }
    // Repeated here because setKeepAwake() cannot reach SDL before video is running.
    applyKeepAwake();
}

void Runtime::reportUncaught(const pf::core::UncaughtError& error) {
    const std::string what = error.name + ": " + error.message;
    // A listener that itself fails is logged rather than reported again, so a broken listener
    // cannot loop.
    if (uncaughtError.numListeners() == 0 || reportDepth_ > 0) {
        log("uncaught error: " + what);
        return;
    }
    // Marks a dispatch under way: a listener that calls reportUncaught() itself lands in the log
    // branch above. Both catch clauses fall through to the decrement, so later errors reach the
    // listeners again.
    ++reportDepth_;
    try {
        uncaughtError.dispatch(error);
    } catch (const std::exception& e) {
        log("uncaught error: " + what + " (its listener failed: " + e.what() + ")");
    } catch (...) {
        log("uncaught error: " + what + " (its listener failed)");
    }
    --reportDepth_;
}

void Runtime::nativeAlert(std::string title, std::string message, std::vector<std::string> buttons,
                          AlertCallback callback) {
    NativeAlert alert{std::move(title), std::move(message), std::move(buttons)};
    // The callback is reached through a shared, once-only responder: a second press does nothing.
    auto pending = std::make_shared<AlertCallback>(std::move(callback));
    AlertCallback respond = [pending](int index) {
        // Moved out before the call: copies of `respond` share `pending`, so they find it empty
        // even if the callback triggers a second answer.
        AlertCallback cb = std::move(*pending);
        *pending = nullptr;
        if (cb) pf::core::guarded([&cb, index] { cb(index); });
    };
    if (alertHandler_) {
        alertHandler_(alert, std::move(respond));
    } else {
        showAlertByDefault(alert, respond);
    }
}

void Runtime::showAlertByDefault(const NativeAlert& alert, const AlertCallback& respond) {
    std::string buttons;
    for (const std::string& b : alert.buttons) buttons += (buttons.empty() ? "" : ", ") + b;
    log("native alert \"" + alert.title + "\": " + alert.message + " [" + buttons + "]");
    if (window_ == nullptr) return;
    std::string error;
    const int pressed = showSdlMessageBox(window_, alert, &error);
    // An index of -1 can mean closed or failed, so the error text decides. After a failure the
    // callback goes unanswered.
    if (!error.empty()) {
        log("native alert could not be shown: " + error);
        return;
    }
    respond(pressed);
}

void Runtime::setAlertHandler(AlertHandler handler) {
    alertHandler_ = std::move(handler);
}

bool Runtime::navigateToURL(const std::string& url) {
    if (!isNavigableUrl(url)) {
        log("navigateToURL refused (only http, https and mailto URLs are opened): " + urlForLog(url));
        return false;
    }
    log("navigateToURL " + urlForLog(url));
    if (urlHandler_) {
        urlHandler_(url);
    } else {
        openUrlByDefault(url);
    }
    return true;
}

bool Runtime::openMailLink(const std::string& mailtoUrl) {
    const std::size_t query = mailtoUrl.find('?');
    // Without a '?', `query` is npos and the whole link is taken. The size must exceed 7, the
    // length of "mailto:", so "mailto:?x" is refused.
    const std::string address = mailtoUrl.substr(0, query);
    bool clean = startsWithNoCase(mailtoUrl, "mailto:") && address.size() > 7;
    for (char c : mailtoUrl) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) clean = false;
    }
    if (!clean) {
        log("openMailLink refused (not a mailto: link without blanks)");
        return false;
    }
    log("openMailLink " + address);
    if (urlHandler_) {
        urlHandler_(mailtoUrl);
    } else {
        openUrlByDefault(mailtoUrl);
    }
    return true;
}

void Runtime::openUrlByDefault(const std::string& url) {
    // Collects earlier launches that have ended, which would otherwise stay zombies for as long as
    // the runtime lives.
    reapChildren();
    if (window_ == nullptr) return;  // no desktop to open a browser on
    // The URL is one argument of xdg-open, never parsed by a shell.
    std::string program = "xdg-open";
    // The argument array needs pointers to mutable characters, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log(std::string("xdg-open could not be started: ") + std::strerror(rc));
        return;
    }
    children_.push_back(pid);
}

void Runtime::reapChildren() {
    std::vector<pid_t> running;
    for (pid_t pid : children_) {
        int status = 0;
        // With WNOHANG, 0 means still running. A pid that was collected, or for which waitpid
        // fails, is dropped, since the system may reuse a collected pid for another process.
        if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
    }
    children_ = std::move(running);
}

void Runtime::setUrlHandler(UrlHandler handler) {
    urlHandler_ = std::move(handler);
}

void Runtime::setLogSink(LogSink sink) {
    logSink_ = std::move(sink);
}

void Runtime::log(const std::string& line) const {
    if (logSink_) {
        logSink_(line);
    } else {
        std::cerr << "runtime: " << line << '\n';
    }
}

}  // namespace pf::runtime
