#pragma once

namespace velloran::devserver {

class Server;

// GET /getEnvironment?version=...: {"environment": <name>}, "local" unless scripted.
//   POST /_control/environment  {"environment": "<name>"} sets the answer; {"environment": null}
//                               leaves the member out. -> {"environment"}
//   GET  /_control/environment  -> {"environment", "lastQuery": the query of the last ask}
// A server reset brings back "local".
void addEnvironmentHandlers(Server& server);

}  // namespace velloran::devserver
