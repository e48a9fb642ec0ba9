#pragma once

#include <cstdint>

namespace velloran {

// The four colours (0xRRGGBB) a definition gives the respin texts; read-only once built. The respin
// feature announces them when it is made; nothing of this app draws with them yet.
class RespinTextColors {
public:
    RespinTextColors(uint32_t highlightTop, uint32_t highlightBottom, uint32_t downlightTop,
                     uint32_t downlightBottom)
        : highlightTop_(highlightTop & 0xFFFFFFu),
          highlightBottom_(highlightBottom & 0xFFFFFFu),
          downlightTop_(downlightTop & 0xFFFFFFu),
          downlightBottom_(downlightBottom & 0xFFFFFFu) {}

    uint32_t highlightTop() const { return highlightTop_; }
    uint32_t highlightBottom() const { return highlightBottom_; }
    uint32_t downlightTop() const { return downlightTop_; }
    uint32_t downlightBottom() const { return downlightBottom_; }

private:
    uint32_t highlightTop_;
    uint32_t highlightBottom_;
    uint32_t downlightTop_;
    uint32_t downlightBottom_;
};

}  // namespace velloran
