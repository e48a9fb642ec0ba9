/*
 * Packs one paid spin into masked fields and queues it, with the reply going to a shared signal. A
 * per-object counter numbers the reports in the order of the exec calls.
 */
#include "network/requests/CrossUpdateRequest.h"

#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

void CrossUpdateRequest::exec(const ProtectedNumber& balance, Report report) {
    // Goes into ccap with the balance: balance 1000 and session number 300 give 1300.
    const double sessionNumberValue = sessionNumber(report.sessionID);
    pf::json::Value fields = {
        {"seq", balance.get()},
        {"idle", masked(whole(report.wager))},
        {"partition", masked(whole(report.winAmount))},
        {"xcom", masked(whole(report.winFactor))},
        {"ccap", masked(balance.getValue() + sessionNumberValue)},
        {"stops", std::move(report.stops)},
        {"qnode", masked(0)},
        {"gseq", pf::json::toInt32(report.gameSequence)},
        {"game", report.game},
        {"counter", counter_},
        {"playerId", myPlayerId()},
        {"jackpotVersion", 2},
    };
    // Raised after the fields are built, so the first report carries 0 and the second 1.
    ++counter_;
    POST_withSession(
        "v2/crossUpdate", [](const Reply& reply) { SlotSignals::crossUpdate.dispatch(reply); }, true,
        ErrorIds::SNR_CROSS_UPDATE, std::move(fields));
}

}  // namespace velloran
