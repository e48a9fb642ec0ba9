/*
 * Claims the hourly bonus with a check value and returns the reply as a promise.
 */
#include "network/requests/HourlyBonusRequest.h"

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

pf::core::Promise<UpdateBalanceRequest::Reply> HourlyBonusRequest::exec(
    double amount, const std::optional<std::string>& sessionID) {
    // Cut before it enters both fields, so the sum matches the amount sent: 500.9 becomes 500, and
    // with session number 300 option masks 800.
    const double bonus = whole(amount);
    pf::core::Deferred<Reply> deferred;
    POST_withSession("qBundle", resolving(deferred), false, ErrorIds::SNR_HOURLY_BONUS,
                     {{"bundleId", masked(bonus)},
                      {"option", masked(bonus + sessionNumber(sessionID))},
                      {"playerId", myPlayerId()}});
    return deferred.promise();
}

}  // namespace velloran
