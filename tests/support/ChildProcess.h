#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velloran::test {

struct ChildProcessDefinition {
    std::vector<std::string> argv;  // the program (an absolute path) first
    // The whole environment of the child ("NAME=value" each); empty: the test's own.
    std::vector<std::string> env{};
};

// What a child left behind: its exit status (128 + signal when a signal ended it, -1 when it could
// not be waited for) and everything it wrote.
struct ChildResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A program started by a test, with its standard output and error collected as it runs (by a
// reader thread of its own, so a chatty child never blocks on a full pipe). The destructor ends a
// child still running (SIGTERM, then SIGKILL) and waits for it, so no test leaves one behind.
//
//   velloran::test::ChildProcess xvfb({.argv = {"/usr/bin/Xvfb", "-displayfd", "1"}});
//   xvfb.waitForOutput("\n", std::chrono::seconds(10));
class ChildProcess {
public:
    // Throws std::runtime_error when the program cannot be started.
    explicit ChildProcess(ChildProcessDefinition definition);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // What the child wrote so far.
    std::string out() const;
    std::string err() const;
    // True once `text` stands in the standard output; false when the time ran out or the child
    // closed its output first.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout) const;
    // The exit status once the child has ended within `timeout`, else nothing (it goes on running).
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    // Ends the child: SIGTERM, then SIGKILL when it is still there after `grace`. Returns its exit
    // status; a child that already ended keeps the status it ended with. Idempotent.
    int terminate(std::chrono::milliseconds grace = std::chrono::seconds(5));

    // Runs a program to its end; one still running after `timeout` is killed and reported as
    // 128 + SIGKILL.
    static ChildResult run(ChildProcessDefinition definition, std::chrono::milliseconds timeout);

private:
    struct Output;
    void collect();

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    std::shared_ptr<Output> output_;
    std::thread reader_;
};

}  // namespace velloran::test
