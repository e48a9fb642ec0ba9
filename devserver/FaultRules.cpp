/*
 * Checks fault definitions given as JSON and keeps the accepted rules in a list that requests draw
 * from. fromJson() builds a rule or explains the first thing wrong with it, add() gives it an id
 * and appends it, and take() hands out a copy of the first rule matching a path while counting
 * down its uses. The list and the id counter are guarded by one mutex, so concurrent requests
 * cannot use the same remaining count twice.
 */
#include "devserver/FaultRules.h"

namespace velloran::devserver {
namespace {

const char* actionName(FaultAction action) {
    switch (action) {
        case FaultAction::Delay:
            return "delay";
        case FaultAction::Fail:
            return "fail";
        case FaultAction::Drop:
            return "drop";
        case FaultAction::Respond:
            return "respond";
    }
    return "delay";
}

// Compares against actionName(), so each spelling exists once. A new action needs a case there and
// an entry in this list.
std::optional<FaultAction> actionFromName(const std::string& name) {
    for (const auto action :
         {FaultAction::Delay, FaultAction::Fail, FaultAction::Drop, FaultAction::Respond}) {
        if (name == actionName(action)) {
            return action;
        }
    }
    return std::nullopt;
}

}  // namespace

bool FaultRule::matches(const std::string& requestPath) const {
    if (!path.empty() && path.back() == '*') {
        return requestPath.compare(0, path.size() - 1, path, 0, path.size() - 1) == 0;
    }
    return requestPath == path;
}

nlohmann::json FaultRule::toJson() const {
    nlohmann::json out = {
        {"id", id},         {"path", path}, {"action", actionName(action)}, {"delayMs", delayMs},
        {"status", status}, {"body", body}, {"contentType", contentType}};
    // Null means that the rule has no limit and stays until cleared.
    out["remaining"] = remaining ? nlohmann::json(*remaining) : nlohmann::json(nullptr);
    return out;
}

pf::core::Result<FaultRule> FaultRule::fromJson(const nlohmann::json& definition) {
    using R = pf::core::Result<FaultRule>;
    if (!definition.is_object()) {
        return R::failure("a rule is a JSON object");
    }
    FaultRule rule;
    const auto path = definition.find("path");
    if (path == definition.end() || !path->is_string() || path->get<std::string>().empty() ||
        path->get<std::string>().front() != '/') {
        return R::failure("\"path\" must be a text starting with /");
    }
    rule.path = path->get<std::string>();
    if (rule.path.starts_with("/_control/")) {
        return R::failure("the control endpoint cannot be given faults");
    }
    const auto action = definition.find("action");
    if (action == definition.end() || !action->is_string() || !actionFromName(action->get<std::string>())) {
        return R::failure("\"action\" must be one of delay, fail, drop, respond");
    }
    rule.action = *actionFromName(action->get<std::string>());

    // An absent key gives the fallback, and nullopt means a wrong type or range, an explicit null
    // included. The range is checked in 64 bits before narrowing, so a value too large for int is
    // refused and not cut down to one that fits.
    const auto readInt = [&](const char* key, int fallback, int low, int high) -> std::optional<int> {
        const auto it = definition.find(key);
        if (it == definition.end()) {
            return fallback;
        }
        if (!it->is_number_integer() || it->get<int64_t>() < low || it->get<int64_t>() > high) {
            return std::nullopt;
        }
        return it->get<int>();
    };
    const auto delay = readInt("delayMs", 0, 0, 600000);
    // Depends on the action, which must therefore be parsed before this point.
    const auto defaultStatus = rule.action == FaultAction::Respond ? 200 : 500;
    const auto status = readInt("status", defaultStatus, 100, 599);
    if (!delay) {
        return R::failure("\"delayMs\" must be a whole number from 0 to 600000");
    }
    if (!status) {
        return R::failure("\"status\" must be a whole number from 100 to 599");
    }
    rule.delayMs = *delay;
    rule.status = *status;
    // 0 is within the range and fine for the other actions, where the delay is optional.
    if (rule.action == FaultAction::Delay && rule.delayMs == 0) {
        return R::failure("a delay needs \"delayMs\" above 0");
    }
    if (const auto body = definition.find("body"); body != definition.end()) {
        if (!body->is_string()) {
            return R::failure("\"body\" must be a text");
        }
        rule.body = body->get<std::string>();
    }
    rule.contentType = rule.action == FaultAction::Respond ? "application/json" : "text/plain";
    if (const auto type = definition.find("contentType"); type != definition.end()) {
        if (!type->is_string() || type->get<std::string>().empty()) {
            return R::failure("\"contentType\" must be a non-empty text");
        }
        rule.contentType = type->get<std::string>();
    }
    // Unlike the other members, a null here counts as absent and leaves the rule unlimited.
    if (const auto times = definition.find("times"); times != definition.end() && !times->is_null()) {
        if (!times->is_number_integer() || times->get<int64_t>() < 1 || times->get<int64_t>() > 1000000) {
            return R::failure("\"times\" must be a whole number of at least 1 (or absent: until cleared)");
        }
        rule.remaining = times->get<int>();
    }
    return rule;
}

int64_t FaultRules::add(FaultRule rule) {
    std::lock_guard lock(mutex_);
    // Replaces any id the rule came with. clear() leaves the counter alone, so ids are not reused
    // after it.
    rule.id = nextId_++;
    rules_.push_back(std::move(rule));
    return rules_.back().id;
}

// The earliest added match wins and hides later ones until it is used up or cleared. With "times"
// 2, the first call returns a copy with 2 remaining and stores 1, the second returns 1 and erases
// the rule, and the third goes on to the next match or nullopt.
std::optional<FaultRule> FaultRules::take(const std::string& requestPath) {
    std::lock_guard lock(mutex_);
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        if (!it->matches(requestPath)) {
            continue;
        }
        // Copied before the count changes, because erasing the rule invalidates the iterator.
        FaultRule applied = *it;
        if (it->remaining && --*it->remaining <= 0) {
            rules_.erase(it);
        }
        return applied;
    }
    return std::nullopt;
}

std::size_t FaultRules::clear() {
    std::lock_guard lock(mutex_);
    const auto count = rules_.size();
    rules_.clear();
    return count;
}

// Returns a copy, which the caller can read without the lock while rules come and go.
std::vector<FaultRule> FaultRules::list() const {
    std::lock_guard lock(mutex_);
    return rules_;
}

}  // namespace velloran::devserver
