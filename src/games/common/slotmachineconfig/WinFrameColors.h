#pragma once

#include <cstdint>

#include "platform/json/Json.h"

namespace velloran {

// Five colours (0xRRGGBB) a definition may carry for a win frame; an absent member reads as 0.
class WinFrameColors {
public:
    explicit WinFrameColors(const pf::json::Value& data);

    uint32_t frame() const { return frame_; }
    uint32_t plate() const { return plate_; }
    uint32_t gradient() const { return gradient_; }
    uint32_t highlight() const { return highlight_; }
    uint32_t text() const { return text_; }

private:
    uint32_t frame_;
    uint32_t plate_;
    uint32_t gradient_;
    uint32_t highlight_;
    uint32_t text_;
};

}  // namespace velloran
