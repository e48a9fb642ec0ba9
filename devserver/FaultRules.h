#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace velloran::devserver {

enum class FaultAction {
    Delay,    // wait, then answer as usual
    Fail,     // answer with the rule's status and body
    Drop,     // start an answer and close the connection: the client sees a transport error
    Respond,  // answer with the rule's status, body and content type instead of the handler
};

// One injected fault. `path` is matched against the request's path without its query, exactly,
// or as a prefix when it ends in "*". Any action waits delayMs first.
struct FaultRule {
    int64_t id = 0;
    std::string path{};
    FaultAction action = FaultAction::Delay;
    int delayMs = 0;
    int status = 0;
    std::string body{};
    std::string contentType{};
    std::optional<int> remaining{};  // requests left; none = until cleared

    bool matches(const std::string& requestPath) const;
    nlohmann::json toJson() const;
    // Reads {"path", "action", "delayMs", "status", "body", "contentType", "times"}.
    static pf::core::Result<FaultRule> fromJson(const nlohmann::json& definition);
};

// The rules set through the control endpoint, shared by every handler thread. The first rule that
// matches a request (in the order they were added) applies to it and counts down; a rule whose
// count reaches zero is gone.
class FaultRules {
public:
    int64_t add(FaultRule rule);
    // The rule that applies to this request, counted; none when no rule matches.
    std::optional<FaultRule> take(const std::string& requestPath);
    std::size_t clear();
    std::vector<FaultRule> list() const;

private:
    mutable std::mutex mutex_;
    std::vector<FaultRule> rules_;
    int64_t nextId_ = 1;
};

}  // namespace velloran::devserver
