#pragma once

#include <memory>
#include <source_location>
#include <string>

#include "common/IDebugConsoleView.h"
#include "common/ILogOutput.h"
#include "common/JsonValue.h"

namespace velloran {

// The levelled debug log that every part of the app writes to. Each line goes to one pluggable
// output (a TraceLogOutput, standard error, unless replaced) and, where the environment allows it,
// to the on-screen console. Until the console is built, lines are kept in a bounded buffer that
// the console starts with.
//
// One instance for the whole run, made on first use of getInstance(); it never throws to its
// callers. Messages may be any JSON value (text, number, object) and are written as JSON text,
// with secrets redacted.
class DebugConsole {
public:
    static constexpr int ERROR = 0;
    static constexpr int WARN = 1;
    static constexpr int INFO = 2;
    static constexpr int DEBUG = 3;

    // Fails with "Singleton can only be accessed through DebugConsole.getInstance()" when the
    // instance exists already.
    DebugConsole();
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    static DebugConsole& getInstance();
    // Test-only: drops the instance so that the next getInstance() makes a fresh one.
    static void resetInstance();

    // "debug" 3, "info" 2, "warn" 1, anything else 0; passed on to the output's own level.
    void setLogLevel(const std::string& name);
    int logLevel() const { return logLevel_; }

    // Replaces the output; null is ignored.
    void setLogInterface(std::shared_ptr<ILogOutput> output);
    const std::shared_ptr<ILogOutput>& logOutput() const { return logOutput_; }

    // Stores both flags; when showConsole is true the console view puts itself into its container.
    void add(std::shared_ptr<IDebugConsoleView> console, bool showConsole, bool disabled);
    // Builds the on-screen console when it is to be shown; then logs "DebugConsole created".
    void init();

    bool showConsole() const { return showConsole_; }
    bool disabled() const { return disabled_; }
    // Lines written while the on-screen console does not exist yet.
    const std::string& text() const { return text_; }

    void debug(const pf::json::Value& message, std::source_location where = std::source_location::current());
    void info(const pf::json::Value& message, std::source_location where = std::source_location::current());
    void warn(const pf::json::Value& message, std::source_location where = std::source_location::current());
    void error(const pf::json::Value& message, std::source_location where = std::source_location::current());

    // Whether lines start with the caller's source position; on in debug builds.
    void setSourcePositions(bool on) { sourcePositions_ = on; }

    // Whenever the buffer grows past BUFFER_LIMIT, its start is cut by BUFFER_CUT characters, or
    // by as many multiples of it as bring it back within the limit (a very long line).
    static constexpr std::size_t BUFFER_LIMIT = 2000;
    static constexpr std::size_t BUFFER_CUT = 1000;

    // "[src/dir/File.cpp:42] " for a file below the source root; empty otherwise.
    static std::string sourcePosition(const std::source_location& where);
    // The local time of day as "HH:MM:SS GMT+hhmm".
    static std::string timeOfDay(int64_t wallMs);

private:
    void addLine(int level, const char* prefix, const pf::json::Value& message,
                 const std::source_location& where);

    int logLevel_ = DEBUG;
    bool showConsole_ = false;
    bool disabled_ = false;
    bool built_ = false;
    bool sourcePositions_;
    std::shared_ptr<ILogOutput> logOutput_;
    std::shared_ptr<IDebugConsoleView> console_;
    std::string text_;

    static std::unique_ptr<DebugConsole> instance_;
};

}  // namespace velloran
