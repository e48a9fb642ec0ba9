#pragma once

#include <memory>
#include <optional>
#include <string>

namespace velloran {

// One gift of coins or of free spins, as the gift controller made it from a server record or a
// claim answer; immutable. `balance` is the player's balance after the claim, -1 before it.
// Held by std::shared_ptr (the dialogs and the queue share it).
class Reward : public std::enable_shared_from_this<Reward> {
public:
    static constexpr const char* COINS = "COINS";
    static constexpr const char* FREESPINS = "FREESPINS";

    Reward(std::string id, double value, std::string rewardType, double balance, std::string message,
           std::optional<std::string> game = std::nullopt);

    const std::string& getId() const { return id_; }
    double getValue() const { return value_; }
    const std::string& getType() const { return rewardType_; }
    double getBalance() const { return balance_; }
    const std::string& getMessage() const { return message_; }
    const std::optional<std::string>& getGame() const { return game_; }

    // The player's COLLECT: stops auto-spin, then asks for the claim (SlotSignals::claimReward).
    void claimHandler();

private:
    std::string id_;
    double value_;
    std::string rewardType_;
    double balance_;
    std::string message_;
    std::optional<std::string> game_;
};

}  // namespace velloran
