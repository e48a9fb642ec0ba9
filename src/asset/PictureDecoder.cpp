/*
 * Reads a picture's size from its header bytes and hands the bytes to the platform decoder only
 * when that size is within the limits. decode calls announcedSize first and passes its failure on
 * with a prefix.
 */
#include "asset/PictureDecoder.h"

#include <span>
#include <string>

#include "platform/display/Texture.h"

namespace velloran {

namespace {

// Each byte shifts the earlier ones up by eight bits: 00 00 01 02 gives 258. The caller checks
// that the bytes exist; with at most four of them the result is never negative.
int64_t bigEndian(std::string_view bytes, std::size_t at, int count) {
    int64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// C4, C8 and CC lie inside the range but do not start a frame, so their segments hold no size.
bool isStartOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

pf::core::Result<PictureDecoder::Size> PictureDecoder::announcedSize(std::string_view bytes) {
    using R = pf::core::Result<Size>;
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    // Width and height take bytes 16 to 23, hence the minimum of 24.
    if (bytes.size() >= 24 && bytes.substr(0, 8) == kPng && bytes.substr(12, 4) == "IHDR") {
        return Size{bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
    }
    if (bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        // Walk the marker segments up to the first frame header, which holds the size.
        std::size_t at = 2;
        while (at + 4 <= bytes.size()) {
            if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
                return R::failure("broken JPEG marker");
            }
            const auto marker = static_cast<unsigned char>(bytes[at + 1]);
            // A marker may be preceded by extra FF fill bytes; stepping by one finds its real
            // code.
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            // These markers stand alone, with no length field to read.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;
                continue;
            }
            // The length counts its own two bytes but not the marker, so a segment at 2 with
            // length 16 is followed by one at 20.
            const auto length = static_cast<std::size_t>(bigEndian(bytes, at + 2, 2));
            if (length < 2) {
                return R::failure("broken JPEG segment");
            }
            if (isStartOfFrame(marker)) {
                if (at + 9 > bytes.size()) {
                    break;
                }
                // A frame header holds one precision byte after the length, then the height before
                // the width.
                return Size{bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2)};
            }
            at += 2 + length;
        }
        return R::failure("JPEG without a frame header");
    }
    return R::failure("neither PNG nor JPEG");
}

pf::core::Result<std::shared_ptr<pf::display::Texture>> PictureDecoder::decode(std::string_view bytes,
                                                                               double scale) {
    using R = pf::core::Result<std::shared_ptr<pf::display::Texture>>;
    pf::core::Result<Size> size = announcedSize(bytes);
    if (!size) {
        return R::failure("cannot decode picture: " + size.error());
    }
    // The sides are tested before the product: two unbounded 32-bit sides could overflow it, while
    // 4096 x 4096 cannot.
    if (size->width <= 0 || size->height <= 0 || size->width > MAX_SIDE || size->height > MAX_SIDE ||
        size->width * size->height > MAX_PIXELS) {
        return R::failure("picture of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                          " pixels is over the limit of " + std::to_string(MAX_SIDE) + " a side");
    }
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return pf::display::Texture::fromImageBytes(data, scale);
}

}  // namespace velloran
