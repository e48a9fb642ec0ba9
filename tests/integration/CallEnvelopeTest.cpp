#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/SlotSignals.h"
#include "error/ErrorIds.h"
#include "network/NetworkRequest.h"
#include "network/RequestLoader.h"
#include "tests/integration/ServerCallTest.h"
#include "tests/support/DeepJson.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// One call's outcomes, in the order they arrived.
struct CallRecord {
    std::vector<json> replies;
    std::vector<NetworkError> errors;
    std::vector<std::string> order;  // "complete", "extra", "error"
    // How many alerts had been shown when the error callback ran; it tells whether the alert came
    // before or after the callback.
    std::size_t alertsAtError = 0;

    // The callbacks keep a pointer to this record, so it must neither move nor go out of scope
    // while its call can still report.
    RequestLoader::CompleteCallback complete() {
        return [this](const json& reply) {
            replies.push_back(reply);
            order.push_back("complete");
        };
    }
    // Holds the alerts by reference as well, because their count is taken when the error arrives
    // and not when the callback is made.
    RequestLoader::ErrorCallback error(const RecordingAlerts& alerts) {
        return [this, &alerts](const NetworkError& failure) {
            errors.push_back(failure);
            order.push_back("error");
            alertsAtError = alerts.shown.size();
        };
    }
    RequestLoader::ExtraErrorCallback extra() {
        return [this] { order.push_back("extra"); };
    }
};

class CallEnvelopeTest : public ServerCallTest {
protected:
    // Reads the server's current list of rules. A rule whose count is used up drops out of it, so
    // index 0 is the oldest one still in force; at() throws if there is none.
    json rule(std::size_t index) { return server->control("rules")["rules"].at(index); }
};

TEST_F(CallEnvelopeTest, FatalCallIsTriedThreeTimesThenAlertsAndItsOkStartsAgain) {
    // The three failures match the three attempts of a fatal call, leaving the good reply for the
    // call made after the alert's OK.
    server->fail("/gameConfig", 500, 3);
    server->respond("/gameConfig", 200, R"({"result":"OK"})", 1);
    CallRecord call;
    RequestLoader::GET(server->baseUrl() + "/gameConfig", call.complete(), true, ErrorIds::NR_CONFIG, nullptr,
                       call.error(*alerts), call.extra());

    ASSERT_TRUE(pumpUntil([&] { return !call.errors.empty(); }));
    // Three attempts failed, yet the caller hears one error, from the last of them.
    ASSERT_EQ(call.errors.size(), 1u);
    EXPECT_FALSE(call.errors[0].timeout());
    EXPECT_EQ(call.errors[0].errorType(), "httpStatus");
    // The id is a transport error number and stays -1 when the server did answer; the status
    // carries the 500 instead.
    EXPECT_EQ(call.errors[0].id(), -1);
    EXPECT_EQ(call.errors[0].status(), 500);
    EXPECT_EQ(call.order, (std::vector<std::string>{"extra", "error"}));
    EXPECT_EQ(call.alertsAtError, 1u) << "the funnel's alert is up before the caller's error callback runs";
    EXPECT_EQ(rule(0)["action"], "respond") << "all three failures were used up";

    // Three attempts make two retries: the last failure is not followed by another attempt and
    // sends no retry event.
    ASSERT_TRUE(waitForRemoteEvents("network_error_retry", 2));
    const std::vector<json> retries = remoteEvents("network_error_retry");
    ASSERT_EQ(retries.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // The whole object is compared, so an added or missing field fails too. retry counts from
        // 0 and retryTimes stays at 2.
        EXPECT_EQ(retries[i], (json{{"timeout", false},
                                    {"errorType", "httpStatus"},
                                    {"id", -1},
                                    {"status", 500},
                                    {"url", server->baseUrl() + "/gameConfig"},
                                    {"retryTimes", 2},
                                    {"retry", i}}));
    }
    EXPECT_TRUE(log->has("ERROR",
                         "network_error_retry, timeout = false, errorType = httpStatus, id = -1, "
                         "status = 500, url = " +
                             server->baseUrl() + "/gameConfig, retryTimes = 2, retry = 1"))
        << log->all();

    // The alert's OK runs the same call again, reporting to the same callbacks.
    ASSERT_EQ(alerts->open().size(), 1u);
    alerts->press(0, "OK");
    ASSERT_TRUE(pumpUntil([&] { return !call.replies.empty(); }));
    EXPECT_EQ(call.replies[0], (json{{"result", "OK"}}));
    EXPECT_EQ(call.errors.size(), 1u);
    // Leaves time for late events. The count stays at 2 because the renewed call succeeded at its
    // first attempt.
    pumpFor(200);
    EXPECT_EQ(remoteEvents("network_error_retry").size(), 2u);
}

TEST_F(CallEnvelopeTest, NonFatalCallTimesOutOnceAfterItsOwnFifteenSeconds) {
    // Longer than the test runs, so a reply cannot end the call before the clock does.
    server->delay("/slowCall", 60000);
    CallRecord call;
    RequestLoader::GET(server->baseUrl() + "/slowCall", call.complete(), false, ErrorIds::NR_KEEP_ALIVE,
                       nullptr, call.error(*alerts));
    pumpFor(200);
    // One millisecond short of the 15000 limit, so the next step of 1 hits the limit exactly.
    clock->advance(14999);
    pumpFor(200);
    EXPECT_TRUE(call.errors.empty());

    clock->advance(1);
    // Checked without pumping: the timer fires inside advance().
    ASSERT_EQ(call.errors.size(), 1u);
    EXPECT_TRUE(call.errors[0].timeout());
    EXPECT_EQ(call.errors[0].errorType(), "timer");
    EXPECT_EQ(call.errors[0].id(), -1);
    EXPECT_EQ(call.errors[0].status(), -1);

    // Four more timeouts' worth of time, enough for a hidden second attempt to run out and add
    // another error.
    clock->advance(60000);
    pumpFor(300);
    EXPECT_EQ(call.errors.size(), 1u) << "not tried again";
    EXPECT_TRUE(call.replies.empty());
    ASSERT_TRUE(waitForRemoteEvents("error", 1));
    EXPECT_EQ(remoteEvents("error")[0]["errorId"], ErrorIds::NR_KEEP_ALIVE);
    EXPECT_TRUE(remoteEvents("network_error_retry").empty());
    EXPECT_TRUE(alerts->shown.empty()) << "a call that is not fatal puts up no alert";
}

TEST_F(CallEnvelopeTest, EveryAttemptOfAFatalCallHasItsOwnTimer) {
    server->delay("/slowCall", 120000);
    CallRecord call;
    RequestLoader::GET(server->baseUrl() + "/slowCall", call.complete(), true, ErrorIds::NR_PLAYER, nullptr,
                       call.error(*alerts));
    // Two attempts use up 15000 each and are retried. The third again lasts its full 15000, so the
    // error comes after 45000 in all; a timer shared by the attempts would fire sooner.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Gives the attempt real time to get under way before the clock moves.
        pumpFor(100);
        clock->advance(15000);
        EXPECT_TRUE(call.errors.empty()) << "attempt " << attempt << " is retried";
    }
    pumpFor(100);
    clock->advance(14999);
    EXPECT_TRUE(call.errors.empty());
    clock->advance(1);
    ASSERT_EQ(call.errors.size(), 1u);
    EXPECT_EQ(call.errors[0].errorType(), "timer");
    ASSERT_TRUE(waitForRemoteEvents("network_error_retry", 2));
    EXPECT_EQ(remoteEvents("network_error_retry")[1]["errorType"], "timer");
}

TEST_F(CallEnvelopeTest, AReplyWrappedInAJsonStringIsParsedTwiceAfterItsStateBlock) {
    const std::string inner = R"({"result":"OK","v2":{"keepAliveEnabled":true,"keepAliveWifiDelay":3000}})";
    // dump() on a string adds quotes and escapes, so the first parse yields a string and the
    // second one the object.
    server->respond("/wrapped", 200, json(inner).dump());
    std::vector<std::string> order;
    pf::core::ConnectionSet connections;
    // Both listeners and the completion write to the same list, which makes their order visible:
    // the state block is applied before the caller sees the reply.
    connections += SlotSignals::enableKeepAlive.add([&] { order.push_back("enableKeepAlive"); });
    connections += SlotSignals::updateKeepAliveWifiDelay.add([&](double) { order.push_back("wifiDelay"); });
    CallRecord call;
    RequestLoader::GET(
        server->baseUrl() + "/wrapped",
        [&](const json& reply) {
            order.push_back("complete");
            call.replies.push_back(reply);
        },
        false, ErrorIds::NR_VERSION);
    ASSERT_TRUE(pumpUntil([&] { return !call.replies.empty(); }));
    // The caller gets the full inner object, its v2 block included.
    EXPECT_EQ(call.replies[0], json::parse(inner));
    EXPECT_EQ(order, (std::vector<std::string>{"enableKeepAlive", "wifiDelay", "complete"}));
}

TEST_F(CallEnvelopeTest, ARepliesThatIsNoJsonObjectFailsLikeAnyAttempt) {
    struct Case {
        std::string body;
        const char* contentType;
    };
    // Text that is not JSON, JSON that is not an object, a string whose content is no JSON either,
    // an empty body, and an object nested 100000 levels deep. They share one outcome, parseError,
    // despite the status 200.
    const Case cases[] = {{"<html>busy</html>", "text/html"},
                          {"[1,2,3]", "application/json"},
                          {"\"not an object\"", "application/json"},
                          {"", "application/json"},
                          {test::objectNested(100000, "result"), "application/json"}};
    for (const Case& c : cases) {
        // Cut to 40 characters because the nested body would flood a failure message.
        SCOPED_TRACE(c.body.substr(0, 40));
        // Rules stay until cleared, so the previous case's body has to go before the next one is
        // set.
        server->clear();
        server->respond("/broken", 200, c.body, DevServer::untilCleared, c.contentType);
        CallRecord call;
        RequestLoader::GET(server->baseUrl() + "/broken", call.complete(), false, ErrorIds::NR_VERSION,
                           nullptr, call.error(*alerts));
        ASSERT_TRUE(pumpUntil([&] { return !call.errors.empty(); }));
        EXPECT_EQ(call.errors[0].errorType(), "parseError");
        EXPECT_FALSE(call.errors[0].timeout());
        pumpFor(50);
        EXPECT_TRUE(call.replies.empty());
        EXPECT_EQ(call.errors.size(), 1u);
    }

    // A fatal call retries such a reply and then puts up its alert, so that a queue behind it is
    // never left waiting.
    CallRecord fatal;
    // The rule of the last case is still in force, so every attempt here receives the deeply
    // nested body.
    RequestLoader::GET(server->baseUrl() + "/broken", fatal.complete(), true, ErrorIds::NR_CONFIG, nullptr,
                       fatal.error(*alerts));
    ASSERT_TRUE(pumpUntil([&] { return !fatal.errors.empty(); }));
    EXPECT_EQ(fatal.errors[0].errorType(), "parseError");
    EXPECT_EQ(fatal.alertsAtError, 1u);
    ASSERT_TRUE(waitForRemoteEvents("network_error_retry", 2));
}

TEST_F(CallEnvelopeTest, TransportFailuresCarryTheTransportsErrorNumber) {
    server->drop("/dropped");
    CallRecord call;
    RequestLoader::GET(server->baseUrl() + "/dropped", call.complete(), false, ErrorIds::NR_VERSION, nullptr,
                       call.error(*alerts));
    ASSERT_TRUE(pumpUntil([&] { return !call.errors.empty(); }));
    EXPECT_EQ(call.errors[0].errorType(), "ioError");
    // The exact number depends on the transport, so just its sign is checked. The status is -1 as
    // no reply came.
    EXPECT_GT(call.errors[0].id(), 0);
    EXPECT_EQ(call.errors[0].status(), -1);
}

TEST_F(CallEnvelopeTest, EveryCallCarriesTheCommonParameters) {
    CallRecord get;
    RequestLoader::GET(server->baseUrl() + "/_control/echo", get.complete(), false, ErrorIds::NR_VERSION,
                       json{{"version", "1.2"}, {"count", 3}, {"flag", false}});
    CallRecord post;
    RequestLoader::POST(server->baseUrl() + "/_control/echo", post.complete(), false, ErrorIds::NR_PROMO_CODE,
                        json{{"token", "t-123456"}});
    ASSERT_TRUE(pumpUntil([&] { return !get.replies.empty() && !post.replies.empty(); }));

    EXPECT_EQ(get.replies[0]["method"], "GET");
    // Query values are text, so the number 3 comes back as "3" and false as "false".
    EXPECT_EQ(get.replies[0]["query"], (json{{"version", "1.2"},
                                             {"count", "3"},
                                             {"flag", "false"},
                                             {"clientType", "unknown"},
                                             {"build", kBuild},
                                             {"guest", "true"}}));
    EXPECT_EQ(post.replies[0]["method"], "POST");
    EXPECT_EQ(post.replies[0]["form"],
              (json{{"token", "t-123456"}, {"clientType", "unknown"}, {"build", kBuild}, {"guest", "true"}}));

    // Shows that the parameters were logged at all; without it, the missing token below would
    // prove nothing.
    EXPECT_TRUE(log->has("DEBUG", server->baseUrl() + "/_control/echo: {")) << log->all();
    EXPECT_EQ(log->all().find("t-123456"), std::string::npos) << "a token's value never reaches the log";
}

}  // namespace
}  // namespace velloran::test
