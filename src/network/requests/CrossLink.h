#pragma once

#include <memory>
#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"

namespace velloran {

// A cross-promotion payout ("crossLink"): a session call of the same family that does not use the
// queue; not fatal (SNR_CROSS_LINK). Its reply goes to `completed`.
class CrossLink : public UpdateBalanceRequest {
public:
    CrossLink();

    // `winAmount` is cut toward zero.
    void exec(double winAmount, const std::optional<std::string>& sessionID);

    pf::core::Signal<const pf::json::Value&> completed;

private:
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
