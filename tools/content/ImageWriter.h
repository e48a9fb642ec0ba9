#pragma once

#include <cstdint>
#include <vector>

#include "Picture.h"

namespace velloran::content {

// Encoders of the generator's pictures. Neither writes time stamps or other varying metadata, so
// the same pixels always give the same bytes.
std::vector<uint8_t> encodePng(const Pixels& pixels);
// Flattens onto `background` (0xRRGGBB) first; quality 1..100.
std::vector<uint8_t> encodeJpeg(const Pixels& pixels, int quality, uint32_t background);

}  // namespace velloran::content
