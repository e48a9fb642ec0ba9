/*
 * Names the reasons for a balance change in one place, so that the sender of
 * SlotSignals::updateBalance and its listeners share one spelling.
 */
#pragma once

namespace velloran {

// The cause texts sent as the second argument of SlotSignals::updateBalance; each is its own name.
class BalanceUpdateCause {
public:
    // These are C strings: == between two const char* compares addresses, not text, so a
    // comparison by content needs std::string, std::string_view or strcmp.
    static constexpr const char* INIT = "INIT";
    static constexpr const char* UNPAUSE = "UNPAUSE";
    static constexpr const char* PURCHASE = "PURCHASE";
    static constexpr const char* PURCHASE_RESTORED = "PURCHASE_RESTORED";
    static constexpr const char* POST_SPIN = "POST_SPIN";
    static constexpr const char* GAME_RESULT = "GAME_RESULT";
    static constexpr const char* CROSS_LINK = "CROSS_LINK";
    static constexpr const char* HOURLY_BONUS_COLLECTED = "HOURLY_BONUS_COLLECTED";
    static constexpr const char* PICK_RESULT = "PICK_RESULT";
    static constexpr const char* CROSS_RESULT = "CROSS_RESULT";
    static constexpr const char* CLAIMED_REWARD = "CLAIMED_REWARD";
    static constexpr const char* FREE_SPIN = "FREE_SPIN";
    static constexpr const char* CLAIMED_TOURNAMENT_PRICE = "CLAIMED_TOURNAMENT_PRICE";
    static constexpr const char* LEVEL_BONUS_COLLECTED = "LEVEL_BONUS_COLLECTED";
};

}  // namespace velloran
