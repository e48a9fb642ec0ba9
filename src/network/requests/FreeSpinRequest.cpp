#include "network/requests/FreeSpinRequest.h"

#include "common/ProtectedNumber.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

FreeSpinRequest::FreeSpinRequest() = default;

void FreeSpinRequest::exec(const ProtectedNumber& balance, double wager, double winAmount, double winFactor,
                           const std::optional<std::string>& sessionID, const std::string& game,
                           double gameSequence, const std::optional<std::string>& rewardId) {
    pf::json::Value fields = {
        {"seq", balance.get()},
        {"idle", masked(whole(wager))},
        {"partition", masked(whole(winAmount))},
        {"xcom", masked(whole(winFactor))},
        {"ccap", masked(balance.getValue() + sessionNumber(sessionID))},
        {"game", game},
        {"gseq", pf::json::toInt32(gameSequence)},
        {"playerId", publishedPlayerId()},
    };
    if (rewardId) {
        fields["rewardId"] = *rewardId;
    }
    POST_withSession(
        "v2/freeSpin",
        [this, alive = guard_.token()](const Reply& reply) {
            if (alive) {
                completed.dispatch(reply);
            }
        },
        true, ErrorIds::SNR_FREESPIN, std::move(fields));
}

}  // namespace velloran
