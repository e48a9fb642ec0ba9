#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/json/Json.h"

namespace velloran {

// The arguments list that a light-animation record hands to an animation's init, read from the left,
// one call per argument in the order of the init. An argument without a default that is missing
// or of the wrong kind, and a count above MAX_COUNT, is a fault: the first one is kept, later
// reads give their defaults, and the factory skips the animation and reports the fault.
class AnimationArguments {
public:
    // More steps, repetitions or shakes than any light show asks for; every change of a run is
    // scheduled up front, so a count is also a count of pending calls.
    static constexpr int32_t MAX_COUNT = 1000;

    explicit AnimationArguments(const pf::json::Value& list) : list_(list) {}

    double number(const char* name);
    double number(const char* name, double fallback);
    // A whole number cut toward zero, at most MAX_COUNT.
    int32_t count(const char* name);
    int32_t count(const char* name, int32_t fallback);
    // A whole number cut toward zero, not bounded (an offset in pixels).
    int32_t integer(const char* name);
    bool flag(const char* name);
    bool flag(const char* name, bool fallback);
    // An object of properties (null or absent: none, given as null).
    pf::json::Value properties(const char* name);
    // A text, or the fallback when absent or null.
    std::string text(const char* name, std::string fallback = {});

    bool ok() const { return fault_.empty(); }
    const std::string& fault() const { return fault_; }

private:
    // The next argument, or null when absent (a fault when required).
    const pf::json::Value* next(const char* name, bool required);
    void fail(const char* name, const std::string& why);
    int32_t readCount(const pf::json::Value* value, const char* name, int32_t fallback);

    const pf::json::Value& list_;
    std::size_t index_ = 0;
    std::string fault_;
};

}  // namespace velloran
