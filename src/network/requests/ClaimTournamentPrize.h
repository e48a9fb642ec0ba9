#pragma once

#include <optional>
#include <string>

#include "network/requests/UpdateBalanceRequest.h"

namespace velloran {

class ProtectedNumber;

// Claims a tournament prize: a plain GET of /claimTournamentPrice, queued, fatal
// (NR_CLAIM_TOURNAMENT_PRICE). The promise is resolved with the reply and never rejected.
class ClaimTournamentPrize : public UpdateBalanceRequest {
public:
    // `failed` hears a claim that failed for good (its error alert is up; the alert's OK sends it
    // again and a later answer still resolves the promise).
    pf::core::Promise<Reply> exec(const std::string& tournamentId, RequestLoader::ErrorCallback failed = {});
};

}  // namespace velloran
