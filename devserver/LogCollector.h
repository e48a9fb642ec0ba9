#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace velloran::devserver {

class Server;

// The remote-log collector: each event received is appended to the log file as one JSON line
// {"tag": <tag>, "event": <the posted JSON>} and flushed before the answer goes out, so a reader
// sees every event whose request has completed. The customer token in the address is never kept.
// Without a file the events are accepted and dropped.
class LogCollector {
public:
    explicit LogCollector(const std::filesystem::path& file);
    void record(const std::string& tag, const nlohmann::json& event);

private:
    std::mutex mutex_;
    std::ofstream out_;
};

// POST /inputs/<token>/tag/<tag> with a JSON body (whatever its Content-Type says): 200
// {"response":"ok"}; a body that is not JSON gets 400.
void addLogCollectorRoutes(Server& server);

}  // namespace velloran::devserver
