#pragma once

#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"

namespace velloran {

class ProtectedNumber;

// Collects the pending level-up bonuses ("collectLevelUpBonus"): queued, not fatal
// (SNR_COLLECT_LEVEL_UP_BONUS). The promise is resolved with the reply (bonus, xfeed) and never
// rejected.
class CollectLevelUpBonusRequest : public UpdateBalanceRequest {
public:
    pf::core::Promise<Reply> exec();
};

}  // namespace velloran
