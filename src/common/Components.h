#pragma once

namespace velloran {

// The start-up components that report with SlotSignals::componentLoaded.
class Components {
public:
    static constexpr const char* UI = "UI";
    static constexpr const char* PARTICLES = "PARTICLES";
};

}  // namespace velloran
