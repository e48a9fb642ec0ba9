/*
 * Posts JSON events to the dev server's log route over real HTTP and checks the answer together
 * with what was written down. gtest builds a new fixture for each test, so one test's events do
 * not show up in another's log. A body goes out through client_, and the outcome is read back
 * either parsed, through the server's logEvents(), or as the raw text of the log file.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <iterator>

#include "tests/support/DeepJson.h"
#include "tests/support/DevServer.h"

namespace velloran::test {
namespace {

const std::string token = "0f8e2c1a-6b7d-4e5f-9a0b-1c2d3e4f5a6b";

class DevServerLogCollectorTest : public ::testing::Test {
protected:
    httplib::Result post(const std::string& tag, const std::string& body,
                         const std::string& type = "application/x-www-form-urlencoded") {
        return client_.Post("/inputs/" + token + "/tag/" + tag, body, type);
    }
    std::string logText() const {
        std::ifstream in(server_.logFile());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Must stay above client_: members are initialised in declaration order, and the client needs
    // the port of a server that already exists.
    DevServer server_;
    httplib::Client client_{"127.0.0.1", server_.port()};
};

TEST_F(DevServerLogCollectorTest, EachEventBecomesOneLineWithItsTagInArrivalOrder) {
    const std::string first = R"({"action":"appStart","timeStamp":1700000000000,"id":null,"wifi":true})";
    const std::string second = R"({"action":"spin","data":{"game":"g","wager":100},"memUsage":"12.5 MB"})";
    auto a = post("PreMobile", first);
    auto b = post("MobileTest", second, "application/json");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(b->status, 200);

    const auto events = server_.logEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (nlohmann::json{{"tag", "PreMobile"}, {"event", nlohmann::json::parse(first)}}));
    EXPECT_EQ(events[1], (nlohmann::json{{"tag", "MobileTest"}, {"event", nlohmann::json::parse(second)}}));
    // Searches the raw file, so a token kept anywhere in a line would be found, not just one in
    // the parsed members.
    EXPECT_EQ(logText().find(token), std::string::npos) << "the customer token is never kept";
}

TEST_F(DevServerLogCollectorTest, BodiesThatAreNotJsonAreRefusedAndNotRecorded) {
    // The last body begins with a complete object, so a parser that stops at the first value would
    // wrongly accept it.
    for (const std::string body : {"", "action=spin", "{\"action\":", "{} trailing"}) {
        auto reply = post("MobileTest", body);
        ASSERT_TRUE(reply) << body;
        EXPECT_EQ(reply->status, 400) << body;
    }
    auto wrongMethod = client_.Get("/inputs/" + token + "/tag/MobileTest");
    ASSERT_TRUE(wrongMethod);
    EXPECT_NE(wrongMethod->status, 200);
    EXPECT_TRUE(server_.logEvents().empty());
}

TEST_F(DevServerLogCollectorTest, EventsNestedPastTheLimitAreRefused) {
    auto atLimit = post("MobileTest", objectNested(64, "data"), "application/json");
    auto past = post("MobileTest", objectNested(65, "data"), "application/json");
    // Far deeper than the limit, to show that the depth is bounded before nesting can exhaust the
    // stack; any 4xx answer will do.
    auto deep = post("MobileTest", nestedArrays(100000), "application/json");
    ASSERT_TRUE(atLimit && past && deep) << "the server went down";
    EXPECT_EQ(atLimit->status, 200);
    EXPECT_EQ(past->status, 400);
    EXPECT_GE(deep->status, 400);
    EXPECT_LT(deep->status, 500);
    const auto events = server_.logEvents();
    // The one event kept is the body nested exactly 64 deep; the one with 65 left nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0]["event"].contains("data"));
}

}  // namespace
}  // namespace velloran::test
