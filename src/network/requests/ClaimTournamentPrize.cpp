/*
 * Claims a tournament prize with a plain GET and returns the reply as a promise.
 */
#include "network/requests/ClaimTournamentPrize.h"

#include <utility>

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

pf::core::Promise<UpdateBalanceRequest::Reply> ClaimTournamentPrize::exec(
    const std::string& tournamentId, RequestLoader::ErrorCallback failed) {
    // Only the reply is tied to the promise. A failure reaches the failed callback alone, so the
    // promise stays open for a later answer.
    pf::core::Deferred<Reply> deferred;
    GET(ClientConfig::serverUrl + "/claimTournamentPrice", resolving(deferred), true,
        ErrorIds::NR_CLAIM_TOURNAMENT_PRICE,
        {{"playerId", publishedPlayerId()}, {"tournamentId", tournamentId}}, std::move(failed));
    return deferred.promise();
}

}  // namespace velloran
