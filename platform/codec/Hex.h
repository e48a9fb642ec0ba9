#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace pf::codec {

// Hexadecimal text of byte strings.
class Hex {
public:
    // Two lower-case digits per byte.
    static std::string encode(std::string_view bytes);

    // Accepts either case; fails on an odd length or any character that is not a hex digit.
    static core::Result<std::string> decode(std::string_view text);

    // The value of one hex digit of either case, or -1 for any other character.
    static int digitValue(char c);
};

}  // namespace pf::codec
