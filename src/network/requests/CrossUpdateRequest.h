#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"

namespace velloran {

class ProtectedNumber;

// The report of one paid spin ("v2/crossUpdate"): queued, batched with the reports waiting next
// to it, fatal (SNR_CROSS_UPDATE). The reply goes to SlotSignals::crossUpdate.
class CrossUpdateRequest : public UpdateBalanceRequest {
public:
    // `balance`: the balance after the wager was taken; `winFactor`: in hundredths. Whole-number
    // arguments are cut toward zero. `counter` of the report is the number of earlier exec runs.
    void exec(const ProtectedNumber& balance, double wager, double winAmount, double winFactor,
              const std::optional<std::string>& sessionID, pf::json::Value stops, const std::string& game,
              double gameSequence);

    int32_t counter() const { return counter_; }

private:
    int32_t counter_ = 0;
};

}  // namespace velloran
