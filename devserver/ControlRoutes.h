#pragma once

namespace velloran::devserver {

class Server;

// The control endpoint that tests drive (loopback only):
//   POST /_control/rules   {"path", "action": "delay"|"fail"|"drop"|"respond", "delayMs",
//                           "status", "body", "contentType", "times"}  -> {"id": n}
//   GET  /_control/rules   -> {"rules": [{"id", "path", "action", "delayMs", "status", "body",
//                              "contentType", "remaining": n or null}]}
//   POST /_control/clear   drops every rule -> {"cleared": n}
//   POST /_control/reset   drops every rule and runs the server's reset hooks -> {}
//   GET  /_control/status  -> {"schemaVersion": n, "starts": n, "rules": n}
//   any  /_control/echo    -> {"method", "path", "target", "query": {}, "form": {}, "headers": {},
//                              "body", "bodyHex", "bodyLength"}: what the request carried (the
//                              body as text with invalid UTF-8 replaced, and its exact bytes in hex)
//   GET  /_control/bytes?size=N[&gzip=1][&chunked=1]  N bytes of a fixed pattern (byteAt),
//                              gzip-encoded with Content-Encoding "gzip" when asked, sent in
//                              chunks without an announced length when chunked=1
void addControlRoutes(Server& server);

}  // namespace velloran::devserver
