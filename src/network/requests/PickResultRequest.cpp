/*
 * Reports the winnings of the pick and the next pick count through the queue, and returns the
 * reply as a promise. The check value covers the winnings but not the count: winnings of 200 with
 * session number 300 make ccap mask 500.
 */
#include "network/requests/PickResultRequest.h"

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

pf::core::Promise<UpdateBalanceRequest::Reply> PickResultRequest::exec(
    const ProtectedNumber& winnings, const std::optional<std::string>& sessionID,
    const ProtectedNumber& nextPickCount) {
    pf::core::Deferred<Reply> deferred;
    POST_withSession("pickResult", resolving(deferred), true, ErrorIds::SNR_PICK_RESULT,
                     {{"seq", winnings.get()},
                      {"ccap", masked(winnings.getValue() + sessionNumber(sessionID))},
                      {"ctx", nextPickCount.get()},
                      {"playerId", myPlayerId()}});
    return deferred.promise();
}

}  // namespace velloran
