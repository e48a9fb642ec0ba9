#pragma once

#include <memory>

#include "platform/json/Json.h"

namespace velloran {

class DefinitionFaults;
class IFrame;

// Makes the frame around the reels from a definition's "frame" section. "SimpleFrame" is the one
// kind; any other kind, or no section, is a fault: the engines call the frame without a check.
class FrameFactory {
public:
    static constexpr const char* SIMPLE_FRAME = "SimpleFrame";

    // Null (and a fault) for an unknown kind or a missing section.
    static std::shared_ptr<IFrame> createFrame(const pf::json::Value* frame, DefinitionFaults& faults);
};

}  // namespace velloran
