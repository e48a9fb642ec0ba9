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

}  // namespace velloran::devserver
