/*
 * Reads a JSON argument list from left to right and checks the kind of each value on the way. The
 * reads all go through next, which moves the position on by one whether or not an argument is
 * there, so they must come in the order of the list. Problems go to fail, which keeps only the
 * first. A read that meets one still returns a default, so an init can run to its end before its
 * caller asks ok().
 */
#include "common/animator/AnimationArguments.h"

#include "platform/json/Fields.h"

namespace velloran {

const pf::json::Value* AnimationArguments::next(const char* name, bool required) {
    const std::size_t at = index_++;
    const pf::json::Value* value = list_.is_array() && at < list_.size() ? &list_[at] : nullptr;
    if (value == nullptr && required) {
        fail(name, "is missing");
    }
    return value;
}

// index_ has already moved past the argument, so the position in the message counts from 1: a
// missing first argument read as duration gives "duration (argument 1) is missing".
void AnimationArguments::fail(const char* name, const std::string& why) {
    if (fault_.empty()) {
        fault_ = std::string(name) + " (argument " + std::to_string(index_) + ") " + why;
    }
}

double AnimationArguments::number(const char* name) {
    const auto* value = next(name, true);
    if (value != nullptr && !value->is_number()) {
        fail(name, "is not a number");
    }
    return value != nullptr && value->is_number() ? value->get<double>() : 0.0;
}

// Only an absent argument gives the fallback quietly. A JSON null is present and not a number, so
// it is a fault here, unlike in properties and text.
double AnimationArguments::number(const char* name, double fallback) {
    const auto* value = next(name, false);
    if (value != nullptr && !value->is_number()) {
        fail(name, "is not a number");
    }
    return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

int32_t AnimationArguments::readCount(const pf::json::Value* value, const char* name, int32_t fallback) {
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_number()) {
        fail(name, "is not a number");
        return fallback;
    }
    const int32_t count = pf::json::asInt32(*value, fallback);
    // Compared before the cut to a whole number, so 1000.5 is a fault although it would cut to
    // 1000. There is no lower bound: a negative count passes.
    if (value->get<double>() > MAX_COUNT) {
        fail(name, "is above " + std::to_string(MAX_COUNT));
        return fallback;
    }
    return count;
}

int32_t AnimationArguments::count(const char* name) {
    return readCount(next(name, true), name, 0);
}

int32_t AnimationArguments::count(const char* name, int32_t fallback) {
    return readCount(next(name, false), name, fallback);
}

int32_t AnimationArguments::integer(const char* name) {
    const auto* value = next(name, true);
    if (value != nullptr && !value->is_number()) {
        fail(name, "is not a number");
    }
    return value != nullptr ? pf::json::asInt32(*value, 0) : 0;
}

bool AnimationArguments::flag(const char* name) {
    const auto* value = next(name, true);
    if (value != nullptr && !value->is_boolean()) {
        fail(name, "is not true or false");
    }
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

bool AnimationArguments::flag(const char* name, bool fallback) {
    const auto* value = next(name, false);
    if (value != nullptr && !value->is_boolean()) {
        fail(name, "is not true or false");
    }
    return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

pf::json::Value AnimationArguments::properties(const char* name) {
    const auto* value = next(name, false);
    if (value == nullptr || value->is_null()) {
        return nullptr;
    }
    if (!value->is_object()) {
        fail(name, "is not an object");
        return nullptr;
    }
    return *value;
}

std::string AnimationArguments::text(const char* name, std::string fallback) {
    const auto* value = next(name, false);
    if (value == nullptr || value->is_null()) {
        return fallback;
    }
    if (!value->is_string()) {
        fail(name, "is not a text");
        return fallback;
    }
    return value->get<std::string>();
}

}  // namespace velloran
