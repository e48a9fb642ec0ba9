#pragma once

#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"

namespace velloran {

class ProtectedNumber;

// The result of the daily diamond pick ("pickResult"): queued, and like the spin reports retried,
// then held in the queue behind the error alert (SNR_PICK_RESULT) until it is answered, so that no
// winnings are lost. The promise is resolved with the reply (xbal: the new balance) and never
// rejected.
class PickResultRequest : public UpdateBalanceRequest {
public:
    pf::core::Promise<Reply> exec(const ProtectedNumber& winnings,
                                  const std::optional<std::string>& sessionID,
                                  const ProtectedNumber& nextPickCount);
};

}  // namespace velloran
