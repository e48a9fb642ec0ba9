#include "common/LogglyClient.h"

#include <chrono>
#include <regex>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "common/LogRedactor.h"
#include "common/LoggedPlayer.h"
#include "common/SlotSignals.h"
#include "config/DeploymentSettings.h"
#include "platform/ext/NetworkState.h"
#include "platform/net/HttpClient.h"
#include "tests/src/common/CoreServicesTestSupport.h"
#include "tests/support/DevServer.h"

namespace velloran::test {
namespace {

constexpr const char* TOKEN = "5c1e7a32-9b0d-4f6e-8a21-3d4c5b6a7f80";
constexpr const char* SESSION = "31415926535";

class LogglyClientTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        server = std::make_unique<DevServer>();
        auto settings = DeploymentSettings::fromJson(
            nlohmann::json{{"logServiceUrl", server->baseUrl()}, {"logCustomerToken", TOKEN}}.dump(), "test");
        ASSERT_TRUE(settings.ok()) << settings.error();
        previous = DeploymentSettings::current();
        DeploymentSettings::setCurrent(settings.value());
        network = std::make_shared<pf::ext::FakeNetworkState>(false);
        pf::ext::NetworkState::setInstance(network);
        client = LogglyClient::getInstance();
        client->init(DeploymentSettings::current().logCustomerToken(), "PreMobile");
    }

    void TearDown() override {
        DeploymentSettings::setCurrent(previous);
        client.reset();
        pf::ext::NetworkState::setInstance(nullptr);
        CoreServicesTest::TearDown();
        // Closes the client's kept-alive connections, which would hold the server's shutdown up.
        pf::net::HttpClient::setInstance(nullptr);
        server.reset();
    }

    // Polls the HTTP client until `count` events are recorded or `done` holds, for a few seconds
    // of real time.
    std::vector<nlohmann::json> waitForEvents(std::size_t count, const std::function<bool()>& done = {}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<nlohmann::json> events;
        while (std::chrono::steady_clock::now() < deadline) {
            pf::net::HttpClient::instance().poll();
            events = server->logEvents();
            if (events.size() >= count && pf::net::HttpClient::instance().inFlight() == 0 &&
                (!done || done())) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return events;
    }

    std::unique_ptr<DevServer> server;
    std::shared_ptr<LogglyClient> client;
    std::shared_ptr<pf::ext::FakeNetworkState> network;
    DeploymentSettings previous;
};

TEST_F(LogglyClientTest, EventWithoutPayloadOrPlayerRecord) {
    client->send("configLoaded");
    const auto events = waitForEvents(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["tag"], "PreMobile");
    const nlohmann::json& event = events[0]["event"];
    EXPECT_EQ(event["action"], "configLoaded");
    EXPECT_FALSE(event.contains("data"));
    EXPECT_FALSE(event.contains("group"));
    ASSERT_TRUE(event.contains("id"));
    EXPECT_TRUE(event["id"].is_null());
    EXPECT_EQ(event["timeStamp"], clock->wallMs());
    EXPECT_TRUE(event["version"].is_string() && !event["version"].get<std::string>().empty());
    EXPECT_TRUE(event["os"].is_string());
    EXPECT_EQ(event["wifi"], false);
    EXPECT_TRUE(std::regex_match(event["memUsage"].get<std::string>(), std::regex(R"(\d+(\.\d+)? MB)")))
        << event["memUsage"];
    EXPECT_TRUE(log->has("DEBUG", "loggly request complete")) << log->all();
}

TEST_F(LogglyClientTest, EventsCarryPlayerFieldsButNoSessionNumberOrToken) {
    LoggedPlayer::install({.id = [] { return std::optional<std::string>("player-77"); },
                           .group = [] { return std::optional<std::string>("B"); },
                           .setLastActivity = {},
                           .lastActivity = {}});
    LogRedactor::addSecret(SESSION);
    network->setWifi(true);
    client->init(TOKEN, "MobileTest");

    client->send("playerData", {{"id", "player-77"}, {"balance", 12000}, {"sessionID", SESSION}});
    client->send("network_error_retry",
                 {{"url", std::string("http://127.0.0.1/keepAlive?sessionID=") + SESSION + "&build=1"}});
    SlotSignals::sendToLoggly.dispatch("hourlyBonus", {{"bonusAmount", 500}});

    const auto events = waitForEvents(3);
    ASSERT_EQ(events.size(), 3u);
    for (const nlohmann::json& line : events) {
        const std::string text = line.dump();
        EXPECT_EQ(text.find(SESSION), std::string::npos) << text;
        EXPECT_EQ(text.find(TOKEN), std::string::npos) << text;
        EXPECT_EQ(line["tag"], "MobileTest");
        EXPECT_EQ(line["event"]["id"], "player-77");
        EXPECT_EQ(line["event"]["group"], "B");
        EXPECT_EQ(line["event"]["wifi"], true);
    }
    // Events may arrive in any order.
    std::map<std::string, nlohmann::json> byAction;
    for (const nlohmann::json& line : events) {
        byAction[line["event"]["action"].get<std::string>()] = line["event"]["data"];
    }
    EXPECT_EQ(byAction["playerData"]["balance"], 12000);
    EXPECT_EQ(byAction["hourlyBonus"], (nlohmann::json{{"bonusAmount", 500}}));
    EXPECT_EQ(log->all().find(TOKEN), std::string::npos) << "the token never reaches the debug log";
}

// The Wi-Fi flag is the network-state extension's, read at init and at every network change.
TEST_F(LogglyClientTest, EventsSayWhetherTheDeviceIsOnWifiAsTheNetworkStateTellsIt) {
    std::vector<bool> wifi;
    auto sendAndRead = [&] {
        client->send("postSpin");
        const auto events = waitForEvents(wifi.size() + 1);
        ASSERT_EQ(events.size(), wifi.size() + 1);
        wifi.push_back(events.back()["event"]["wifi"].get<bool>());
    };
    sendAndRead();
    network->setWifi(true);
    sendAndRead();
    network->setWifi(false);
    sendAndRead();

    // A second init (the environment's tag) reads the state again and keeps listening.
    auto onWifi = std::make_shared<pf::ext::FakeNetworkState>(true);
    pf::ext::NetworkState::setInstance(onWifi);
    client->init(TOKEN, "MobileTest");
    sendAndRead();
    onWifi->setWifi(false);
    sendAndRead();
    EXPECT_EQ(wifi, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(LogglyClientTest, FailedEventIsLoggedAndReachesTheCallbackForEachOutcome) {
    server->fail("/inputs/*", 500, 1);
    std::vector<LogglyOutcome::Kind> failed;
    std::vector<int> statuses;
    client->send("spin", {{"wager", 100}}, [&](const LogglyOutcome& outcome) {
        failed.push_back(outcome.kind);
        statuses.push_back(outcome.status);
    });
    // The fault takes the first request that reaches the server, so the second event leaves only
    // once the first has failed.
    waitForEvents(0, [&] { return failed.size() == 2; });
    std::vector<LogglyOutcome::Kind> succeeded;
    client->send("postSpin", nlohmann::json(),
                 [&](const LogglyOutcome& outcome) { succeeded.push_back(outcome.kind); });

    waitForEvents(1, [&] { return succeeded.size() == 2; });
    EXPECT_EQ(failed, (std::vector<LogglyOutcome::Kind>{LogglyOutcome::Kind::HttpStatus,
                                                        LogglyOutcome::Kind::IoError}));
    EXPECT_EQ(statuses.front(), 500);
    EXPECT_EQ(succeeded, (std::vector<LogglyOutcome::Kind>{LogglyOutcome::Kind::HttpStatus,
                                                           LogglyOutcome::Kind::Complete}));
    EXPECT_TRUE(log->has("ERROR", "loggly request error: ")) << log->all();
    EXPECT_EQ(log->all().find(TOKEN), std::string::npos);
}

TEST_F(LogglyClientTest, UnreachableServiceIsLoggedNotThrown) {
    const int port = server->port();
    server->stop();
    bool called = false;
    EXPECT_NO_THROW(client->send("appStart", nlohmann::json::object(), [&](const LogglyOutcome& outcome) {
        called = outcome.kind == LogglyOutcome::Kind::IoError;
    }));
    waitForEvents(0, [&] { return called; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(log->has("ERROR", "loggly request error: ")) << log->all();
    EXPECT_EQ(log->all().find(std::to_string(port) + "/inputs"), std::string::npos)
        << "no address with the token";
}

TEST_F(LogglyClientTest, SecondConstructionFails) {
    try {
        LogglyClient second;
        FAIL() << "a second instance was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singleton can only be accessed through LogglyClient.getInstance()");
    }
}

TEST_F(LogglyClientTest, MemoryFigureIsReadAtMostOnceASecondAndReusedInBetween) {
    int reads = 0;
    client->setMemorySource([&] { return 1000000u * static_cast<uint64_t>(++reads); });
    struct Step {
        int64_t advanceMs;
        const char* memUsage;
        int reads;
    };
    const Step steps[] = {
        {.advanceMs = 0, .memUsage = "1 MB", .reads = 1},    // the first event reads
        {.advanceMs = 0, .memUsage = "1 MB", .reads = 1},    // the same moment reuses it
        {.advanceMs = 999, .memUsage = "1 MB", .reads = 1},  // so does anything under a second old
        {.advanceMs = 1, .memUsage = "2 MB", .reads = 2},    // a second old: read again
        {.advanceMs = 500, .memUsage = "2 MB", .reads = 2},
        {.advanceMs = 5000, .memUsage = "3 MB", .reads = 3},  // long quiet: one read, not one per second
    };
    for (const Step& step : steps) {
        clock->advance(step.advanceMs);
        EXPECT_EQ(client->buildEvent("spin", nullptr)["memUsage"], step.memUsage) << clock->nowMs();
        EXPECT_EQ(reads, step.reads) << clock->nowMs();
    }
    // A new source is read at once.
    client->setMemorySource([] { return uint64_t{7000000}; });
    EXPECT_EQ(client->buildEvent("spin", nullptr)["memUsage"], "7 MB");
}

TEST(LogglyMemUsageTest, PlainDecimalMegabytesWithoutRounding) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0 MB"},
        {1, "0.000001 MB"},
        {1000000, "1 MB"},
        {52428800, "52.4288 MB"},
        {123456789, "123.456789 MB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(LogglyClient::formatMemUsage(bytes), text) << bytes;
    }
    EXPECT_GT(LogglyClient::processPrivateBytes(), 0u);
}

}  // namespace
}  // namespace velloran::test
