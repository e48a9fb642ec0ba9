#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace pf::codec {

// Standard base64 ("A"-"Z", "a"-"z", "0"-"9", "+", "/", with "=" padding) of byte strings.
class Base64 {
public:
    // Padded to a multiple of 4 characters.
    static std::string encode(std::string_view bytes);

    // Strict: the length must be a multiple of 4, every character must be of the alphabet, and
    // "=" may only stand as the last one or two characters. No whitespace is skipped.
    static core::Result<std::string> decode(std::string_view text);

    // The tolerant reading of masked-number texts that arrive from the server or a URL. It never
    // fails:
    //  1. every character outside the alphabet and "=" is dropped (spaces, line breaks, "%",
    //     "-" and "_" are dropped, not translated);
    //  2. each group of four gives three bytes, except that "=" in a group's third place drops
    //     its second byte and "=" in its fourth place drops its third byte ("=" elsewhere reads
    //     as 0);
    //  3. a last group shorter than four is completed with "A" (value 0) and gives all three
    //     bytes.
    static std::string decodeForgiving(std::string_view text);
};

}  // namespace pf::codec
