/*
 * Decodes URL-encoded form text. addFormFields cuts the text at "&" and each piece at its first
 * "=", then passes both halves through decodeComponent; cutting before decoding keeps an encoded
 * "%26" or "%3D" inside its value.
 */
#include "devserver/FormFields.h"

#include "platform/codec/Hex.h"

namespace velloran::devserver {

std::string decodeComponent(std::string_view text) {
    using pf::codec::Hex;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && Hex::digitValue(text[i + 1]) >= 0 &&
                   Hex::digitValue(text[i + 2]) >= 0) {
            // For "%2B" this gives 2 * 16 + 11 = 43, a "+" that is not read again as a space.
            out += static_cast<char>(Hex::digitValue(text[i + 1]) * 16 + Hex::digitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void addFormFields(std::string_view text, httplib::Params& fields) {
    while (!text.empty()) {
        const auto amp = text.find('&');
        const auto pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        // The empty piece in "a=1&&b=2" adds no field.
        if (pair.empty()) {
            continue;
        }
        const auto eq = pair.find('=');
        fields.emplace(decodeComponent(pair.substr(0, eq)),
                       eq == std::string_view::npos ? std::string() : decodeComponent(pair.substr(eq + 1)));
    }
}

}  // namespace velloran::devserver
