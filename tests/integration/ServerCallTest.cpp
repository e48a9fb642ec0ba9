#include "tests/integration/ServerCallTest.h"

#include <chrono>
#include <thread>

#include "common/ClientConfig.h"
#include "common/FileUtil.h"
#include "common/InstanceManager.h"
#include "common/LogglyClient.h"
#include "common/loader/LoadUtil.h"
#include "config/DeploymentSettings.h"
#include "error/ErrorHandler.h"
#include "network/NetworkRequest.h"
#include "network/SessionNetworkRequest.h"
#include "network/SessionPlayer.h"
#include "network/StateBlock.h"
#include "platform/net/HttpClient.h"
#include "version/VersionConfig.h"

namespace velloran::test {

void ServerCallTest::SetUp() {
    CoreServicesTest::SetUp();
    server = std::make_unique<DevServer>(serverOptions());
    pf::net::HttpClient::setInstance(nullptr);

    const std::string base = server->baseUrl();
    // Each environment name leads to the same server, so calls stay on it whichever environment
    // gets picked.
    auto settings = DeploymentSettings::fromJson(
        nlohmann::json{{"environmentServerUrl", base},
                       {"serverUrls",
                        {{"prod", base}, {"prodb", base}, {"dev", base}, {"local", base}, {"review", base}}},
                       {"logServiceUrl", base},
                       {"logCustomerToken", "integration-token"}}
            .dump(),
        "integration test");
    // A failed assertion leaves SetUp here, before value() is called on a result that holds none.
    ASSERT_TRUE(settings) << settings.error();
    DeploymentSettings::setCurrent(settings.value());

    LogglyClient::getInstance()->init("integration-token", "Integration");
    NetworkRequest::setLogglyClient(LogglyClient::getInstance());
    errorHandler = ErrorHandler::getInstance();
    FileUtil::getInstance()->init(dataDir->path());
    LoadUtil::getInstance()->init(base + "/content");
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), errorHandler, nullptr,
                          std::make_shared<VersionConfig>(kBuild));
    ClientConfig::serverUrl = base;
}

void ServerCallTest::TearDown() {
    // Nothing of a call may outlive the test: the reset drops the client (cancelling what is in
    // flight) before the services it would report to, and all of it before the server goes.
    errorHandler.reset();
    resetAll();
    server.reset();
    CoreServicesTest::TearDown();
}

bool ServerCallTest::pumpUntil(const std::function<bool()>& done, int realMs) {
    // The deadline uses the real clock because the fixture's own clock is manual and would not
    // reach it by waiting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (true) {
        pf::net::HttpClient::instance().poll();
        clock->fireDue();
        // The condition is tested after a poll and before the deadline, so even a limit of 0 gives
        // one full turn, and success on the last turn still counts.
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ServerCallTest::pumpFor(int realMs) {
    // The condition never holds, so this always runs for the full time, and the false it ends with
    // is expected.
    pumpUntil([] { return false; }, realMs);
}

std::vector<nlohmann::json> ServerCallTest::remoteEvents(const std::string& action) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& line : server->logEvents()) {
        const nlohmann::json& event = line["event"];
        // An event without an action reads as "" and one without data yields null, so incomplete
        // events do not throw here.
        if (event.value("action", "") == action) {
            found.push_back(event.value("data", nlohmann::json()));
        }
    }
    return found;
}

bool ServerCallTest::waitForRemoteEvents(const std::string& action, std::size_t count) {
    return pumpUntil([&] { return remoteEvents(action).size() >= count; });
}

ServerCallTest::Login ServerCallTest::loginPlayer(const std::string& externalId) {
    const nlohmann::json answer = server->control("players", {{"externalId", externalId}});
    Login login{answer.at("playerId").get<std::string>(), answer.at("sessionID").get<std::string>()};
    // The lambdas own copies of the id and the session. They outlive this call, and they keep
    // giving the first session number even after the server has issued a new one.
    SessionPlayer::install({.id = [id = login.playerId] { return id; },
                            .sessionID = [session = login.sessionID] { return session; }});
    return login;
}

}  // namespace velloran::test
