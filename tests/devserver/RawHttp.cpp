/*
 * Speaks HTTP over a plain loopback TCP socket. fd_ carries the state: it is -1 after a failed
 * socket or connect, and sending, waiting and reading all check it, so a failed connection shows
 * up as false or as a reply with status 0.
 */
#include "tests/devserver/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velloran::test {

RawConnection::RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) {
        // Applies to each recv; after 10 s of silence it returns -1, which ends the loop in
        // readReply().
        timeval timeout{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE. A partial
    // write also counts as failure.
    return fd_ >= 0 &&
           ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool RawConnection::waitReadable(int ms) {
    pollfd entry{.fd = fd_, .events = POLLIN, .revents = 0};
    return fd_ >= 0 && ::poll(&entry, 1, ms) > 0;
}

RawReply RawConnection::readReply() {
    RawReply reply;
    std::string raw;
    char buffer[4096];
    ssize_t n = 0;
    while (fd_ >= 0 && (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0) {
        raw.append(buffer, static_cast<std::size_t>(n));
    }
    // "HTTP/1.1 " takes 9 characters, so the code sits at 9 to 11.
    if (raw.starts_with("HTTP/1.1 ") && raw.size() >= 12) {
        reply.status = std::stoi(raw.substr(9, 3));
    }
    if (const auto end = raw.find("\r\n\r\n"); end != std::string::npos) {
        reply.body = raw.substr(end + 4);
    }
    return reply;
}

RawReply rawGet(int port, const std::string& target) {
    RawConnection connection(port);
    if (!connection.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) {
        return {};
    }
    return connection.readReply();
}

}  // namespace velloran::test
