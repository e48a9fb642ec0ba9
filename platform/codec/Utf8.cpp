/*
 * Walks the text one sequence at a time, taking the length and the range of the second byte from
 * the lead byte, and stops at the first violation.
 */
#include "platform/codec/Utf8.h"

#include <cstdint>

namespace pf::codec {

bool Utf8::isValid(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<uint8_t>(text[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The range of the first continuation byte depends on the lead byte; it excludes
        // overlong forms, surrogates and code points above U+10FFFF.
        uint8_t lo = 0x80;
        uint8_t hi = 0xbf;
        // Starts at 0xc2 because 0xc0 and 0xc1 could only lead overlong forms of values below
        // 0x80.
        if (b0 >= 0xc2 && b0 <= 0xdf) {
            length = 2;
        } else if (b0 >= 0xe0 && b0 <= 0xef) {
            length = 3;
            if (b0 == 0xe0) {
                lo = 0xa0;
            }
            // ED A0 80 would be the surrogate U+D800, so the second byte must stop at 0x9f.
            if (b0 == 0xed) {
                hi = 0x9f;
            }
        } else if (b0 >= 0xf0 && b0 <= 0xf4) {
            length = 4;
            if (b0 == 0xf0) {
                lo = 0x90;
            }
            // F4 90 80 80 would be U+110000, one past the last code point.
            if (b0 == 0xf4) {
                hi = 0x8f;
            }
        } else {
            return false;
        }
        // Must precede the reads below, which would otherwise run past the end of a truncated
        // sequence.
        if (i + length > n) {
            return false;
        }
        const auto b1 = static_cast<uint8_t>(text[i + 1]);
        if (b1 < lo || b1 > hi) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            const auto b = static_cast<uint8_t>(text[i + k]);
            if (b < 0x80 || b > 0xbf) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace pf::codec
