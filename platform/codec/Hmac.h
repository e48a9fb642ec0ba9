#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pf::codec {

// Keyed message authentication (HMAC-SHA256): the signature of the desktop store's receipts and
// of the social-network stand-in's business tokens, made on the desktop and checked by the
// stand-in server with the same development key.
class Hmac {
public:
    static constexpr std::size_t SHA256_SIZE = 32;

    // The 32 bytes of the message authentication code of `message` under `key`.
    static std::string sha256(std::string_view key, std::string_view message);
    // The same code as 64 lower-case hex digits.
    static std::string sha256Hex(std::string_view key, std::string_view message);
    // Whether two byte strings are equal, in a time that depends only on their lengths.
    static bool equalInConstantTime(std::string_view a, std::string_view b);
};

}  // namespace pf::codec
