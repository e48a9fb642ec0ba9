#pragma once

#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"

namespace velloran {

class ProtectedNumber;

// Claims a gift: "claimFreespins" for a gift of type "FREESPINS", "claimReward" for "COINS"
// (and any other type); queued, not fatal (NR_CLAIM_REWARD_RESPONSE). The check value masks the
// balance plus the published player's session number. The promise is resolved with the reply (xbal,
// reward), or rejected when the call ends without one (a final failure, "SESSION").
class ClaimRewardRequest : public UpdateBalanceRequest {
public:
    static constexpr const char* COINS = "COINS";
    static constexpr const char* FREESPINS = "FREESPINS";

    // The gift as the gift controller holds it (Reward.getId, Reward.getType).
    pf::core::Promise<Reply> exec(const std::string& rewardId, const std::string& rewardType,
                                  const ProtectedNumber& balance);
    static std::string pathFor(const std::string& rewardType);
};

}  // namespace velloran
