/*
 * Sends a gift claim with the current balance and a check value, and hands the outcome back as a
 * promise that the reply or the end of the call settles.
 */
#include "network/requests/ClaimRewardRequest.h"

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "platform/json/Numbers.h"

namespace velloran {

// The match is exact and case-sensitive; other types fall through to claimReward.
std::string ClaimRewardRequest::pathFor(const std::string& rewardType) {
    return rewardType == FREESPINS ? "claimFreespins" : "claimReward";
}

pf::core::Promise<UpdateBalanceRequest::Reply> ClaimRewardRequest::exec(const std::string& rewardId,
                                                                        const std::string& rewardType,
                                                                        const ProtectedNumber& balance) {
    // The callbacks keep their own handles to the deferred, since exec returns before the answer.
    // For balance 5000 and session number 300, ccap masks 5300.
    pf::core::Deferred<Reply> deferred;
    POST_withSession(pathFor(rewardType), resolving(deferred), false, ErrorIds::NR_CLAIM_REWARD_RESPONSE,
                     {{"playerId", myPlayerId()},
                      {"ctx", rewardId},
                      {"seq", balance.get()},
                      {"ccap", masked(balance.getValue() + publishedSessionNumber())}},
                     [deferred] { deferred.reject("the claim ended without an answer"); });
    return deferred.promise();
}

}  // namespace velloran
