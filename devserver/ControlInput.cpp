#include "devserver/ControlInput.h"

namespace velloran::devserver {

std::optional<std::string> wrongType(const nlohmann::json& input,
                                     std::initializer_list<ExpectedMember> members) {
    for (const ExpectedMember& member : members) {
        if (!input.is_object() || !input.contains(member.key)) continue;
        const nlohmann::json& value = input[member.key];
        switch (member.type) {
            case Expected::WholeNumber:
                if (!value.is_number_integer()) return std::string(member.key) + " must be a whole number";
                break;
            case Expected::Text:
                if (!value.is_string()) return std::string(member.key) + " must be a text";
                break;
        }
    }
    return std::nullopt;
}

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
        overlay[key] = value;
    }
}

}  // namespace velloran::devserver
