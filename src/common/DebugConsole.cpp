/*
 * Filters log messages by level, turns each one into a redacted line with a time and an optional
 * source position, and hands it to the current output and the on-screen console. The four level
 * methods end in addLine, which does the formatting and the routing. Until init has built the
 * console, lines gather in text_; init gives that text to the view, and later lines are appended
 * to the view directly. So add has to run before init, which does nothing without a view that is
 * to be shown.
 */
#include "common/DebugConsole.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "common/LogRedactor.h"
#include "common/TraceLogOutput.h"
#include "platform/core/Clock.h"

namespace velloran {

std::unique_ptr<DebugConsole> DebugConsole::instance_;

namespace {

// The source root: this file's own path without "src/common/DebugConsole.cpp".
std::string_view sourceRoot() {
    constexpr std::string_view self = __FILE__;
    constexpr std::string_view tail = "src/common/DebugConsole.cpp";
    // With __FILE__ as "/work/app/src/common/DebugConsole.cpp" the root is "/work/app/". A path
    // with another ending gives an empty root, and sourcePosition then treats file names as
    // relative.
    if (self.size() >= tail.size() && self.substr(self.size() - tail.size()) == tail) {
        return self.substr(0, self.size() - tail.size());
    }
    return {};
}

// Does not cut a UTF-8 sequence in two.
std::size_t cutPoint(const std::string& text, std::size_t at) {
    // UTF-8 continuation bytes have the bit form 10xxxxxx. Stepping forward over them moves the
    // cut to the start of the next character, so slightly more may be removed than asked for,
    // never less.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

}  // namespace

DebugConsole::DebugConsole() : logOutput_(std::make_shared<TraceLogOutput>()) {
    // While getInstance() is still constructing the object instance_ is null, so its own call
    // passes this check.
    if (instance_) {
        throw std::logic_error("Singleton can only be accessed through DebugConsole.getInstance()");
    }
#ifdef NDEBUG
    sourcePositions_ = false;
#else
    sourcePositions_ = true;
#endif
}

DebugConsole::~DebugConsole() = default;

DebugConsole& DebugConsole::getInstance() {
    if (!instance_) {
        instance_ = std::make_unique<DebugConsole>();
    }
    return *instance_;
}

void DebugConsole::resetInstance() {
    instance_.reset();
}

void DebugConsole::setLogLevel(const std::string& name) {
    if (name == "debug") {
        logLevel_ = DEBUG;
    } else if (name == "info") {
        logLevel_ = INFO;
    } else if (name == "warn") {
        logLevel_ = WARN;
    } else {
        logLevel_ = ERROR;
    }
    logOutput_->logLevel(logLevel_);
}

void DebugConsole::setLogInterface(std::shared_ptr<ILogOutput> output) {
    // The constructor sets an output and null is turned away here, so addLine can use logOutput_
    // without a check.
    if (output) {
        logOutput_ = std::move(output);
    }
}

void DebugConsole::add(std::shared_ptr<IDebugConsoleView> console, bool showConsole, bool disabled) {
    console_ = std::move(console);
    showConsole_ = showConsole;
    disabled_ = disabled;
    if (showConsole_ && console_) {
        console_->attach();
    }
}

void DebugConsole::init() {
    // built_ makes a repeated call do nothing, so the view receives the buffered text once.
    if (!showConsole_ || !console_ || built_) {
        return;
    }
    console_->build(text_);
    // Set before the debug call below, so that its line is appended to the view and not added to a
    // buffer the view has already taken.
    built_ = true;
    debug("DebugConsole created");
}

void DebugConsole::debug(const pf::json::Value& message, std::source_location where) {
    // Levels grow with detail, from ERROR 0 to DEBUG 3. At level "warn" (1) a warning passes, as 1
    // >= 1, while info needs 2 and is dropped. error() has no such check because 0 is the lowest
    // level.
    if (logLevel_ >= DEBUG) {
        addLine(DEBUG, "DEBUG", message, where);
    }
}

void DebugConsole::info(const pf::json::Value& message, std::source_location where) {
    if (logLevel_ >= INFO) {
        addLine(INFO, "INFO", message, where);
    }
}

void DebugConsole::warn(const pf::json::Value& message, std::source_location where) {
    if (logLevel_ >= WARN) {
        addLine(WARN, "WARN", message, where);
    }
}

void DebugConsole::error(const pf::json::Value& message, std::source_location where) {
    addLine(ERROR, "ERROR", message, where);
}

std::string DebugConsole::sourcePosition(const std::source_location& where) {
    const std::string_view root = sourceRoot();
    std::string_view file = where.file_name() == nullptr ? std::string_view() : where.file_name();
    if (where.line() == 0 || file.empty()) {
        return {};
    }
    // An empty root also takes the relative branch below, where a file name that is absolute is
    // refused.
    if (!root.empty() && root.front() == '/') {
        // Built from absolute paths: positions outside the tree are not ours to show.
        if (file.size() <= root.size() || file.substr(0, root.size()) != root) {
            return {};
        }
        file.remove_prefix(root.size());
    } else {
        // Built from paths relative to the build folder (a shared compiler cache rewrites them):
        // the tree-relative part follows the leading "../" and "./" steps.
        while (file.starts_with("../") || file.starts_with("./")) {
            // "../../src/a/B.cpp" loses three characters twice and ends as "src/a/B.cpp".
            file.remove_prefix(file.starts_with("../") ? 3 : 2);
        }
        if (file.empty() || file.front() == '/') {
            return {};
        }
    }
    return "[" + std::string(file) + ":" + std::to_string(where.line()) + "] ";
}

std::string DebugConsole::timeOfDay(int64_t wallMs) {
    const std::time_t seconds = static_cast<std::time_t>(wallMs / 1000);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return "00:00:00 GMT+0000";
    }
    // tm_gmtoff is in seconds east of UTC. The sign is split off first so that the remainder
    // cannot be negative: -12600 gives -210 minutes, then 210 / 60 = 3 and 210 % 60 = 30, written
    // as "-0330".
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d GMT%c%02ld%02ld", local.tm_hour, local.tm_min,
                  local.tm_sec, offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return buffer;
}

void DebugConsole::addLine(int level, const char* prefix, const pf::json::Value& message,
                           const std::source_location& where) {
    try {
        // Redaction works on the JSON value before it becomes text. The replace handler matters
        // because a strict dump throws on invalid UTF-8, which would lose the line.
        std::string line =
            LogRedactor::redact(message).dump(-1, ' ', false, pf::json::Value::error_handler_t::replace);
        if (sourcePositions_) {
            line = sourcePosition(where) + line;
        }
        // The time goes on last and therefore stands first, ahead of the source position.
        line = timeOfDay(pf::core::Clock::runtime().wallMs()) + " " + line;
        // The output gets the line whatever the console flags say; they only steer what follows.
        logOutput_->print(line, level, prefix);

        const std::string entry = "\n" + std::string(prefix) + ": " + line;
        if (disabled_) {
            text_.clear();
        } else if (!built_) {
            text_ += entry;
            if (text_.size() > BUFFER_LIMIT) {
                // Whole cuts of BUFFER_CUT, as many as bring the buffer back within the limit: one
                // for ordinary lines, more after a line longer than the cut itself.
                const std::size_t cuts = (text_.size() - BUFFER_LIMIT + BUFFER_CUT - 1) / BUFFER_CUT;
                // The oldest text goes first. A size of 2100 gives (100 + 999) / 1000 = 1 cut and
                // leaves 1100 characters; 4500 gives (2500 + 999) / 1000 = 3 cuts and leaves 1500.
                text_.erase(0, cutPoint(text_, cuts * BUFFER_CUT));
            }
        } else if (showConsole_) {
            // The view took over the buffered text in init(), so it is dropped with the first line
            // appended afterwards.
            text_.clear();
            console_->append(entry);
        }
    } catch (const std::exception& e) {
        // Logging must never fail its caller; say so where it can still be seen.
        std::fprintf(stderr, "DebugConsole: line dropped: %s\n", e.what());
    }
}

}  // namespace velloran
