#pragma once

#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"

namespace velloran {

class ProtectedNumber;

// The hourly bonus ("qBundle"): queued, not fatal (SNR_HOURLY_BONUS). The promise is resolved with
// the reply (xfeed: the new balance) and never rejected.
class HourlyBonusRequest : public UpdateBalanceRequest {
public:
    // `amount` is cut toward zero.
    pf::core::Promise<Reply> exec(double amount, const std::optional<std::string>& sessionID);
};

}  // namespace velloran
