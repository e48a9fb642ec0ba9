#pragma once

#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"

namespace velloran {

class ProtectedNumber;

// Reports a level reached ("updateLevel"): queued, not fatal (SNR_UPDATE_LEVEL). The promise is
// resolved with the reply (levelUpBonus: the pending bonuses) and never rejected.
class UpdateLevelRequest : public UpdateBalanceRequest {
public:
    pf::core::Promise<Reply> exec(double currentLevel, double xp);
};

}  // namespace velloran
