/*
 * Drops lines above the current level and passes the others, prefixed, to the sink or standard
 * error.
 */
#include "common/TraceLogOutput.h"

#include <cstdio>
#include <utility>

namespace velloran {

TraceLogOutput::TraceLogOutput(Sink sink) : sink_(std::move(sink)) {}

void TraceLogOutput::logLevel(int level) {
    level_ = level;
}

void TraceLogOutput::print(const std::string& line, int level, const std::string& prefix) {
    if (level > level_) {
        return;
    }
    std::string text = prefix + ": " + line;
    if (sink_) {
        sink_(text);
        return;
    }
    // Only the standard error path adds a newline; a sink gets the bare text.
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace velloran
