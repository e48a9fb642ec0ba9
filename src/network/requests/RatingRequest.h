#pragma once

#include <memory>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"
#include "platform/core/LivenessGuard.h"
#include "platform/core/Signal.h"

namespace velloran {

// The player's rating of the app ("rating"): a session call of the same family that does not use
// the queue; fatal (NR_RATING). Its reply dispatches `completed` without arguments.
class RatingRequest : public UpdateBalanceRequest {
public:
    RatingRequest();

    // `stars` is cut toward zero.
    void exec(double stars, const std::string& context);

    pf::core::Signal<> completed;

private:
    pf::core::LivenessGuard guard_;
};

}  // namespace velloran
