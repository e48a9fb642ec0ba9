#include "devserver/GameHandlers.h"

#include "devserver/Server.h"

namespace velloran::devserver {

void addGameHandlers(Server& /*server*/) {}

}  // namespace velloran::devserver
