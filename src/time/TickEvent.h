#pragma once

#include <string>

#include "platform/core/EventDispatcher.h"

namespace velloran {

// One tick of a countdown: the whole seconds left and the text for a label.
struct TickEvent : pf::core::Event {
    static constexpr const char* EVENT = "TickEvent";

    TickEvent(std::string timeLeftString, double timeLeft);

    std::string timeLeftString;
    double timeLeft;  // whole seconds, never below 0
};

}  // namespace velloran
