#pragma once

#include <string_view>

namespace pf::codec {

// UTF-8 checks for texts that come from files and the network.
class Utf8 {
public:
    // True when text is well-formed UTF-8: no stray continuation bytes, no truncated sequences,
    // no overlong forms, no surrogates (U+D800-U+DFFF) and nothing above U+10FFFF.
    static bool isValid(std::string_view text);
};

}  // namespace pf::codec
