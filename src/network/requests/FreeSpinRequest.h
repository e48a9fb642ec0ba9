#pragma once

#include <memory>
#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"

namespace velloran {

class ProtectedNumber;

// The report of one free spin ("v2/freeSpin"): queued, batched, fatal (SNR_FREESPIN). The reply
// goes to this object's `completed`; a reply that arrives after the object is gone is dropped.
class FreeSpinRequest : public UpdateBalanceRequest {
public:
    FreeSpinRequest();

    // `winFactor` in hundredths; `rewardId`: the free-spin gift that paid, sent only when given.
    void exec(const ProtectedNumber& balance, double wager, double winAmount, double winFactor,
              const std::optional<std::string>& sessionID, const std::string& game, double gameSequence,
              const std::optional<std::string>& rewardId = std::nullopt);

    pf::core::Signal<const pf::json::Value&> completed;

private:
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
