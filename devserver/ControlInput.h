#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velloran::devserver {

// What a member of a control input must hold.
enum class Expected { WholeNumber, Text };

struct ExpectedMember {
    const char* key;
    Expected type;
};

// The first member of `input` that is present with the wrong type, as a message for a 400
// ("price must be a whole number"); nothing when every present member is right. The handlers
// check before they store anything, so that a bad value never reaches the database, where a later
// call would trip over it.
std::optional<std::string> wrongType(const nlohmann::json& input,
                                     std::initializer_list<ExpectedMember> members);

// A scripted answer: `defaults` with each member of `overlay` laid over it, a null member removing
// the default's.
nlohmann::json withOverlay(nlohmann::json defaults, const nlohmann::json& overlay);
// What a control call does to a scripted overlay: {} empties it, any other object is merged in.
void changeOverlay(nlohmann::json& overlay, const nlohmann::json& change);

}  // namespace velloran::devserver
