/*
 * Reports a payout with its check value and dispatches the reply on this object's own signal.
 */
#include "network/requests/CrossLink.h"

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

CrossLink::CrossLink() = default;

void CrossLink::exec(double winAmount, const std::optional<std::string>& sessionID) {
    const double win = whole(winAmount);
    // Calls the RequestLoader version by name to stay out of the queue. The guard drops a reply
    // that comes after this object is gone, as the callback uses this.
    RequestLoader::POST_withSession(
        "crossLink", guard_.whileAlive([this](const Reply& reply) { completed.dispatch(reply); }), false,
        ErrorIds::SNR_CROSS_LINK,
        {{"partition", masked(win)},
         {"ccap", masked(win + sessionNumber(sessionID))},
         {"playerId", myPlayerId()}});
}

}  // namespace velloran
