#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

namespace pf::gfx {

// A picture in memory: straight (not premultiplied) RGBA bytes, top row first.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Decodes PNG or JPEG bytes.
    static pf::core::Result<Bitmap> decode(std::span<const uint8_t> bytes);
    // The width and height a PNG's header states, read without decoding anything; none when the
    // bytes do not start like a PNG. Lets a caller refuse a picture too large to decode.
    static std::optional<std::pair<int, int>> pngSize(std::span<const uint8_t> bytes);
    // Encodes as PNG.
    pf::core::Result<std::vector<uint8_t>> encodePng() const;
    pf::core::Status savePng(const std::filesystem::path& file) const;

    // The same picture with every colour multiplied by its alpha, as textures hold it.
    std::vector<uint8_t> premultiplied() const;
    // Straight RGBA pixels premultiplied in their own buffer: moved in, no copy is made.
    static std::vector<uint8_t> premultiply(std::vector<uint8_t> straightRgba);
    // Undoes premultiplication (for pixels read back from the GPU).
    static Bitmap fromPremultiplied(int width, int height, std::vector<uint8_t> pixels);
};

}  // namespace pf::gfx
