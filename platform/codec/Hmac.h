#pragma once

#include <string>
#include <string_view>

namespace pf::codec {

// Keyed message authentication.
class Hmac {
public:
    // HMAC-SHA256 of `message` under `key`, as 64 lower-case hex digits.
    static std::string sha256Hex(std::string_view key, std::string_view message);
    // Whether two texts are equal, in a time that does not depend on where they differ.
    static bool equalInConstantTime(std::string_view a, std::string_view b);
};

}  // namespace pf::codec
