/*
 * Converts bytes to hexadecimal text and back, high digit first; decode relies on the -1 of
 * digitValue to spot a bad character and then drops its partial output.
 */
#include "platform/codec/Hex.h"

namespace pf::codec {

int Hex::digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Hex::encode(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xab would shift to a negative index; as unsigned
        // it gives 10 and 11, so "ab".
        const auto b = static_cast<unsigned char>(c);
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

core::Result<std::string> Hex::decode(std::string_view text) {
    if (text.size() % 2 != 0) {
        return core::Result<std::string>::failure("hex text has an odd length (" +
                                                  std::to_string(text.size()) + ")");
    }
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = digitValue(text[i]);
        const int lo = digitValue(text[i + 1]);
        if (hi < 0 || lo < 0) {
            // Reports the first bad character of the pair: for "0g" the high digit is good, so the
            // offset is 1.
            return core::Result<std::string>::failure("hex text has a non-hex character at offset " +
                                                      std::to_string(hi < 0 ? i : i + 1));
        }
        // "4f" becomes (4 << 4) | 15 = 79.
        out.push_back(static_cast<char>((hi << 4) | lo));
    }
    return out;
}

}  // namespace pf::codec
