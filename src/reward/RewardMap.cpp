/*
 * Stores gifts in a map for lookup and their ids in a vector for order; put and pop change both,
 * so they hold the same ids.
 */
#include "reward/RewardMap.h"

#include <algorithm>
#include <utility>

#include "reward/Reward.h"

namespace velloran {

void RewardMap::put(const std::string& id, std::shared_ptr<Reward> gift) {
    if (!hasKey(id)) keys_.push_back(id);
    gifts_[id] = std::move(gift);
}

std::shared_ptr<Reward> RewardMap::get(const std::string& id) const {
    const auto found = gifts_.find(id);
    return found == gifts_.end() ? nullptr : found->second;
}

std::shared_ptr<Reward> RewardMap::pop(const std::string& id) {
    const auto found = gifts_.find(id);
    if (found == gifts_.end()) return nullptr;
    std::shared_ptr<Reward> gift = std::move(found->second);
    gifts_.erase(found);
    // The id was in gifts_, so find cannot return end(), which erase must not get.
    keys_.erase(std::find(keys_.begin(), keys_.end(), id));
    return gift;
}

bool RewardMap::hasKey(const std::string& id) const {
    return gifts_.count(id) > 0;
}

}  // namespace velloran
