#pragma once

#include <string>

namespace velloran {

// Where the debug log's finished lines go. DebugConsole owns one output at a time.
class ILogOutput {
public:
    virtual ~ILogOutput() = default;

    // The output's own threshold: it prints lines whose level is at most this.
    virtual void logLevel(int level) = 0;
    // One finished line with its level (DebugConsole::ERROR .. DEBUG) and prefix ("ERROR", ...).
    virtual void print(const std::string& line, int level, const std::string& prefix) = 0;
};

}  // namespace velloran
