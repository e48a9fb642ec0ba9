/*
 * Puts a level report on the shared balance queue and returns at once with a promise for its
 * reply.
 */
#include "network/requests/UpdateLevelRequest.h"

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

pf::core::Promise<UpdateBalanceRequest::Reply> UpdateLevelRequest::exec(double currentLevel, double xp) {
    pf::core::Deferred<Reply> deferred;
    // The callback keeps its own copy of `deferred`, which is gone when exec() returns.
    POST_withSession("updateLevel", resolving(deferred), false, ErrorIds::SNR_UPDATE_LEVEL,
                     {{"playerId", myPlayerId()}, {"currentLevel", currentLevel}, {"xp", xp}});
    return deferred.promise();
}

}  // namespace velloran
