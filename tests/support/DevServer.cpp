#include "tests/support/DevServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

extern char** environ;

namespace velloran::test {
namespace {

// Bounds the wait for the whole first line, not each read of it.
constexpr auto startTimeout = std::chrono::seconds(20);
constexpr auto stopTimeout = std::chrono::seconds(5);
constexpr std::string_view listeningPrefix = "velloran-devserver listening on 127.0.0.1:";

std::string executablePath() {
    // The environment variable wins over the path compiled in by the build, so another server
    // binary can be tested without a rebuild.
    if (const char* overridden = std::getenv("VELLORAN_DEVSERVER")) {
        return overridden;
    }
    return VELLORAN_DEVSERVER_PATH;
}

// The first line the child writes, or what it wrote before it closed or the time ran out.
std::string readFirstLine(int fd, bool& complete) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    complete = false;
    while (true) {
        // Recomputed on each pass, so a slow trickle of bytes cannot stretch the limit. The cast
        // truncates: with 0.4 ms left it gives 0 and the loop ends.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return line;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return line;
        }
        // One byte per poll keeps the read from blocking: after POLLIN a byte or the end of the
        // stream is there.
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return line;
        }
        if (c == '\n') {
            complete = true;
            return line;
        }
        line += c;
    }
}

// Maps a wait status the way a shell does: an exit with 3 gives 3, an end by SIGTERM (15) gives
// 143.
int exitCode(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

DevServer::DevServer(DevServerOptions options)
    : options_(std::move(options)), dir_(std::make_unique<TempDir>()) {
    // The paths must be set before launch(), which puts them on the command line. When launch()
    // throws, the destructor does not run, so launch() ends a child it has started itself.
    dbFile_ = dir_->path() / "devserver.sqlite";
    logFile_ = dir_->path() / "remote-log.jsonl";
    launch(0);
}

DevServer::~DevServer() {
    // Runs before the members are destroyed, so the child is gone before its folder object. After
    // an earlier stop() this gives 0, and that earlier status is not reported here.
    const int status = stop();
    if (status != 0) {
        ADD_FAILURE() << "velloran-devserver exited with status " << status << " (see its standard error)";
    }
}

std::filesystem::path DevServer::generatedContentDir() {
    return VELLORAN_GENERATED_CONTENT_DIR;
}

std::string DevServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void DevServer::launch(int port) {
    const std::string program = executablePath();
    std::vector<std::string> args = {
        program,           "--port",       std::to_string(port),      "--db", dbFile_.string(), "--log-file",
        logFile_.string(), "--parent-pid", std::to_string(::getpid())};
    // Options left at their defaults are not passed at all, which leaves the choice to the server.
    if (!options_.contentDir.empty()) {
        args.push_back("--content");
        args.push_back(options_.contentDir.string());
    }
    if (options_.requestDeadlineMs > 0) {
        args.push_back("--request-deadline-ms");
        args.push_back(std::to_string(options_.requestDeadlineMs));
    }
    if (!options_.storeKey.empty()) {
        args.push_back("--store-key");
        args.push_back(options_.storeKey);
    }
    if (options_.tournaments) {
        args.push_back("--tournaments");
        args.push_back("on");
    }
    // The pointers lead into the strings of args, so args must be complete by now: a later
    // push_back could move the strings and leave argv dangling.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int out[2];
    // With O_CLOEXEC the child keeps neither pipe end, only the copy that dup2 makes on its
    // standard output, which does not carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("DevServer: cannot make a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A spawned child inherits blocked and ignored signals from the test process. An empty mask
    // and default actions make sure that the SIGTERM of stop() reaches it.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    // The parent's write end has to be closed too: while it is open, a child that dies early would
    // not show as end of file and the read would wait out its full time.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        // posix_spawn returns the error number itself, so the message is made from that and not
        // from errno.
        throw std::runtime_error("DevServer: cannot start " + program + ": " + std::strerror(spawned));
    }
    pid_ = pid;

    bool complete = false;
    const std::string line = readFirstLine(out[0], complete);
    ::close(out[0]);
    // pid_ is already set here, so stop() can end and reap a child that is silent or wrote
    // something else.
    if (!complete || !line.starts_with(listeningPrefix)) {
        const int status = stop();
        throw std::runtime_error("DevServer: " + program + " did not report listening within " +
                                 std::to_string(startTimeout.count()) + " s (exit status " +
                                 std::to_string(status) + ", first output \"" + line + "\")");
    }
    port_ = std::stoi(line.substr(listeningPrefix.size()));
}

int DevServer::stop() {
    if (pid_ <= 0) {
        return 0;
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + stopTimeout;
    while (true) {
        // Polls without blocking so that the deadline can be checked between tries; an interrupted
        // call counts as one more try.
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            // The child can't be waited for, so it is forgotten and a second stop() returns 0.
            pid_ = -1;
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
            // Reported as 137 whatever the wait status says, so a server that had to be killed
            // never counts as a clean exit.
            return 128 + SIGKILL;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    return exitCode(status);
}

void DevServer::restart() {
    const int status = stop();
    if (status != 0) {
        ADD_FAILURE() << "velloran-devserver exited with status " << status << " before its restart";
    }
    // stop() leaves port_ alone, so a base URL handed out earlier stays right.
    launch(port_);
}

void DevServer::start() {
    if (pid_ > 0) {
        return;
    }
    launch(port_);
}

nlohmann::json DevServer::control(const std::string& route, const nlohmann::json& body) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(std::chrono::seconds(10));
    const std::string path = "/_control/" + route;
    // Only a null body makes a GET; clear() and reset() pass an empty object so that they go out
    // as a POST.
    auto result = body.is_null() ? client.Get(path) : client.Post(path, body.dump(), "application/json");
    if (!result) {
        throw std::runtime_error("DevServer: " + path + " failed: " + httplib::to_string(result.error()));
    }
    if (result->status != 200) {
        throw std::runtime_error("DevServer: " + path + " answered " + std::to_string(result->status) + ": " +
                                 result->body);
    }
    return nlohmann::json::parse(result->body);
}

nlohmann::json DevServer::addRule(nlohmann::json rule, int times) {
    // A rule without an end is sent with no "times" member; the -1 itself never reaches the
    // server.
    if (times != untilCleared) {
        rule["times"] = times;
    }
    return control("rules", rule);
}

void DevServer::delay(const std::string& path, int ms, int times) {
    addRule({{"path", path}, {"action", "delay"}, {"delayMs", ms}}, times);
}

void DevServer::fail(const std::string& path, int status, int times, const std::string& body) {
    addRule({{"path", path}, {"action", "fail"}, {"status", status}, {"body", body}}, times);
}

void DevServer::drop(const std::string& path, int times) {
    addRule({{"path", path}, {"action", "drop"}}, times);
}

void DevServer::respond(const std::string& path, int status, const std::string& body, int times,
                        const std::string& contentType) {
    addRule({{"path", path},
             {"action", "respond"},
             {"status", status},
             {"body", body},
             {"contentType", contentType}},
            times);
}

void DevServer::clear() {
    control("clear", nlohmann::json::object());
}

void DevServer::reset() {
    control("reset", nlohmann::json::object());
}

std::vector<nlohmann::json> DevServer::logEvents() const {
    std::vector<nlohmann::json> events;
    std::ifstream in(logFile_);
    std::string line;
    while (std::getline(in, line)) {
        // A file not there yet gives an empty list; a line that is not valid JSON makes the parse
        // throw.
        if (!line.empty()) {
            events.push_back(nlohmann::json::parse(line));
        }
    }
    return events;
}

}  // namespace velloran::test
