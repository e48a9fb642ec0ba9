#include "common/LogRedactor.h"

#include <cctype>
#include <set>
#include <utility>

namespace velloran {

namespace {

std::set<std::string>& secrets() {
    static std::set<std::string> values;
    return values;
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

// Masks the value of every name=value (queries, forms) and "name":value (JSON held as text)
// whose name is a secret's. One linear pass, so that long texts cost no more than reading them.
std::string maskSecretPairs(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isNameChar(text[i]) || (i > 0 && isNameChar(text[i - 1]))) {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isNameChar(text[end])) {
            ++end;
        }
        out.append(text, i, end - i);
        const bool secret = LogRedactor::isSecretName(std::string_view(text).substr(i, end - i));
        i = end;
        if (!secret) {
            continue;
        }
        // The separator: an optional closing quote, "=" or ":", blanks, an optional opening quote.
        std::size_t at = i;
        if (at < text.size() && text[at] == '"') {
            ++at;
        }
        while (at < text.size() && text[at] == ' ') {
            ++at;
        }
        if (at >= text.size() || (text[at] != '=' && text[at] != ':')) {
            continue;
        }
        ++at;
        while (at < text.size() && text[at] == ' ') {
            ++at;
        }
        if (at < text.size() && text[at] == '"') {
            ++at;
        }
        std::size_t valueEnd = at;
        while (valueEnd < text.size() && !endsValue(text[valueEnd])) {
            ++valueEnd;
        }
        if (valueEnd == at) {
            continue;
        }
        out.append(text, i, at - i);
        out.append(LogRedactor::MASK);
        i = valueEnd;
    }
    return out;
}

std::string maskSecretValues(std::string text) {
    for (const std::string& secret : secrets()) {
        std::size_t at = 0;
        while ((at = text.find(secret, at)) != std::string::npos) {
            text.replace(at, secret.size(), LogRedactor::MASK);
            at += LogRedactor::MASK.size();
        }
    }
    return text;
}

}  // namespace

bool LogRedactor::isSecretName(std::string_view name) {
    const std::string key = normalised(name);
    if (key == "sessionid" || key == "session" || key == "sessionnumber" || key == "sid" || key == "msgid") {
        return true;
    }
    return endsWith(key, "token") || endsWith(key, "key") || key.find("secret") != std::string::npos ||
           key.find("password") != std::string::npos;
}

std::string LogRedactor::redactText(std::string_view text) {
    std::string masked = maskSecretValues(std::string(text));
    if (masked.find_first_of("=:") == std::string::npos) {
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
