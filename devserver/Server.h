#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

#include "devserver/Database.h"
#include "devserver/DeadlineHttpServer.h"
#include "devserver/FaultRules.h"
#include "devserver/ServerOptions.h"
#include "platform/core/Result.h"

namespace velloran::devserver {

enum class Method { Get, Post, Put, Delete };

// The largest request body a route reads. A body past its route's limit is refused with 413
// before it is read (when it announces its length) or as soon as it passes the limit.
namespace bodyLimit {
inline constexpr std::size_t kLogEvent = 64u << 10;    // one remote-log event
inline constexpr std::size_t kDefault = 1u << 20;      // control calls and single requests
inline constexpr std::size_t kReportBatch = 8u << 20;  // a session call carrying a batch of spin reports
}  // namespace bodyLimit

// Bounds the request bodies held at once, across all connections, so that parallel large bodies
// cannot take the machine's memory. A body reserves its announced length (its route's limit when
// it announces none) before it is read; a reservation past the bound is refused, and the server
// answers 503.
class BodyBudget {
public:
    explicit BodyBudget(std::size_t bound) : bound_(bound) {}

    // Releases its bytes when destroyed. Empty when the budget has no room.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&& other) noexcept;
        ~Reservation();
        explicit operator bool() const { return budget_ != nullptr; }

    private:
        friend class BodyBudget;
        Reservation(BodyBudget* budget, std::size_t bytes) : budget_(budget), bytes_(bytes) {}
        BodyBudget* budget_ = nullptr;
        std::size_t bytes_ = 0;
    };

    Reservation reserve(std::size_t bytes);
    std::size_t inUse() const { return inUse_; }

private:
    void release(std::size_t bytes);

    const std::size_t bound_;
    std::atomic<std::size_t> inUse_{0};
};

// The stand-in server: an HTTP server on 127.0.0.1 only, with a thread per connection so that a
// slow or delayed request holds up nobody else, and a deadline on reading each request
// (ServerOptions::requestDeadlineMs) so that clients that send slowly cannot hold every worker.
// It always carries the content tree (/content/), the remote-log collector
// (/inputs/<token>/tag/<tag>) and the control endpoint (/_control/); game-server calls are added
// with addHandler, each in a file of its own (see GameHandlers.h). Faults set through the control
// endpoint apply to every path outside /_control/, also to paths that have no handler.
//
// Use: construct, add handlers, start(), then run() until stop() (from any thread).
class Server {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // `pattern` is a regular expression matched against the whole path (captures land in
    // request.matches). Handlers are added before run(). A POST or PUT body longer than
    // `maxBodyBytes` is refused with 413.
    void addHandler(Method method, const std::string& pattern, Handler handler,
                    std::size_t maxBodyBytes = bodyLimit::kDefault);
    // Run by POST /_control/reset after the fault rules are cleared: scripted state goes back to
    // its defaults.
    void addResetHook(std::function<void()> hook);
    void reset();

    const ServerOptions& options() const { return options_; }
    Database& database() { return database_; }
    const BodyBudget& bodies() const { return bodies_; }
    FaultRules& faults() { return faults_; }

    // Opens and migrates the database and binds the port.
    pf::core::Status start();
    int port() const { return port_; }
    // Serves until stop(); returns false when serving failed.
    bool run();
    // Safe from any thread, also before run() has begun (run() then returns at once); wakes
    // delayed requests and returns once run() has finished.
    void stop();
    // Waits `duration` unless the server stops first; false when it is stopping.
    bool pause(std::chrono::milliseconds duration);

private:
    httplib::Server::HandlerResponse applyFaults(const httplib::Request& request,
                                                 httplib::Response& response);
    httplib::Server::HandlerWithContentReader withBody(Handler handler, std::size_t maxBodyBytes);

    ServerOptions options_;
    std::unique_ptr<DeadlineHttpServer> http_;
    Database database_;
    FaultRules faults_;
    BodyBudget bodies_;
    int port_ = 0;

    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::atomic<bool> running_{false};
    std::mutex stopMutex_;
    std::vector<std::function<void()>> resetHooks_;
};

// Sends `body` as JSON with the given status.
void sendJson(httplib::Response& response, const nlohmann::json& body, int status = 200);

}  // namespace velloran::devserver
