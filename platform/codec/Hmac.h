#pragma once

#include <string>
#include <string_view>

namespace pf::codec {

// HMAC-SHA256 of byte strings: the signature of the desktop store's receipts, made by the store
// and checked by the stand-in server with the same development key.
class Hmac {
public:
    static constexpr std::size_t SHA256_SIZE = 32;

    // The 32 bytes of the message authentication code.
    static std::string sha256(std::string_view key, std::string_view message);
    // Compares two byte strings in time that depends only on their lengths.
    static bool equalConstantTime(std::string_view a, std::string_view b);
};

}  // namespace pf::codec
