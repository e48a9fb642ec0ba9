/*
 * Registers the game server's calls by handing the one server to four registration functions in
 * turn, each adding its own group.
 */
#include "devserver/GameHandlers.h"

#include "devserver/EnvironmentHandlers.h"
#include "devserver/Server.h"
#include "devserver/SessionCalls.h"
#include "devserver/StartHandlers.h"
#include "devserver/StateHandlers.h"

namespace velloran::devserver {

void addGameHandlers(Server& server) {
    addEnvironmentHandlers(server);
    addSessionHandlers(server);
    addStateHandlers(server);
    addStartHandlers(server);
}

}  // namespace velloran::devserver
