#pragma once

namespace velloran::devserver {

class Server;

// Adds the game server's calls. Each call's handler lives in a file of its own with a
// registration function, called from here.
void addGameHandlers(Server& server);

}  // namespace velloran::devserver
