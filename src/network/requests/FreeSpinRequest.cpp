/*
 * Packs one free spin into masked fields, queues it and dispatches the reply on this object's own
 * signal. The check value ties the balance to the session number: 1000 and 300 give 1300.
 */
#include "network/requests/FreeSpinRequest.h"

#include "common/ProtectedNumber.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

FreeSpinRequest::FreeSpinRequest() = default;

void FreeSpinRequest::exec(const ProtectedNumber& balance, const Report& report) {
    pf::json::Value fields = {
        {"seq", balance.get()},
        {"idle", masked(whole(report.wager))},
        {"partition", masked(whole(report.winAmount))},
        {"xcom", masked(whole(report.winFactor))},
        {"ccap", masked(balance.getValue() + sessionNumber(report.sessionID))},
        {"game", report.game},
        {"gseq", pf::json::toInt32(report.gameSequence)},
        {"playerId", publishedPlayerId()},
    };
    // Without a gift the key is left out altogether, not sent as null or an empty text.
    if (report.rewardId) {
        fields["rewardId"] = *report.rewardId;
    }
    POST_withSession("v2/freeSpin",
                     guard_.whileAlive([this](const Reply& reply) { completed.dispatch(reply); }), true,
                     ErrorIds::SNR_FREESPIN, std::move(fields));
}

}  // namespace velloran
