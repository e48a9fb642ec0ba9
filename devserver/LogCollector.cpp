/*
 * Appends posted events to the log file. The route makes one collector, which its handler keeps
 * alive and all requests share; the mutex keeps their lines whole.
 */
#include "devserver/LogCollector.h"

#include <memory>

#include "devserver/Server.h"
#include "platform/json/Json.h"

namespace velloran::devserver {

LogCollector::LogCollector(const std::filesystem::path& file) {
    if (!file.empty()) {
        // Binary mode keeps the line end a single byte on every platform.
        out_.open(file, std::ios::app | std::ios::binary);
    }
}

void LogCollector::record(const std::string& tag, const nlohmann::json& event) {
    std::lock_guard lock(mutex_);
    if (!out_.is_open()) {
        return;
    }
    const nlohmann::json line = {{"tag", tag}, {"event", event}};
    // Compact output escapes line breaks inside strings, so an event stays on one line. Invalid
    // UTF-8, possible in the tag, is replaced instead of throwing.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

void addLogCollectorRoutes(Server& server) {
    auto collector = std::make_shared<LogCollector>(server.options().logFile);
    server.addHandler(
        Method::Post, "/inputs/([^/]+)/tag/([^/]+)",
        [collector](const httplib::Request& request, httplib::Response& response) {
            // Group 1 is the token.
            const std::string tag = request.matches[2];
            auto event = pf::json::parseOrDiscarded(request.body);
            if (event.is_discarded()) {
                sendJson(response, {{"error", "the event is not JSON"}}, 400);
                return;
            }
            collector->record(tag, event);
            sendJson(response, {{"response", "ok"}});
        },
        bodyLimit::kLogEvent);
}

}  // namespace velloran::devserver
