/*
 * Implements a gift's construction and its claim, which travels as signals and not as a direct
 * call to the controller.
 */
#include "reward/Reward.h"

#include <utility>

#include "common/SlotSignals.h"

namespace velloran {

Reward::Reward(std::string id, double value, std::string rewardType, double balance, std::string message,
               std::optional<std::string> game)
    : id_(std::move(id)),
      value_(value),
      rewardType_(std::move(rewardType)),
      balance_(balance),
      message_(std::move(message)),
      game_(std::move(game)) {}

void Reward::claimHandler() {
    SlotSignals::stopAutoSpin.dispatch();
    // shared_from_this() needs a shared_ptr owner; without one it throws std::bad_weak_ptr.
    SlotSignals::claimReward.dispatch(shared_from_this());
}

}  // namespace velloran
