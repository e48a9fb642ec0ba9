#pragma once

#include <string>

namespace velloran::test {

struct RawReply {
    int status = 0;  // 0 when no status line came back
    std::string body{};
};

// Sends `target` exactly as written in a GET request line to 127.0.0.1:port, with no client-side
// clean-up of the path, and reads the reply until the server closes the connection.
RawReply rawGet(int port, const std::string& target);

}  // namespace velloran::test
