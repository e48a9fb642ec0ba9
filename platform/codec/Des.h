#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace pf::codec {

// Single DES in ECB mode with PKCS#5 padding, the cipher of session-call bodies and of enciphered
// game definitions. Byte strings are std::string throughout this module, one char per byte.
//
// The key is always the 8 raw key bytes. Session calls use the 8 ASCII digits of their message
// key number as these bytes; game definitions carry the key as 16 hexadecimal digits, which
// keyFromHex turns into the bytes. Parity bits are ignored, and the weak keys of DES are accepted
// like any other, as every other DES implementation accepts them.
class Des {
public:
    static constexpr std::size_t kKeySize = 8;
    static constexpr std::size_t kBlockSize = 8;

    // Pads plain with 1 to 8 bytes and enciphers it; the result is a whole number of blocks.
    // Fails only when the key is not 8 bytes long.
    static core::Result<std::string> encryptEcb(std::string_view key, std::string_view plain);

    // Deciphers and strips the padding. Fails on a key that is not 8 bytes, on a cipher text that
    // is empty or not a whole number of blocks, and on bad padding (a wrong key or damaged data).
    static core::Result<std::string> decryptEcb(std::string_view key, std::string_view cipher);

    // The 8 key bytes written as 16 hexadecimal digits (either case).
    static core::Result<std::string> keyFromHex(std::string_view hexDigits);
};

}  // namespace pf::codec
