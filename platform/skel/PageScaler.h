#pragma once

#include <cstdint>
#include <vector>

namespace pf::skel {

// Resizes premultiplied RGBA pixels (top row first): area-averaged where it shrinks, bilinear
// where it grows, each axis on its own. Sizes must be at least 1.
std::vector<uint8_t> resamplePixels(const std::vector<uint8_t>& src, int srcWidth, int srcHeight,
                                    int dstWidth, int dstHeight);

}  // namespace pf::skel
