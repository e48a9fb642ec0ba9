// Reading a request is bounded as a whole: clients that send slowly cannot hold the server's
// workers, and a request without a body is not kept waiting for one.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include "tests/devserver/RawHttp.h"
#include "tests/support/DevServer.h"

namespace velloran::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Short, so that the cases stay fast; the server's own is a few seconds.
constexpr int kDeadlineMs = 300;

class DevServerRequestDeadlineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

    DevServer server_{DevServerOptions{.requestDeadlineMs = kDeadlineMs}};
};

// A byte every 50 ms stays well inside any per-read time-out; only a deadline on the whole
// request ends it. Each case trickles for at most 3 s.
TEST_F(DevServerRequestDeadlineTest, AClientThatTricklesItsRequestIsCutOffAtTheDeadline) {
    struct Case {
        const char* name;
        std::string start;  // sent at once; then one byte of filler at a time
        int status;         // the answer once the deadline passed
    };
    const Case cases[] = {
        {.name = "headers", .start = "GET /_control/status HTTP/1.1\r\nX-Filler: ", .status = 400},
        {.name = "body",
         .start = "POST /_control/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n"
                  "Content-Length: 1000\r\nConnection: close\r\n\r\n",
         .status = 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server_.port());
        ASSERT_TRUE(connection.send(c.start));
        const Clock::time_point started = Clock::now();
        while (Clock::now() - started < 3s && !connection.waitReadable(50)) {
            connection.send("x");
        }
        const auto cutOff = Clock::now() - started;
        EXPECT_LT(cutOff, 2s) << "the server kept reading a trickled request";
        EXPECT_EQ(connection.readReply().status, c.status);
    }
}

// Every worker is taken by a connection that sends its headers a byte at a time; a normal
// request is answered once their deadlines pass, not when they choose to finish.
TEST_F(DevServerRequestDeadlineTest, SlowClientsOnEveryWorkerDoNotHoldUpANormalRequest) {
    constexpr int kSlowClients = 64;  // the server's workers
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server_.port()));
        ASSERT_TRUE(slow.back()->send("GET /_control/status HTTP/1.1\r\nX-Filler: "));
    }
    std::atomic<bool> answered{false};
    std::thread trickler([&] {
        const Clock::time_point started = Clock::now();
        while (!answered && Clock::now() - started < 4s) {
            for (auto& connection : slow) connection->send("x");
            std::this_thread::sleep_for(50ms);
        }
    });

    httplib::Client client("127.0.0.1", server_.port());
    client.set_read_timeout(5s);
    const Clock::time_point asked = Clock::now();
    const auto reply = client.Get("/_control/status");
    const auto waited = Clock::now() - asked;
    answered = true;
    trickler.join();

    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_LT(waited, 2s) << "the normal request waited for the slow clients";
    int cutOff = 0;
    for (auto& connection : slow) cutOff += connection->waitReadable(0) ? 1 : 0;
    EXPECT_EQ(cutOff, kSlowClients) << "every slow client was answered at its deadline";
}

// A POST that announces no body has none: it is answered at once, not refused as cut short after
// a read time-out.
TEST_F(DevServerRequestDeadlineTest, APostWithoutBodyOrLengthIsTakenAsEmpty) {
    for (const char* route : {"/_control/echo", "/_control/clear"}) {
        SCOPED_TRACE(route);
        RawConnection connection(server_.port());
        const Clock::time_point started = Clock::now();
        ASSERT_TRUE(connection.send(std::string("POST ") + route +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
        const RawReply reply = connection.readReply();
        EXPECT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.body.find("cut short"), std::string::npos) << reply.body;
        EXPECT_LT(Clock::now() - started, 1s) << "the server waited for a body";
    }
    httplib::Client client("127.0.0.1", server_.port());
    const auto echoed = client.Post("/_control/echo");
    ASSERT_TRUE(echoed);
    ASSERT_EQ(echoed->status, 200) << echoed->body;
    EXPECT_EQ(nlohmann::json::parse(echoed->body)["bodyLength"], 0);
}

}  // namespace
}  // namespace velloran::test
