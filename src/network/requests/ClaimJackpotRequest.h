#pragma once

#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"

namespace velloran {

class ProtectedNumber;

// Claims a progressive jackpot ("claimJackpot"): queued, fatal (SNR_CLAIM_JACKPOT). The reply goes
// to SlotSignals::crossUpdate.
class ClaimJackpotRequest : public UpdateBalanceRequest {
public:
    void exec(double winAmount, const std::optional<std::string>& sessionID, const std::string& game);
};

}  // namespace velloran
