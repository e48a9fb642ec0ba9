/*
 * Starts a program with its standard output and error tied to two pipes, and gathers both as text
 * while the caller goes on. The constructor spawns the child and then starts a reader thread,
 * which runs collect() until both pipes have closed. The thread and the callers share an Output
 * record under its mutex, with a condition variable to wake anyone waiting for text. The exit code
 * is kept once the child has been reaped, and waitFor(), terminate() and run() all build on it.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace velloran::test {

// The mutex guards the two texts and outClosed. The descriptors need no lock: they are filled in
// before the reader thread starts.
struct ChildProcess::Output {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::string out;
    std::string err;
    bool outClosed = false;
    int fds[2] = {-1, -1};
};

namespace {

// Follows the shell's convention for a child ended by a signal: SIGKILL is 9 and gives 137.
int exitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(ChildProcessDefinition definition) : output_(std::make_shared<Output>()) {
    if (definition.argv.empty()) throw std::runtime_error("ChildProcess: no program");
    std::vector<char*> argv;
    // These pointers reach into the strings of definition, which was taken by value and so lives
    // until the spawn is done. Both arrays must end with a null pointer.
    for (auto& arg : definition.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : definition.env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the child, while the copies made by dup2
    // stay open as its output and error. The parent closes its own write ends after the spawn,
    // because the reader would never see the end of a pipe that this process still holds open for
    // writing.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("ChildProcess: cannot make a pipe");
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        throw std::runtime_error("ChildProcess: cannot make a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // The child starts with every signal at its default and none blocked, whatever the test runner
    // set for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGPIPE, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string& program = definition.argv.front();
    // The result is the error number itself, which is why it goes to strerror in place of errno.
    // The path is used as given, without a PATH search, and an empty env passes on this process's
    // environment.
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(),
                                    definition.env.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        pid_ = -1;
        throw std::runtime_error("ChildProcess: cannot start " + program + ": " + std::strerror(spawned));
    }
    output_->fds[0] = outPipe[0];
    output_->fds[1] = errPipe[0];
    // Comes last, as collect() reads the descriptors stored just above.
    reader_ = std::thread([this] { collect(); });
}

// The child is ended before the join, since the reader returns when both pipes close and would
// otherwise wait for as long as the child runs.
ChildProcess::~ChildProcess() {
    terminate();
    if (reader_.joinable()) reader_.join();
}

// One thread polls both pipes, so a child that fills one of them is not blocked while the other is
// being read.
void ChildProcess::collect() {
    Output& output = *output_;
    pollfd fds[2] = {{output.fds[0], POLLIN, 0}, {output.fds[1], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            std::lock_guard lock(output.mutex);
            if (n > 0) {
                (i == 0 ? output.out : output.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                // poll ignores negative descriptors, so a closed pipe drops out while the other is
                // still read.
                fds[i].fd = -1;
                --open;
                if (i == 0) output.outClosed = true;
            }
            output.changed.notify_all();
        }
    }
    // Also reached when poll fails, so that waitForOutput() callers wake instead of sitting out
    // their timeout.
    std::lock_guard lock(output.mutex);
    output.outClosed = true;
    output.changed.notify_all();
}

std::string ChildProcess::out() const {
    std::lock_guard lock(output_->mutex);
    return output_->out;
}

std::string ChildProcess::err() const {
    std::lock_guard lock(output_->mutex);
    return output_->err;
}

// Searches standard output alone. The wait also ends when that pipe closes, as no more text can
// come, so the text is looked for once more to tell a match from a close or a timeout.
bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(output_->mutex);
    return output_->changed.wait_for(lock, timeout, [this, &text] {
        return output_->out.find(text) != std::string::npos || output_->outClosed;
    }) && output_->out.find(text) != std::string::npos;
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    // A child can be reaped just once, so later calls answer from the stored code.
    if (exitCode_) return exitCode_;
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        // Returns 0 while the child runs. The deadline is checked after this call, so a timeout of
        // zero still makes one attempt.
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exitCode_ = exitStatus(status);
            return exitCode_;
        }
        if (done < 0 && errno != EINTR) {
            exitCode_ = -1;
            return exitCode_;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int ChildProcess::terminate(std::chrono::milliseconds grace) {
    if (exitCode_) return *exitCode_;
    if (pid_ <= 0) return -1;
    // Picks up a child that has already ended, which keeps its own exit code and sends it no
    // signal.
    if (auto ended = waitFor(std::chrono::milliseconds(0))) return *ended;
    ::kill(pid_, SIGTERM);
    if (auto ended = waitFor(grace)) return *ended;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exitCode_ = exitStatus(status);
    return *exitCode_;
}

ChildResult ChildProcess::run(ChildProcessDefinition definition, std::chrono::milliseconds timeout) {
    ChildProcess child(std::move(definition));
    ChildResult result;
    if (auto ended = child.waitFor(timeout)) {
        result.exitCode = *ended;
    } else {
        // With no grace, SIGKILL follows SIGTERM after a single check, so a child that overran its
        // timeout usually reports a signal code such as 137.
        result.exitCode = child.terminate(std::chrono::milliseconds(0));
    }
    // The output is complete once the reader has seen both pipes close.
    if (child.reader_.joinable()) child.reader_.join();
    result.out = child.out();
    result.err = child.err();
    return result;
}

}  // namespace velloran::test
