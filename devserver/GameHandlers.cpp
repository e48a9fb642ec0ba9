#include "devserver/GameHandlers.h"

#include "devserver/EnvironmentHandlers.h"
#include "devserver/Server.h"
#include "devserver/SessionCalls.h"

namespace velloran::devserver {

void addGameHandlers(Server& server) {
    addEnvironmentHandlers(server);
    addSessionHandlers(server);
}

}  // namespace velloran::devserver
