#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace velloran::devserver {

class Database;
class GameServerState;
class Server;

// The calls that tie a device's guest to a social-network account, and the push token upload:
//
//   POST /v2/mergeAccounts      facebookId, guestId, token_for_business: moves the guest's whole
//                               balance to the social account (made when new) in one transaction
//                               -> {"status": "OK", "moved": N}. Refused, with nothing moved, as
//                               {"status": "REFUSED", "error"}: a token that is not the one the
//                               desktop social-network stand-in signs for that social id under
//                               the server's --social-token-key, a guest id that never logged
//                               in, a guest already merged, a social id equal to the guest id,
//                               or a field missing or past its bound
//   POST /logSwitchedAccounts   facebookId, guestId: kept -> {"result": "OK"}
//   POST /updateNotificationToken
//                               playerId, tokenId, deviceId: kept -> {"result": "OK"}
//
// A merged guest's record names the social account ("facebookId"), so that a device that comes
// back as that guest is asked to log in to the social network.
//
// Control routes (tests):
//   GET /_control/mergedAccounts      {"merges": [{"guestId", "facebookId", "moved"}]}
//   GET /_control/switchedAccounts    {"switches": [{"guestId", "facebookId"}]}
//   GET /_control/notificationTokens  {"tokens": [{"playerId", "tokenId", "deviceId"}]}
void addAccountHandlers(Server& server, const std::shared_ptr<GameServerState>& state);

// Adds "facebookId" to a /getPlayer reply when the external id is a merged guest.
void addMergedAccount(Database& database, const std::string& externalId, nlohmann::json& reply);

}  // namespace velloran::devserver
