#pragma once

#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"

namespace velloran {

class ProtectedNumber;

// The result of the daily diamond pick ("pickResult"): queued, not fatal (SNR_PICK_RESULT). The
// promise is resolved with the reply (xbal: the new balance) and never rejected.
class PickResultRequest : public UpdateBalanceRequest {
public:
    pf::core::Promise<Reply> exec(const ProtectedNumber& winnings,
                                  const std::optional<std::string>& sessionID,
                                  const ProtectedNumber& nextPickCount);
};

}  // namespace velloran
