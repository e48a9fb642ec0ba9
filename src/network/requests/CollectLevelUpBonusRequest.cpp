/*
 * Asks for the pending level-up bonuses by player id alone and returns the reply as a promise. No
 * failure callback is passed, so callers must not wait on a rejection.
 */
#include "network/requests/CollectLevelUpBonusRequest.h"

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

pf::core::Promise<UpdateBalanceRequest::Reply> CollectLevelUpBonusRequest::exec() {
    pf::core::Deferred<Reply> deferred;
    POST_withSession("collectLevelUpBonus", resolving(deferred), false, ErrorIds::SNR_COLLECT_LEVEL_UP_BONUS,
                     {{"playerId", myPlayerId()}});
    return deferred.promise();
}

}  // namespace velloran
