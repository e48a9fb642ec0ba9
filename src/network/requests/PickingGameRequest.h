#pragma once

#include "network/requests/UpdateBalanceRequest.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"
#include "platform/json/Json.h"

namespace velloran {

// The number of picks of today's diamond pick ("pickingGameRequest"): a session call outside the
// queue of balance-changing calls; not fatal (SNR_PICK_REQUEST). The answer's `xcount` is the
// masked count. `failed` tells the caller that no answer will come, so that start-up can go on.
class PickingGameRequest : public UpdateBalanceRequest {
public:
    void load();
    void loadComplete(const pf::json::Value& answer) { completed.dispatch(answer); }

    pf::core::Signal<pf::json::Value> completed;
    pf::core::Signal<> failed;

private:
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
