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

    // One free spin. The amounts and the factor are sent as whole numbers, cut toward zero.
    struct Report {
        double wager = 0;
        double winAmount = 0;
        double winFactor = 0;  // in hundredths: a factor of 1.15 is 115
        std::optional<std::string> sessionID;
        std::string game;
        double gameSequence = 0;
        std::optional<std::string> rewardId;  // the free-spin gift that paid, sent only when given
    };

    void exec(const ProtectedNumber& balance, const Report& report);

    pf::core::Signal<const pf::json::Value&> completed;

private:
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
