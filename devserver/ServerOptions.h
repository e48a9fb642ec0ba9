#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace velloran::devserver {

// The command line of velloran-devserver:
//   --port N         listen on 127.0.0.1:N (0, the default, picks a free port)
//   --content DIR    serve DIR read-only under /content/
//   --db FILE        keep the server's state in this SQLite file (in memory when absent)
//   --log-file FILE  append the remote-log events received to FILE, one JSON line each
//   --parent-pid P   exit when process P, which started the server, is gone
//   --request-deadline-ms N
//                    the time a request has to arrive whole, its headers and then its body
//                    (1 to 600000; 5000 when absent)
//   --social-token-key KEY
//                    the development key under which the desktop's social-network stand-in
//                    signs business tokens (config/dev.json's "socialTokenKey" when absent)
//   --store-key KEY  the desktop store's receipt signing key that /payment checks (empty when absent)
//   --tournaments on|off
//                    whether the tournaments run from the start and after every reset (off when
//                    absent; /_control/tournaments switches them either way)
//   --help           print the usage and exit
// The development dummy of config/dev.json: no secret, only what makes a stand-in token checkable.
inline constexpr const char* kDevSocialTokenKey = "dev-social-token-key-0000000000";

struct ServerOptions {
    int port = 0;
    std::filesystem::path contentDir{};
    std::filesystem::path dbFile{};
    std::filesystem::path logFile{};
    int parentPid = 0;  // 0: the server outlives whoever started it
    int requestDeadlineMs = 5000;
    std::string socialTokenKey = kDevSocialTokenKey;
    std::string storeKey{};
    bool tournaments = false;
    bool showHelp = false;  // --help was given: nothing else is read
};

// The one-line usage, ending in a newline.
const char* serverUsage();

pf::core::Result<ServerOptions> parseServerOptions(const std::vector<std::string>& args);

}  // namespace velloran::devserver
