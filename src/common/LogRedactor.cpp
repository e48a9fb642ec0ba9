#include "common/LogRedactor.h"

#include <cctype>
#include <set>
#include <utility>

namespace velloran {

namespace {

// Never destroyed: singletons that hold a secret withdraw it from their destructors, which may run
// after this file's statics at exit.
std::set<std::string>& secrets() {
    static auto* values = new std::set<std::string>();
    return *values;
}

std::string normalised(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '_' || c == '-') {
            continue;
        }
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

bool endsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

bool endsValue(char c) {
    return c == '&' || c == '"' || c == ',' || c == ';' || c == '}' || c == ']' ||
           std::isspace(static_cast<unsigned char>(c)) != 0;
}

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

// "%XX" at `at`: one URL-encoded byte.
bool isPercentEscape(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && text[at] == '%' &&
           std::isxdigit(static_cast<unsigned char>(text[at + 1])) != 0 &&
           std::isxdigit(static_cast<unsigned char>(text[at + 2])) != 0;
}

// True (and `at` moved past it) when `token` is at `at`, letters in any case.
bool take(std::string_view text, std::size_t& at, std::string_view token) {
    if (text.size() - at < token.size()) return false;
    for (std::size_t k = 0; k < token.size(); ++k) {
        if (lower(text[at + k]) != lower(token[k])) return false;
    }
    at += token.size();
    return true;
}

// A quote as the text writes it: '"', '\'', '"' escaped once or more inside a JSON text (\" or
// \\\"), or URL-encoded (%22, %27). Returns the quote taken, empty when there is none.
std::string_view takeQuote(std::string_view text, std::size_t& at) {
    const std::size_t from = at;
    std::size_t k = at;
    while (k < text.size() && text[k] == '\\') ++k;
    if (k < text.size() && (text[k] == '"' || text[k] == '\'')) {
        at = k + 1;
        return text.substr(from, at - from);
    }
    if (take(text, at, "%22") || take(text, at, "%27")) return text.substr(from, 3);
    return {};
}

void skipBlanks(std::string_view text, std::size_t& at, bool encoded) {
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t' || (encoded && text[at] == '+')) {
            ++at;
        } else if (!(encoded && take(text, at, "%20"))) {
            return;
        }
    }
}

// In URL-encoded text, the encoded forms of what ends a plain value ("&", quotes, ",", ";", blank,
// "}", "]"); other escapes ("%2B", "%3D" of base64) belong to the value.
bool endsEncodedValue(std::string_view text, std::size_t at) {
    for (std::string_view stop : {"%26", "%22", "%27", "%2C", "%3B", "%20", "%7D", "%5D"}) {
        std::size_t k = at;
        if (take(text, k, stop)) return true;
    }
    return false;
}

enum class SecretKind { None, Value, Header };

// HTTP headers whose whole value is a credential ("Authorization: Bearer abc", "Cookie: a=1; b=2").
bool isCredentialHeader(const std::string& key) {
    return key == "authorization" || key == "proxyauthorization" || key == "cookie" || key == "setcookie";
}

SecretKind secretKind(std::string_view name) {
    if (isCredentialHeader(normalised(name))) return SecretKind::Header;
    return LogRedactor::isSecretName(name) ? SecretKind::Value : SecretKind::None;
}

// Where the value that starts at `at` ends, given how it was opened.
std::size_t valueEnd(std::string_view text, std::size_t at, std::string_view quote, bool encoded,
                     SecretKind kind) {
    if (!quote.empty()) {
        // Up to the same quote; a plain one may be escaped inside the value. An unclosed value
        // (a line cut short) is masked to the end.
        std::size_t end = at;
        while ((end = text.find(quote, end)) != std::string_view::npos) {
            if (quote.size() > 1 || end == at || text[end - 1] != '\\') return end;
            ++end;
        }
        return text.size();
    }
    std::size_t end = at;
    while (end < text.size()) {
        const char c = text[end];
        if (kind == SecretKind::Header ? (c == '\r' || c == '\n') : endsValue(c)) break;
        if (encoded && endsEncodedValue(text, end)) break;
        ++end;
    }
    return end;
}

// The user information of a URL ("scheme://user:password@host"): where it ends (at the last "@"
// of the authority), or npos when the URL has none. `at` is just past "://".
std::size_t userInfoEnd(std::string_view text, std::size_t at) {
    std::size_t end = at;
    std::size_t lastAt = std::string_view::npos;
    while (end < text.size()) {
        const char c = text[end];
        if (c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' ||
            std::isspace(static_cast<unsigned char>(c)) != 0) {
            break;
        }
        if (c == '@') lastAt = end;
        ++end;
    }
    return lastAt == at ? std::string_view::npos : lastAt;
}

// Masks the value of every name=value (queries, forms), "name":value (JSON held as text, with its
// quotes plain, single, escaped or URL-encoded) and header line whose name is a secret's, and the
// user information of URLs. One linear pass, so that long texts cost no more than reading them.
std::string maskSecretPairs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    bool boundary = true;  // the previous character cannot be part of a name
    while (i < text.size()) {
        if (text.compare(i, 3, "://") == 0) {
            out.append("://");
            i += 3;
            if (const std::size_t end = userInfoEnd(text, i); end != std::string_view::npos) {
                out.append(LogRedactor::MASK);
                i = end;
            }
            boundary = true;
            continue;
        }
        if (isPercentEscape(text, i)) {
            out.append(text.substr(i, 3));
            i += 3;
            boundary = true;
            continue;
        }
        if (!isNameChar(text[i]) || !boundary) {
            boundary = !isNameChar(text[i]);
            out.push_back(text[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isNameChar(text[end])) {
            ++end;
        }
        out.append(text.substr(i, end - i));
        const SecretKind kind = secretKind(text.substr(i, end - i));
        i = end;
        boundary = false;
        if (kind == SecretKind::None) {
            continue;
        }
        // The separator: an optional closing quote, blanks, "=" or ":" (either perhaps URL-encoded),
        // blanks, an optional opening quote.
        std::size_t at = i;
        (void)takeQuote(text, at);
        skipBlanks(text, at, false);
        bool encoded = false;
        if (at < text.size() && (text[at] == '=' || text[at] == ':')) {
            ++at;
        } else if (take(text, at, "%3D") || take(text, at, "%3A")) {
            encoded = true;
        } else {
            continue;
        }
        skipBlanks(text, at, encoded);
        const std::string_view quote = takeQuote(text, at);
        const std::size_t valueStop = valueEnd(text, at, quote, encoded, kind);
        if (valueStop == at) {
            continue;
        }
        out.append(text.substr(i, at - i));
        out.append(LogRedactor::MASK);
        i = valueStop;
    }
    return out;
}

// Registered secrets, matched in any case (a key written in hex may be upper or lower case).
std::string maskSecretValues(std::string text) {
    for (const std::string& secret : secrets()) {
        const std::string needle = lowered(secret);
        std::string haystack = lowered(text);
        std::size_t at = haystack.find(needle);
        if (at == std::string::npos) {
            continue;
        }
        std::string out;
        out.reserve(text.size());
        std::size_t from = 0;
        for (; at != std::string::npos; at = haystack.find(needle, from)) {
            out.append(text, from, at - from);
            out.append(LogRedactor::MASK);
            from = at + needle.size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

}  // namespace

bool LogRedactor::isSecretName(std::string_view name) {
    const std::string key = normalised(name);
    // "token_for_business": the social network's business token, sent with every player load.
    if (key == "sessionid" || key == "session" || key == "sessionnumber" || key == "sid" || key == "msgid" ||
        key == "tokenforbusiness" || isCredentialHeader(key)) {
        return true;
    }
    return endsWith(key, "token") || endsWith(key, "key") || key.find("secret") != std::string::npos ||
           key.find("password") != std::string::npos;
}

std::string LogRedactor::redactText(std::string_view text) {
    std::string masked = maskSecretValues(std::string(text));
    if (masked.find_first_of("=:%") == std::string::npos) {
        return masked;
    }
    return maskSecretPairs(masked);
}

pf::json::Value LogRedactor::redact(const pf::json::Value& value) {
    if (value.is_string()) {
        return redactText(value.get_ref<const std::string&>());
    }
    if (value.is_array()) {
        pf::json::Value out = pf::json::Value::array();
        for (const pf::json::Value& item : value) {
            out.push_back(redact(item));
        }
        return out;
    }
    if (value.is_object()) {
        pf::json::Value out = pf::json::Value::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            out[it.key()] = isSecretName(it.key()) ? pf::json::Value(std::string(MASK)) : redact(it.value());
        }
        return out;
    }
    if (value.is_number() && !secrets().empty()) {
        // A session number may travel as a number.
        const std::string text = value.dump();
        if (secrets().count(text) != 0) {
            return std::string(MASK);
        }
    }
    return value;
}

void LogRedactor::addSecret(std::string value) {
    if (value.size() >= 4) {
        secrets().insert(std::move(value));
    }
}

void LogRedactor::removeSecret(const std::string& value) {
    secrets().erase(value);
}

void LogRedactor::clearSecrets() {
    secrets().clear();
}

}  // namespace velloran
