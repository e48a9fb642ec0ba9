#pragma once

#include <chrono>

#include <httplib.h>

namespace velloran::devserver {

// The HTTP server with a deadline on reading each request: its headers must arrive whole within
// the deadline of its first byte, and its body within the deadline of restartDeadline(), which
// the server calls once the headers are taken (so that a scripted delay between the two does not
// count). A per-read time-out alone lets a client that trickles a byte now and then hold a worker
// for ever; past the deadline every read fails and the connection is closed, and the worker is
// free for the next connection. Keep-alive, time-outs and everything else are the library's.
class DeadlineHttpServer : public httplib::Server {
public:
    explicit DeadlineHttpServer(std::chrono::milliseconds deadline) : deadline_(deadline) {}

    // Gives the request that this thread is reading a fresh deadline; nothing on other threads.
    static void restartDeadline();

    // Once bound: lets `connections` wait to be accepted, not the library's 5. A burst past the
    // backlog has its connection attempts dropped and retried by the client a second or more
    // later, which a test that opens many connections at once sees as a stall.
    void widenBacklog(int connections);

private:
    bool process_and_close_socket(socket_t sock) override;
    // Waits for the next request of a kept-alive connection; false when none comes in time, the
    // peer is gone or the server stops.
    bool awaitRequest(socket_t sock) const;

    const std::chrono::milliseconds deadline_;
};

}  // namespace velloran::devserver
