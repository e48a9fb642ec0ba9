/*
 * Converts bytes to base64 text and back, with a strict and a lenient decoder. Three bytes are
 * packed into 24 bits, the first one highest, and split into four 6-bit values; decoding fills the
 * same layout from the other side. decode() fails at the first thing it does not accept, while
 * decodeForgiving() skips characters outside the alphabet and decodes what remains.
 */
#include "platform/codec/Base64.h"

#include <cstdint>

namespace pf::codec {

namespace {

// A character's position is its 6-bit value. sextet() spells out the same order, so the two must
// change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for a character of the alphabet, -1 otherwise ("=" included).
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Writes the top count bytes of a 24-bit group; count is 1 to 3, as the first byte is written
// regardless.
void appendGroup(std::string& out, uint32_t group, int count) {
    out.push_back(static_cast<char>((group >> 16) & 0xff));
    if (count > 1) {
        out.push_back(static_cast<char>((group >> 8) & 0xff));
    }
    if (count > 2) {
        out.push_back(static_cast<char>(group & 0xff));
    }
}

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended over the other
        // bits.
        const uint32_t g = (static_cast<uint8_t>(bytes[i]) << 16) |
                           (static_cast<uint8_t>(bytes[i + 1]) << 8) | static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(kAlphabet[(g >> 18) & 63]);
        out.push_back(kAlphabet[(g >> 12) & 63]);
        out.push_back(kAlphabet[(g >> 6) & 63]);
        out.push_back(kAlphabet[g & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits. The single byte 0x41 gives the values 16 and 16, hence
        // "QQ==".
        uint32_t g = static_cast<uint8_t>(bytes[i]) << 16;
        if (rest == 2) {
            g |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        }
        out.push_back(kAlphabet[(g >> 18) & 63]);
        out.push_back(kAlphabet[(g >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(g >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

core::Result<std::string> Base64::decode(std::string_view text) {
    using R = core::Result<std::string>;
    if (text.size() % 4 != 0) {
        return R::failure("base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // At most two trailing "=" count as padding; one further forward reaches sextet() and is
        // reported as invalid.
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    }

    std::string out;
    out.reserve(text.size() / 4 * 3);
    const std::size_t dataEnd = text.size() - padding;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        int chars = 0;
        for (std::size_t j = i; j < i + 4; ++j) {
            if (j >= dataEnd) {
                break;
            }
            const int v = sextet(text[j]);
            if (v < 0) {
                return R::failure("base64 text has an invalid character at offset " + std::to_string(j));
            }
            group |= static_cast<uint32_t>(v) << (18 - 6 * (j - i));
            ++chars;
        }
        // A group needs at least two data characters to hold a byte.
        if (chars < 2) {
            return R::failure("base64 text has misplaced padding");
        }
        // Each character carries 6 bits, so 2, 3 or 4 of them hold 1, 2 or 3 whole bytes.
        appendGroup(out, group, chars - 1);
    }
    return out;
}

std::string Base64::decodeForgiving(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        // "=" is kept because its place in a group decides how many bytes that group yields.
        if (sextet(c) >= 0 || c == '=') {
            kept.push_back(c);
        }
    }

    std::string out;
    out.reserve((kept.size() + 3) / 4 * 3);
    for (std::size_t i = 0; i < kept.size(); i += 4) {
        // A last group of fewer than four characters is filled up with zero bits and still yields
        // three bytes.
        const bool whole = i + 4 <= kept.size();
        uint32_t group = 0;
        for (std::size_t j = 0; j < 4 && i + j < kept.size(); ++j) {
            const int v = sextet(kept[i + j]);
            group |= static_cast<uint32_t>(v < 0 ? 0 : v) << (18 - 6 * j);
        }
        out.push_back(static_cast<char>((group >> 16) & 0xff));
        // Padding is honoured in every group, so joined texts decode: "QQ==QQ==" gives two bytes.
        // whole is tested first because a short group may have no such character to read.
        if (!whole || kept[i + 2] != '=') {
            out.push_back(static_cast<char>((group >> 8) & 0xff));
        }
        if (!whole || kept[i + 3] != '=') {
            out.push_back(static_cast<char>(group & 0xff));
        }
    }
    return out;
}

}  // namespace pf::codec
