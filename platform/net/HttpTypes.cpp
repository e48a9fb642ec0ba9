/*
 * Builds and reads the plain text parts of an HTTP exchange: form and query encoding, JSON
 * requests and header lookup. Encoding is layered: appendQuery places the output of
 * encodeVariables in a url, and that escapes each name and value through percentEncode. Nothing
 * here keeps state between calls.
 */
#include "platform/net/HttpTypes.h"

#include <cctype>

namespace pf::net {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because tolower is undefined for a negative char, which a header byte
        // above 0x7F can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

HttpRequest HttpRequest::postJson(std::string url, std::string jsonText) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = std::move(jsonText);
    request.contentType = "application/json";
    return request;
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::string percentEncode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // High half first, then low: byte 0xE9 gives 14 and 9, so "%E9". A multi-byte UTF-8
            // character becomes one escape per byte.
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

std::string encodeVariables(const HttpFields& variables) {
    std::string out;
    for (const auto& [name, value] : variables) {
        // Even an empty name and value leave "=" in out, so this test is false only for the first
        // pair.
        if (!out.empty()) {
            out += '&';
        }
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

std::string appendQuery(const std::string& url, const HttpFields& query) {
    if (query.empty()) {
        return url;
    }
    // The fragment is cut off first so that a '?' inside it is not taken for the start of a query.
    const auto hash = url.find('#');
    std::string head = url.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? std::string() : url.substr(hash);
    const auto mark = head.find('?');
    if (mark == std::string::npos) {
        // "/a" gains '?', "/a?b=2" gains '&', while "/a?" and "/a?b=2&" are ready to append to.
        head += '?';
    } else if (mark + 1 != head.size() && head.back() != '&') {
        head += '&';
    }
    return head + encodeVariables(query) + fragment;
}

}  // namespace pf::net
