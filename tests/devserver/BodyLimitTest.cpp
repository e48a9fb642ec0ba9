// Request bodies: each route reads at most what it needs, a body past its limit is refused before
// it is read, and the bodies held at once across connections are bounded.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include "devserver/Server.h"
#include "tests/devserver/RawHttp.h"
#include "tests/support/DevServer.h"

namespace velloran::test {
namespace {

using devserver::BodyBudget;
namespace bodyLimit = devserver::bodyLimit;

std::string postHeaders(const std::string& path, std::size_t length) {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

class DevServerBodyLimitTest : public ::testing::Test {
protected:
    // The server closes a connection whose body passes its limit while the client may still be
    // writing: the client must see a failed write (EPIPE), not die of SIGPIPE.
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

    std::size_t bodyBytesInFlight() {
        return server_.control("status")["bodyBytesInFlight"].get<std::size_t>();
    }

    DevServer server_;
};

// Only the headers are sent: a server that waited for the announced body would never answer.
TEST_F(DevServerBodyLimitTest, ABodyPastItsRoutesLimitIsRefusedBeforeItIsRead) {
    struct Case {
        std::string path;
        std::size_t limit;
    };
    const Case cases[] = {
        {"/inputs/token/tag/app", bodyLimit::kLogEvent},
        {"/_control/rules", bodyLimit::kDefault},
        {"/echoSession", bodyLimit::kReportBatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RawConnection connection(server_.port());
        ASSERT_TRUE(connection.send(postHeaders(c.path, c.limit + 1)));
        const RawReply reply = connection.readReply();
        EXPECT_EQ(reply.status, 413);
        EXPECT_NE(reply.body.find("at most " + std::to_string(c.limit) + " bytes"), std::string::npos)
            << reply.body;
    }
    EXPECT_EQ(bodyBytesInFlight(), 0u);
}

TEST_F(DevServerBodyLimitTest, BodiesUpToTheLimitAreReadWhole) {
    httplib::Client client("127.0.0.1", server_.port());
    // One log event of exactly the limit: a JSON text.
    const std::string event = "\"" + std::string(bodyLimit::kLogEvent - 2, 'e') + "\"";
    auto logged = client.Post("/inputs/token/tag/app", event, "application/json");
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->status, 200) << logged->body;
    auto tooLong = client.Post("/inputs/token/tag/app", event + " ", "application/json");
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->status, 413);

    // A body announced with no length is refused as soon as it passes the limit.
    const std::string chunk(16u << 10, ' ');
    auto chunked = client.Post(
        "/inputs/token/tag/app",
        [&](std::size_t offset, httplib::DataSink& sink) {
            if (offset <= 2 * bodyLimit::kLogEvent) return sink.write(chunk.data(), chunk.size());
            sink.done();
            return true;
        },
        "application/json");
    if (chunked) {  // the server may close before the client has read the answer
        EXPECT_EQ(chunked->status, 413);
    }
    // The refused connection may still be winding down on the server when the client has its
    // answer: its budget comes back then.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bodyBytesInFlight() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(bodyBytesInFlight(), 0u);
}

// Four batches of the largest kind, announced and still on their way, fill the budget: the next
// body is turned away at once, and the budget is free again once those connections end.
TEST_F(DevServerBodyLimitTest, TheBodiesInFlightAreBounded) {
    constexpr int kHeld = 4;
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < kHeld; ++i) {
        held.push_back(std::make_unique<RawConnection>(server_.port()));
        ASSERT_TRUE(held.back()->send(postHeaders("/echoSession", bodyLimit::kReportBatch)));
    }
    // A byte now and then keeps each held body from timing out while the server takes them in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (bodyBytesInFlight() < kHeld * bodyLimit::kReportBatch &&
           std::chrono::steady_clock::now() < deadline) {
        for (auto& connection : held) connection->send(" ");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(bodyBytesInFlight(), kHeld * bodyLimit::kReportBatch);

    RawConnection next(server_.port());
    ASSERT_TRUE(next.send(postHeaders("/_control/rules", 2)));
    const RawReply refused = next.readReply();
    EXPECT_EQ(refused.status, 503);
    EXPECT_NE(refused.body.find("too many request bodies in flight"), std::string::npos) << refused.body;

    held.clear();
    while (bodyBytesInFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(bodyBytesInFlight(), 0u) << "a body cut short releases its share";
    httplib::Client client("127.0.0.1", server_.port());
    auto cleared = client.Post("/_control/clear", "{}", "application/json");
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->status, 200);
}

TEST(DevServerBodyBudget, ReservationsPastTheBoundAreRefusedAndReleasedOnDestruction) {
    BodyBudget budget(100);
    auto first = budget.reserve(60);
    ASSERT_TRUE(first);
    EXPECT_FALSE(budget.reserve(41)) << "60 + 41 passes the bound";
    {
        auto second = budget.reserve(40);
        ASSERT_TRUE(second);
        EXPECT_EQ(budget.inUse(), 100u);
        EXPECT_FALSE(budget.reserve(1));
        BodyBudget::Reservation moved = std::move(second);
        EXPECT_EQ(budget.inUse(), 100u) << "a move keeps one share";
    }
    EXPECT_EQ(budget.inUse(), 60u);
    EXPECT_FALSE(budget.reserve(SIZE_MAX)) << "no overflow past the bound";
    first = BodyBudget::Reservation();
    EXPECT_EQ(budget.inUse(), 0u);
}

}  // namespace
}  // namespace velloran::test
