/*
 * Encodes the whole text first and then copies it out in slices of 76, so 57 bytes give 76
 * characters and one line feed.
 */
#include "store/purchase/ReceiptBase64.h"

#include "platform/codec/Base64.h"

namespace velloran {

std::string ReceiptBase64::Encode(std::string_view text) {
    const std::string plain = pf::codec::Base64::encode(text);
    std::string lines;
    lines.reserve(plain.size() + plain.size() / 76 + 1);
    for (std::size_t at = 0; at < plain.size(); at += 76) {
        lines.append(plain, at, 76);
        if (at + 76 <= plain.size()) lines.push_back('\n');
    }
    return lines;
}

}  // namespace velloran
