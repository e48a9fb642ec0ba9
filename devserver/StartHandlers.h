#pragma once

namespace velloran::devserver {

class Server;

// The calls of the app's start road besides the environment, the configuration and the player
// record (see StateHandlers.h):
//
//   GET  /versionCheck       the client and server version rules: {"minMobileClientVersion",
//                            "currentClientVersion", "blockedVersions", "serverVersion"}; by
//                            default every build is up to date (minimum and current "0.0.0",
//                            nothing blocked, server "1.33.0")
//   GET  /updatePromocode    ?playerId=&sessionId=&promoCode=: the code is kept for the player
//                            when sessionId is the masked text of the player's current session
//                            number -> {"result": "OK"}; an unknown player or a stale session
//                            -> {"result": "SESSION"}; a missing or overlong code -> 400
//
// Control routes (tests):
//   POST /_control/versionCheck  {member: value, ...} laid over the default answer (null removes
//                                a member; "event" takes a promotion event object); {} brings
//                                back the default -> {"answer"}
//   GET  /_control/promoCodes    ?playerId= -> {"codes": [...]} in the order they arrived
// A server reset restores the default version answer; the database keeps the codes.
void addStartHandlers(Server& server);

}  // namespace velloran::devserver
