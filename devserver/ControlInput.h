#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velloran::devserver {

// The largest magnitude of a whole number in a control input: the largest amount of coins the
// system handles, and far past any count or time in milliseconds. Sums of two such values stay
// exact, also in a double.
inline constexpr int64_t kMaxControlNumber = int64_t{1} << 51;

// What a member of a control input must hold.
enum class Expected {
    WholeNumber,  // from -kMaxControlNumber to kMaxControlNumber
    Text,
    TextList,  // a list of texts
};

struct ExpectedMember {
    const char* key;
    Expected type;
    bool nullable = false;  // null is accepted too (it removes a scripted member)
};

// The first member of `input` that is present with the wrong type or out of range, as a message
// for a 400 ("price must be a whole number from ..."); nothing when every present member is right.
// The handlers check before they store anything, so that a bad value never reaches the database,
// where a later call would trip over it.
std::optional<std::string> wrongType(const nlohmann::json& input,
                                     std::initializer_list<ExpectedMember> members);

// A scripted answer: `defaults` with each member of `overlay` laid over it, a null member removing
// the default's.
nlohmann::json withOverlay(nlohmann::json defaults, const nlohmann::json& overlay);
// What a control call does to a scripted overlay: {} empties it, any other object is merged in.
void changeOverlay(nlohmann::json& overlay, const nlohmann::json& change);

}  // namespace velloran::devserver
