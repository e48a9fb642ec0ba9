#pragma once

#include <string>
#include <string_view>

#include "common/JsonValue.h"

namespace velloran {

// Keeps the player's session number, tokens and keys out of the debug log and the remote event
// log. Both loggers pass everything they write through here.
//
// Four rules: members of JSON objects whose name marks a secret ("sessionID", "token",
// "msg_id", "...Key", "Authorization", "Cookie", ...) have their value replaced; in texts,
// "name=value" and "name":"value" pairs with such names have the value replaced, whether the
// quotes are plain, single, escaped (JSON inside a JSON text) or URL-encoded along with the "=",
// and "Authorization:" and "Cookie:" headers lose the rest of their line; the user information
// of URLs ("http://user:password@host") is replaced; and every secret value registered with
// addSecret (the log service's token, the player's session number once known) is replaced
// wherever it occurs, in any case.
class LogRedactor {
public:
    static constexpr std::string_view MASK = "<redacted>";

    // True for member names that carry a secret. Case, "_" and "-" are ignored.
    static bool isSecretName(std::string_view name);

    static std::string redactText(std::string_view text);
    // A copy of `value` with the secrets replaced, at any depth.
    static pf::json::Value redact(const pf::json::Value& value);

    // Values shorter than 4 characters are ignored: masking them would blank out ordinary text.
    static void addSecret(std::string value);
    static void removeSecret(const std::string& value);
    // Test-only.
    static void clearSecrets();
};

}  // namespace velloran
