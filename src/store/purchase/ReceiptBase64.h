#pragma once

#include <string>
#include <string_view>

namespace velloran {

// The receipt encoder of the App Store verification call: standard base64 with "=" padding over
// the text's bytes, and a line feed after every 76 output characters (also after the last group
// when the length is a multiple of 76).
class ReceiptBase64 {
public:
    static std::string Encode(std::string_view text);
};

}  // namespace velloran
