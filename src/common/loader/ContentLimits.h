#pragma once

#include <cstddef>
#include <cstdint>

namespace velloran {

// What the decoders accept, which the downloads of content are also bounded by. They live here,
// below both the loaders and the decoders, so that sizing a download needs no decoder.

// A picture's pixels in all (PictureDecoder::MAX_PIXELS).
inline constexpr int64_t MAX_PICTURE_PIXELS = 4096LL * 4096LL;

// Compressed sounds above this size are refused before decoding: a real effect or music loop is
// far smaller, and the decoder expands every byte of MP3 into ten or more of samples.
inline constexpr std::size_t MAX_SOUND_BYTES = 4 * 1024 * 1024;

}  // namespace velloran
