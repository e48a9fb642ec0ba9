#pragma once

#include <string>

#include "platform/core/EventDispatcher.h"

namespace velloran {

// One log line of the device-utils extension.
struct VelloranUtilsLogEvent : pf::core::Event {
    static constexpr const char* LOG = "LOG";

    explicit VelloranUtilsLogEvent(std::string message) : Event(LOG), message_(std::move(message)) {}

    const std::string& getMessage() const { return message_; }

private:
    std::string message_;
};

}  // namespace velloran
