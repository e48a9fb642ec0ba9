#include "devserver/DeadlineHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace velloran::devserver {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

milliseconds fromTimeval(time_t sec, time_t usec) {
    return milliseconds(sec * 1000 + usec / 1000);
}

// Waits until the socket is ready for `events` or `limit` passes; false on time-out or error.
bool waitFor(int sock, short events, milliseconds limit) {
    const Clock::time_point until = Clock::now() + limit;
    while (true) {
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
        pollfd entry{.fd = sock, .events = events, .revents = 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<milliseconds::rep>(left.count(), 0)));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

// A connection's socket as the library reads and writes it, each read bounded by the read
// time-out and by what is left of the request's deadline.
class DeadlineStream final : public httplib::Stream {
public:
    // One per request, whose deadline starts now.
    DeadlineStream(socket_t sock, milliseconds readTimeout, milliseconds writeTimeout, milliseconds deadline)
        : sock_(sock), readTimeout_(readTimeout), writeTimeout_(writeTimeout), deadline_(deadline) {
        restart();
    }

    void restart() { due_ = Clock::now() + deadline_; }

    bool is_readable() const override { return waitFor(sock_, POLLIN, readLimit()); }
    // Writable, and the peer has not closed its end (nothing to read, or bytes still to read).
    bool is_writable() const override {
        if (!waitFor(sock_, POLLOUT, writeTimeout_)) return false;
        if (!waitFor(sock_, POLLIN, milliseconds(0))) return true;
        char next = 0;
        return ::recv(sock_, &next, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    // Reads in blocks, as the library's own stream does: what the block holds beyond the request
    // (an unread body of a refused or faulted request) goes with the stream at the request's end.
    ssize_t read(char* ptr, size_t size) override {
        if (bufferedFrom_ < buffered_) return takeBuffered(ptr, size);
        if (!is_readable()) return -1;
        while (true) {
            const ssize_t n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n;
            bufferedFrom_ = 0;
            buffered_ = static_cast<std::size_t>(n);
            return takeBuffered(ptr, size);
        }
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        while (true) {
            const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            addressOf(address, ip, port);
        }
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            addressOf(address, ip, port);
        }
    }

    socket_t socket() const override { return sock_; }

private:
    ssize_t takeBuffered(char* ptr, size_t size) {
        const std::size_t n = std::min(size, buffered_ - bufferedFrom_);
        std::memcpy(ptr, buffer_.data() + bufferedFrom_, n);
        bufferedFrom_ += n;
        return static_cast<ssize_t>(n);
    }

    milliseconds readLimit() const {
        const auto left = std::chrono::duration_cast<milliseconds>(due_ - Clock::now());
        return std::clamp(left, milliseconds(0), readTimeout_);
    }

    const socket_t sock_;
    const milliseconds readTimeout_;
    const milliseconds writeTimeout_;
    const milliseconds deadline_;
    Clock::time_point due_;
    std::array<char, 4096> buffer_{};
    std::size_t buffered_ = 0;
    std::size_t bufferedFrom_ = 0;
};

// The stream whose request this thread is reading.
thread_local DeadlineStream* currentStream = nullptr;

}  // namespace

void DeadlineHttpServer::restartDeadline() {
    if (currentStream != nullptr) currentStream->restart();
}

void DeadlineHttpServer::widenBacklog(int connections) {
    // Listening again on a listening socket only changes its backlog.
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, connections);
}

bool DeadlineHttpServer::awaitRequest(socket_t sock) const {
    const Clock::time_point until = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    // In short steps, so that a stop of the server is seen soon.
    while (svr_sock_ != INVALID_SOCKET) {
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
        if (left.count() < 0) return false;
        pollfd entry{.fd = sock, .events = POLLIN, .revents = 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<milliseconds::rep>(left.count(), 50)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

bool DeadlineHttpServer::process_and_close_socket(socket_t sock) {
    const milliseconds readTimeout = fromTimeval(read_timeout_sec_, read_timeout_usec_);
    const milliseconds writeTimeout = fromTimeval(write_timeout_sec_, write_timeout_usec_);
    bool served = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && awaitRequest(sock); --left) {
        DeadlineStream stream(sock, readTimeout, writeTimeout, deadline_);
        currentStream = &stream;
        bool closed = false;
        served = process_request(stream, left == 1, closed, nullptr);
        currentStream = nullptr;
        if (!served || closed) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace velloran::devserver
