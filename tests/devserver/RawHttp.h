#pragma once

#include <string>

namespace velloran::test {

struct RawReply {
    int status = 0;  // 0 when no status line came back
    std::string body{};
};

// A connection to 127.0.0.1:port on which a test writes exactly the bytes it wants (a request
// whose body is still to come, a header the HTTP client would never send) and then reads the
// reply. Closed when destroyed.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(const std::string& bytes);
    // True once the server has sent something or closed the connection, waiting `ms` at most.
    bool waitReadable(int ms);
    // Reads until the server closes the connection (each read waits 10 s at most).
    RawReply readReply();

private:
    int fd_ = -1;
};

// Sends `target` exactly as written in a GET request line to 127.0.0.1:port, with no client-side
// clean-up of the path, and reads the reply until the server closes the connection.
RawReply rawGet(int port, const std::string& target);

}  // namespace velloran::test
