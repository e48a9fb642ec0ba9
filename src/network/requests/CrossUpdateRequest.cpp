#include "network/requests/CrossUpdateRequest.h"

#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

void CrossUpdateRequest::exec(const ProtectedNumber& balance, double wager, double winAmount,
                              double winFactor, const std::optional<std::string>& sessionID,
                              pf::json::Value stops, const std::string& game, double gameSequence) {
    const double sessionNumberValue = sessionNumber(sessionID);
    pf::json::Value fields = {
        {"seq", balance.get()},
        {"idle", masked(whole(wager))},
        {"partition", masked(whole(winAmount))},
        {"xcom", masked(whole(winFactor))},
        {"ccap", masked(balance.getValue() + sessionNumberValue)},
        {"stops", std::move(stops)},
        {"qnode", masked(0)},
        {"gseq", pf::json::toInt32(gameSequence)},
        {"game", game},
        {"counter", counter_},
        {"playerId", myPlayerId()},
        {"jackpotVersion", 2},
    };
    ++counter_;
    POST_withSession(
        "v2/crossUpdate", [](const Reply& reply) { SlotSignals::crossUpdate.dispatch(reply); }, true,
        ErrorIds::SNR_CROSS_UPDATE, std::move(fields));
}

}  // namespace velloran
