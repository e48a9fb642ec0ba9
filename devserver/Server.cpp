#include "devserver/Server.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

#include "devserver/ContentDirectory.h"
#include "devserver/ControlRoutes.h"
#include "devserver/FormFields.h"
#include "devserver/LogCollector.h"
#include "devserver/Migrations.h"

namespace velloran::devserver {
namespace {

// Enough workers that idle keep-alive connections of many clients do not starve new requests.
constexpr std::size_t workerCount = 64;

// The request bodies of all connections held at once: a few of the largest batches.
constexpr std::size_t bodiesInFlight = 4 * bodyLimit::kReportBatch;

// The announced body length; nothing when the request announces none (chunked) or an unreadable one.
std::optional<std::size_t> announcedLength(const httplib::Request& request) {
    if (!request.has_header("Content-Length")) return std::nullopt;
    const std::string text = request.get_header_value("Content-Length");
    std::size_t length = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return length;
}

// A request that announces neither a length nor chunks has no body (a bare POST): waiting for one
// would hold the connection until a time-out and then refuse the request as cut short.
bool hasBody(const httplib::Request& request) {
    return request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
}

void refuseBody(httplib::Response& response, int status, const std::string& error) {
    // The rest of the body is never read, so the connection cannot carry another request.
    response.set_header("Connection", "close");
    sendJson(response, {{"error", error}}, status);
}

}  // namespace

BodyBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

BodyBudget::Reservation& BodyBudget::Reservation::operator=(Reservation&& other) noexcept {
    if (this != &other) {
        if (budget_ != nullptr) budget_->release(bytes_);
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

BodyBudget::Reservation::~Reservation() {
    if (budget_ != nullptr) budget_->release(bytes_);
}

BodyBudget::Reservation BodyBudget::reserve(std::size_t bytes) {
    std::size_t used = inUse_.load();
    do {
        if (bytes > bound_ || used > bound_ - bytes) return {};
    } while (!inUse_.compare_exchange_weak(used, used + bytes));
    return Reservation(this, bytes);
}

void BodyBudget::release(std::size_t bytes) {
    inUse_.fetch_sub(bytes);
}

// The HTTP library refuses URL-encoded bodies above 8 KiB, which a batch of queued spin reports
// passes easily; handlers of bodies therefore read the body themselves, within the route's limit
// and the budget of bodies in flight, and see the form fields in request.params as usual.
httplib::Server::HandlerWithContentReader Server::withBody(Handler handler, std::size_t maxBodyBytes) {
    return [this, handler = std::move(handler), maxBodyBytes](const httplib::Request& request,
                                                              httplib::Response& response,
                                                              const httplib::ContentReader& reader) {
        if (!hasBody(request)) {
            handler(request, response);
            return;
        }
        const std::optional<std::size_t> announced = announcedLength(request);
        if (announced && *announced > maxBodyBytes) {
            refuseBody(response, 413,
                       "request body too large: this route takes at most " + std::to_string(maxBodyBytes) +
                           " bytes");
            return;
        }
        const BodyBudget::Reservation reserved = bodies_.reserve(announced.value_or(maxBodyBytes));
        if (!reserved) {
            refuseBody(response, 503, "too many request bodies in flight; try again");
            return;
        }
        httplib::Request full = request;
        full.body.clear();
        // One allocation of the announced size instead of doubling growth.
        full.body.reserve(announced.value_or(0));
        bool tooLarge = false;
        const bool whole = reader([&](const char* data, std::size_t length) {
            if (length > maxBodyBytes - full.body.size()) {
                tooLarge = true;
                return false;
            }
            full.body.append(data, length);
            return true;
        });
        if (tooLarge) {
            refuseBody(response, 413,
                       "request body too large: this route takes at most " + std::to_string(maxBodyBytes) +
                           " bytes");
            return;
        }
        if (!whole) {
            refuseBody(response, 400, "the request body was cut short");
            return;
        }
        if (full.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
            addFormFields(full.body, full.params);
        }
        handler(full, response);
    };
}

void sendJson(httplib::Response& response, const nlohmann::json& body, int status) {
    response.status = status;
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

Server::Server(ServerOptions options)
    : options_(std::move(options)),
      http_(std::make_unique<DeadlineHttpServer>(std::chrono::milliseconds(options_.requestDeadlineMs))),
      bodies_(bodiesInFlight) {
    http_->new_task_queue = [] { return new httplib::ThreadPool(workerCount); };
    // Idle keep-alive connections hold a worker until they time out, and a stop waits for every
    // worker: keep the wait short so that the server stops promptly while clients are connected.
    http_->set_keep_alive_timeout(1);
    http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return applyFaults(request, response);
    });
    http_->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "velloran-devserver: handler of %s %s failed: %s\n", request.method.c_str(),
                         request.path.c_str(), what.c_str());
            sendJson(response, {{"error", what}}, 500);
        });
    addContentRoutes(*this);
    addLogCollectorRoutes(*this);
    addControlRoutes(*this);
}

Server::~Server() {
    stop();
}

void Server::addHandler(Method method, const std::string& pattern, Handler handler,
                        std::size_t maxBodyBytes) {
    switch (method) {
        case Method::Get:
            http_->Get(pattern, std::move(handler));
            break;
        case Method::Post:
            http_->Post(pattern, withBody(std::move(handler), maxBodyBytes));
            break;
        case Method::Put:
            http_->Put(pattern, withBody(std::move(handler), maxBodyBytes));
            break;
        case Method::Delete:
            http_->Delete(pattern, std::move(handler));
            break;
    }
}

void Server::addResetHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    resetHooks_.push_back(std::move(hook));
}

void Server::reset() {
    faults_.clear();
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(mutex_);
        hooks = resetHooks_;
    }
    for (const auto& hook : hooks) {
        hook();
    }
}

pf::core::Status Server::start() {
    if (!options_.logFile.empty() && !std::ofstream(options_.logFile, std::ios::app)) {
        return pf::core::Status::failure("cannot write the log file " + options_.logFile.string());
    }
    if (auto opened = database_.open(options_.dbFile); !opened) {
        return opened;
    }
    if (auto migrated = database_.migrate(schemaMigrations()); !migrated) {
        return migrated;
    }
    if (auto counted = database_.exec("INSERT INTO server_info (key, value) VALUES ('starts', '1') "
                                      "ON CONFLICT(key) DO UPDATE SET value = CAST(value AS INTEGER) + 1");
        !counted) {
        return counted;
    }
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = http_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        return pf::core::Status::failure("cannot listen on 127.0.0.1:" + std::to_string(options_.port));
    }
    http_->widenBacklog(2 * workerCount);
    return pf::core::Status::success();
}

bool Server::run() {
    running_ = true;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            running_ = false;
            return true;
        }
    }
    const bool served = http_->listen_after_bind();
    running_ = false;
    return served;
}

void Server::stop() {
    std::lock_guard serialised(stopMutex_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The HTTP server ignores a stop that comes before it listens, so wait until it does and stop
    // it exactly once.
    bool stopSent = false;
    while (running_) {
        if (!stopSent && http_->is_running()) {
            http_->stop();
            stopSent = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool Server::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, duration, [this] { return stopping_; });
}

httplib::Server::HandlerResponse Server::applyFaults(const httplib::Request& request,
                                                     httplib::Response& response) {
    using R = httplib::Server::HandlerResponse;
    // The headers are in: the body, if any, has a deadline of its own.
    DeadlineHttpServer::restartDeadline();
    if (request.path.starts_with("/_control/")) {
        // The server listens on loopback only; the check stays in case that ever changes.
        if (request.remote_addr != "127.0.0.1" && request.remote_addr != "::1") {
            sendJson(response, {{"error", "the control endpoint answers loopback only"}}, 403);
            return R::Handled;
        }
        return R::Unhandled;
    }
    const auto rule = faults_.take(request.path);
    if (!rule) {
        return R::Unhandled;
    }
    if (rule->delayMs > 0 && !pause(std::chrono::milliseconds(rule->delayMs))) {
        sendJson(response, {{"error", "server stopping"}}, 503);
        return R::Handled;
    }
    DeadlineHttpServer::restartDeadline();
    switch (rule->action) {
        case FaultAction::Delay:
            return R::Unhandled;
        case FaultAction::Fail:
        case FaultAction::Respond:
            response.status = rule->status;
            response.set_content(rule->body, rule->contentType);
            return R::Handled;
        case FaultAction::Drop:
            // Announce a body and close the connection before sending any of it.
            response.status = 200;
            response.set_content_provider(4096, "application/octet-stream",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return R::Handled;
    }
    return R::Unhandled;
}

}  // namespace velloran::devserver
