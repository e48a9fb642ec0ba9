/*
 * Sends a jackpot win together with a check value made from the same amount, and passes the reply
 * to a shared signal, so nothing in the callback depends on this object's lifetime.
 */
#include "network/requests/ClaimJackpotRequest.h"

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

void ClaimJackpotRequest::exec(double winAmount, const std::optional<std::string>& sessionID,
                               const std::string& game) {
    // Cut once and used in both fields, so they agree: 1250.7 becomes 1250, and with session
    // number 300 option masks 1550.
    const double win = whole(winAmount);
    POST_withSession("claimJackpot", [](const Reply& reply) { SlotSignals::crossUpdate.dispatch(reply); },
                     true, ErrorIds::SNR_CLAIM_JACKPOT,
                     {{"bundleId", masked(win)},
                      {"option", masked(win + sessionNumber(sessionID))},
                      {"game", game},
                      {"playerId", myPlayerId()},
                      {"jackpotVersion", 2}});
}

}  // namespace velloran
