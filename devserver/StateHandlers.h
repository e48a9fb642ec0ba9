#pragma once

#include <memory>

namespace velloran::devserver {

class Server;
struct GameServerState;

// The game server's configuration, player records and balance-changing calls, all over one shared
// GameServerState and the player tables of the database.
//
//   GET  /gameConfig          the configuration (bet table, XP levels and bonuses, promotions,
//                             catalogue, contentUrlV2), serverTime and the state block
//   GET  /getPlayer           ?extId= (or playerId=): the player's record, made on first login,
//                             with a freshly issued session number as a masked-number text
//   GET  /keepAlive           ?playerId=: {"result": "OK"} and the state block
//   session calls             "v2/crossUpdate", "v2/freeSpin", "qBundle" (the amount the time
//                             since the last hourly bonus owes, a minute of clock difference
//                             allowed), "pickingGameRequest" (xcount: the day's picks),
//                             "pickResult" (a total the day's picks can give, once a day),
//                             "claimReward", "claimFreespins", "updateLevel",
//                             "collectLevelUpBonus", "claimJackpot", "rating", "crossLink"
//   GET  /claimTournamentPrice ?playerId=&tournamentId=: pays an owed prize once; "claimed" true
//                             when it was claimed before, "status" "failed" when nothing was paid
//   GET  /getUnClaimedTournamentPrices ?playerId=: the prizes owed, a JSON array
//   GET  /<id>/picture        ?width=&height= (1 to 512, 70 when absent): a placeholder profile
//                             picture (PNG) coloured by the id, for the leaderboard
//   GET  /getReward           ?playerId=&reward=: the gift record in its state ("SUCCESS",
//                             "CLAIMED", "EXPIRED"); 404 for a gift the player does not have
//   GET  /getValidFreespins   ?playerId= -> {"freespins": [{game, betLevel, value, id}]}: the
//                             claimed free-spin gifts with spins left
//
// Tournaments (while switched on): every state block carries "tournamentsEnabled" and
// "tournamentResults" (one record per bet track, on the server's clock; see Tournaments.h), and
// every paid spin reported scores toward the running tournament of its wager's track.
//
// Every balance-changing call is checked: its check value must mask the amount plus the player's
// current session number, a gift, bonus or prize must be owed and not yet claimed (a jackpot claim
// is recorded once and credits nothing: the spin's report carries the jackpot), and a spin
// report (identified by its masked fields, which a retry sends again unchanged) is applied once:
// a report seen before is answered again without changing the balance.
//
// Control routes (tests):
//   POST /_control/gameConfig   {member: value, ...} laid over the default answer (null removes
//                               a member); {} brings back the default -> {"config"}
//   POST /_control/stateBlock   {"block": {...} or null}: the scripted state block (default
//                               {"keepAliveEnabled": true, "jackpotsV2": {"dragon_vault":
//                               "250.5"}}); null sends replies without "v2"
//   GET  /_control/player       ?playerId= -> the record row and {"appliedReports" (every
//                               payout applied), "appliedSpinReports", "duplicateReports"}
//   POST /_control/player       {"playerId", "balance", "xp", "level", "name", "lastBonusMs",
//                               "nextPickMs", "pickCount"} sets what is given; {"startingBalance"} sets the
//                               balance of records made from now on
//   POST /_control/gifts        {"playerId", "type": "COINS"|"FREESPINS", "value", "game",
//                               "message", "betLevel" (free spins: the bet they count for, 100),
//                               "status" ("SUCCESS"), "id" (drawn)} -> {"id"}; {"id", "status"}
//                               without "playerId" sets the state
//                               of a gift ("SUCCESS", "CLAIMED", "EXPIRED")
//   POST /_control/tournamentPrizes {"playerId", "tournamentId", "price", "track", "name",
//                               "color", "position"}
//   POST /_control/event        {"event": {...} or null}: the promotion event every state block
//                               carries ("endsInMs": an endTime that far from now); null takes
//                               it out (replies then say no event runs) -> {"block"}
//   POST /_control/clock        {"advanceMs": n} moves the server's clock on, {"offsetMs": n}
//                               sets its distance from the wall clock -> {"offsetMs", "nowMs"}
//   GET  /_control/keepAlive    -> {"calls", "lastQuery"}
//   GET  /_control/playerCalls  -> {"calls", "lastQuery"} of /getPlayer
//   POST /_control/segment      {"userCategory": value}: the segment every record carries (0)
//   GET  /_control/payments     ?playerId= -> the store purchases credited and the refused count
//   POST /_control/tournaments  {"enabled", "tracks": {"low"|"mid"|"high": {"name", "color",
//                               "durationMinutes", "cooldownMinutes" (fractions allowed),
//                               "pricePool", "priceDistribution", "betWinRatio", "scoreFormula",
//                               "betLimits", "competitors": [{"playerId", "pointsPerSecond"}]}},
//                               "restart": true, "finish": track or [tracks]}: a track whose
//                               settings change starts a new tournament now; "finish" ends the
//                               running ones now -> as GET
//   GET  /_control/tournaments  ?playerId= -> {"enabled", "tracks": {track: settings with "id",
//                               "startTime", "endTime", "finished", "winners", "playerScore"}}
// A server reset restores the scripted parts; the database keeps the players.
void addStateHandlers(Server& server);

void addConfigAndPlayerHandlers(Server& server, const std::shared_ptr<GameServerState>& state);
void addBalanceHandlers(Server& server, const std::shared_ptr<GameServerState>& state);
void addEventHandlers(Server& server, const std::shared_ptr<GameServerState>& state);
// GET /getReward and GET /getValidFreespins (GiftHandlers.cpp).
void addGiftHandlers(Server& server, const std::shared_ptr<GameServerState>& state);
// The tournaments' control routes and the placeholder profile pictures (TournamentHandlers.cpp).
void addTournamentHandlers(Server& server, const std::shared_ptr<GameServerState>& state);
// POST /payment, POST /verifyReceipt and their control routes (PaymentHandlers.cpp).
void addPaymentHandlers(Server& server, const std::shared_ptr<GameServerState>& state);

}  // namespace velloran::devserver
