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
    // One paid spin. The amounts and the factor are sent as whole numbers, cut toward zero.
    struct Report {
        double wager = 0;
        double winAmount = 0;
        double winFactor = 0;  // in hundredths: a factor of 1.15 is 115
        std::optional<std::string> sessionID;
        pf::json::Value stops;
        std::string game;
        double gameSequence = 0;
    };

    // `balance`: the balance after the wager was taken. `counter` of the report is the number of
    // earlier exec runs.
    void exec(const ProtectedNumber& balance, Report report);

    int32_t counter() const { return counter_; }

private:
    int32_t counter_ = 0;
};

}  // namespace velloran
