#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/loader/ContentLimits.h"
#include "platform/core/Result.h"

namespace pf::display {
class Texture;
}

namespace velloran {

// Turns the bytes of a downloaded picture (JPEG or PNG) into a texture, refusing pictures whose
// header announces more than MAX_SIDE pixels a side or MAX_PIXELS in all before anything is
// decoded, so a hostile file cannot make the decoder allocate without bound.
class PictureDecoder {
public:
    static constexpr int64_t MAX_SIDE = 4096;
    static constexpr int64_t MAX_PIXELS = MAX_PICTURE_PIXELS;

    struct Size {
        int64_t width = 0;
        int64_t height = 0;
    };

    // The size a PNG or JPEG header announces; fails for anything else.
    static pf::core::Result<Size> announcedSize(std::string_view bytes);
    static pf::core::Result<std::shared_ptr<pf::display::Texture>> decode(std::string_view bytes,
                                                                          double scale = 1);
};

}  // namespace velloran
