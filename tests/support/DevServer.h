#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace velloran::test {

struct DevServerOptions {
    std::filesystem::path contentDir{};  // served under /content/ when set
    int requestDeadlineMs = 0;           // the time a request has to arrive whole; 0: the server's own
    std::string storeKey{};              // the desktop store's receipt signing key; none: empty
    bool tournaments = false;            // the tournaments run from the start and after resets
};

// The stand-in server (velloran-devserver) as a child process on a free port of 127.0.0.1, with
// its database and remote-log file in a temporary folder of its own. The constructor returns
// once the server listens and throws std::runtime_error when it does not start; the destructor
// stops it (SIGTERM, then SIGKILL after a few seconds) and fails the running test when the server
// did not exit cleanly (a crash, or a leak found by the sanitizers).
//
//   velloran::test::DevServer server;
//   server.fail("/getPlayer", 500, 1);           // the next /getPlayer answers 500
//   client.send({.url = server.baseUrl() + "/getPlayer"}, ...);
//
// The control helpers block until the server has taken the rule; `times` counts the requests a
// rule applies to (untilCleared: every request until clear()).
class DevServer {
public:
    static constexpr int untilCleared = -1;

    explicit DevServer(DevServerOptions options = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // The content tree the build generates (what the app downloads), for DevServerOptions.contentDir.
    static std::filesystem::path generatedContentDir();

    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:<port>"
    const std::filesystem::path& dbFile() const { return dbFile_; }
    const std::filesystem::path& logFile() const { return logFile_; }

    void delay(const std::string& path, int ms, int times = untilCleared);
    void fail(const std::string& path, int status, int times = untilCleared, const std::string& body = {});
    // The client sees its connection closed mid-answer (a transport error, not a status).
    void drop(const std::string& path, int times = untilCleared);
    void respond(const std::string& path, int status, const std::string& body, int times = untilCleared,
                 const std::string& contentType = "application/json");
    void clear();
    void reset();
    // Any control call: `route` below /_control/ ("rules", "status", ...); a GET when body is null.
    // Throws when the server does not answer 200.
    nlohmann::json control(const std::string& route, const nlohmann::json& body = nullptr);

    // Every remote-log line recorded so far: {"tag": ..., "event": ...} each.
    std::vector<nlohmann::json> logEvents() const;

    // Stops the server and starts it again on the same port with the same database and log file.
    void restart();
    // Stops the server; returns its exit status (0 for a clean exit). Idempotent.
    int stop();
    // Starts a stopped server again on its port with the same database and log file (a server
    // that runs is left as it is).
    void start();

private:
    void launch(int port);
    nlohmann::json addRule(nlohmann::json rule, int times);

    DevServerOptions options_;
    std::unique_ptr<TempDir> dir_;
    std::filesystem::path dbFile_;
    std::filesystem::path logFile_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace velloran::test
