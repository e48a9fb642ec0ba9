/*
 * Checks the JSON members that control calls send and combines scripted overlays with default
 * answers. An overlay is built up by changeOverlay() over several calls and applied by
 * withOverlay(); a null stays stored in it in between, because it is the mark that removes a
 * default.
 */
#include "devserver/ControlInput.h"

namespace velloran::devserver {

namespace {

// Unsigned values are tested first, in their own type: 18446744073709551615 read as int64_t would
// turn into -1 and pass. A number written with a fraction, such as 5.0, is not an integer to the
// JSON library and is refused.
bool isWholeNumberInRange(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(kMaxControlNumber);
    if (!value.is_number_integer()) return false;
    const int64_t number = value.get<int64_t>();
    return number >= -kMaxControlNumber && number <= kMaxControlNumber;
}

bool isTextList(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const nlohmann::json& item : value) {
        if (!item.is_string()) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> wrongType(const nlohmann::json& input,
                                     std::initializer_list<ExpectedMember> members) {
    for (const ExpectedMember& member : members) {
        // Absent members are accepted, and so is an input that is no object at all; callers that
        // require either must check it themselves. The test also guards the lookup below, since
        // operator[] on a const object requires the key to exist.
        if (!input.is_object() || !input.contains(member.key)) continue;
        const nlohmann::json& value = input[member.key];
        if (member.nullable && value.is_null()) continue;
        const std::string orNull = member.nullable ? " or null" : "";
        switch (member.type) {
            case Expected::WholeNumber:
                if (!isWholeNumberInRange(value)) {
                    return std::string(member.key) + " must be a whole number from " +
                           std::to_string(-kMaxControlNumber) + " to " + std::to_string(kMaxControlNumber) +
                           orNull;
                }
                break;
            case Expected::Text:
                if (!value.is_string()) return std::string(member.key) + " must be a text" + orNull;
                break;
            case Expected::TextList:
                if (!isTextList(value)) return std::string(member.key) + " must be a list of texts" + orNull;
                break;
        }
    }
    return std::nullopt;
}

// Works on its own copy of the defaults. Members are replaced whole, not merged in depth:
// {"a":{"x":1}} under {"a":{"y":2}} gives {"a":{"y":2}}.
nlohmann::json withOverlay(nlohmann::json defaults, const nlohmann::json& overlay) {
    for (const auto& [key, value] : overlay.items()) {
        if (value.is_null()) {
            defaults.erase(key);
        } else {
            defaults[key] = value;
        }
    }
    return defaults;
}

void changeOverlay(nlohmann::json& overlay, const nlohmann::json& change) {
    if (change.empty()) {
        overlay = nlohmann::json::object();
    }
    for (const auto& [key, value] : change.items()) {
        // A null is stored, not erased, so that withOverlay() later finds it and drops the
        // default.
        overlay[key] = value;
    }
}

}  // namespace velloran::devserver
