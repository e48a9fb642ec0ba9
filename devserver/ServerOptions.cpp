/*
 * Turns the command line into a ServerOptions and supplies the usage text. The parser starts from
 * the struct's defaults, walks the arguments in pairs of option name and value, and returns a
 * failure with a message at the first pair it cannot accept. Numbers and switches are checked as
 * they are read, while the content directory is looked up on disk once the whole line is parsed.
 * Nothing is printed here: help comes back as a flag, errors as text.
 */
#include "devserver/ServerOptions.h"

#include <charconv>

namespace velloran::devserver {

const char* serverUsage() {
    return "usage: velloran-devserver [--port N] [--content DIR] [--db FILE] [--log-file FILE] [--parent-pid "
           "P] [--request-deadline-ms N] [--social-token-key KEY] [--store-key KEY] [--tournaments on|off]\n";
}

pf::core::Result<ServerOptions> parseServerOptions(const std::vector<std::string>& args) {
    using R = pf::core::Result<ServerOptions>;
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Help takes no value, so it is tested before the value check. It returns a fresh struct,
        // dropping what earlier options set, but an error further left has already ended the
        // parse.
        if (name == "--help") {
            return ServerOptions{.showHelp = true};
        }
        if (i + 1 >= args.size()) {
            return R::failure("missing value after " + name);
        }
        // The next argument is taken as the value whatever it looks like, so "--db --help" names a
        // file "--help".
        const std::string& value = args[++i];
        if (name == "--port") {
            int port = -1;
            // from_chars stops at the first character it cannot use, so end has to be compared
            // with the end of the text: "80x" parses as 80 and is refused only by that test.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
                return R::failure("--port needs a number from 0 to 65535, got \"" + value + "\"");
            }
            options.port = port;
        } else if (name == "--content") {
            options.contentDir = value;
        } else if (name == "--db") {
            options.dbFile = value;
        } else if (name == "--log-file") {
            options.logFile = value;
        } else if (name == "--social-token-key") {
            if (value.empty()) return R::failure("--social-token-key needs a key");
            options.socialTokenKey = value;
        } else if (name == "--parent-pid") {
            int pid = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), pid);
            if (ec != std::errc() || end != value.data() + value.size() || pid <= 1) {
                return R::failure("--parent-pid needs a process id above 1, got \"" + value + "\"");
            }
            options.parentPid = pid;
        } else if (name == "--request-deadline-ms") {
            int ms = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
            if (ec != std::errc() || end != value.data() + value.size() || ms < 1 || ms > 600000) {
                return R::failure("--request-deadline-ms needs a number from 1 to 600000, got \"" + value +
                                  "\"");
            }
            options.requestDeadlineMs = ms;
        } else if (name == "--store-key") {
            options.storeKey = value;
        } else if (name == "--tournaments") {
            if (value != "on" && value != "off") {
                return R::failure("--tournaments needs on or off, got \"" + value + "\"");
            }
            options.tournaments = value == "on";
        } else {
            return R::failure("unknown option " + name);
        }
    }
    // Runs after the loop, so when --content is repeated only the last directory has to exist.
    if (!options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir)) {
        return R::failure("--content is not a directory: " + options.contentDir.string());
    }
    return options;
}

}  // namespace velloran::devserver
