#pragma once

#include <functional>
#include <string>

#include "common/ILogOutput.h"

namespace velloran {

// The default output of the debug log: the platform's debug trace, which is standard error on the
// desktop. Its own level starts at 0, so until the environment sets a level only ERROR lines are
// printed, whatever DebugConsole keeps.
class TraceLogOutput : public ILogOutput {
public:
    using Sink = std::function<void(const std::string& text)>;

    // An empty sink writes to standard error.
    explicit TraceLogOutput(Sink sink = {});

    void logLevel(int level) override;
    void print(const std::string& line, int level, const std::string& prefix) override;

    int level() const { return level_; }

private:
    Sink sink_;
    int level_ = 0;
};

}  // namespace velloran
