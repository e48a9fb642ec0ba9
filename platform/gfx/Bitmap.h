#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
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
    // Encodes as PNG.
    pf::core::Result<std::vector<uint8_t>> encodePng() const;
    pf::core::Status savePng(const std::filesystem::path& file) const;

    // The same picture with every colour multiplied by its alpha, as textures hold it.
    std::vector<uint8_t> premultiplied() const;
    // Undoes premultiplication (for pixels read back from the GPU).
    static Bitmap fromPremultiplied(int width, int height, std::vector<uint8_t> pixels);
};

}  // namespace pf::gfx
