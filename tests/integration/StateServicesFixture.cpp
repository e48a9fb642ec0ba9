/*
 * Gives each test a running server, a fake network state and the app's shared services wired to
 * that server, then takes them down again. The helpers follow the order a session needs:
 * loginAndPublish() loads the player and fills the shared balances, and spin() and the balance
 * readers depend on those being there. Replies arrive only while something polls the HTTP client,
 * so a test acts first, then calls waitFor() and then looks at the result. serverRecord() and
 * sessionCalls() show the server's side, so that a test can compare it with the app's own balance.
 */
#include "tests/integration/StateServicesFixture.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/FileUtil.h"
#include "common/GameConfig.h"
#include "common/InstanceManager.h"
#include "common/SlotSignals.h"
#include "common/loader/LoadUtil.h"
#include "error/ErrorHandler.h"
#include "keepAlive/KeepAlive.h"
#include "level/LevelController.h"
#include "network/SessionPlayer.h"
#include "network/StateBlock.h"
#include "network/requests/CrossUpdateRequest.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/net/HttpClient.h"
#include "player/Balance.h"
#include "version/VersionConfig.h"

namespace velloran::test {

void StateServicesTest::SetUp() {
    CoreServicesTest::SetUp();
    network = std::make_shared<pf::ext::FakeNetworkState>(false);
    pf::ext::NetworkState::setInstance(network);

    server = std::make_unique<DevServer>();
    // The address is known only once the server object exists, and it has to be in place before
    // the first request is made.
    ClientConfig::serverUrl = server->baseUrl();
    InstanceManager::init(FileUtil::getInstance(), LoadUtil::getInstance(), ErrorHandler::getInstance(),
                          nullptr, std::make_shared<VersionConfig>("1.35.0"));
    // The state block hands its list of level-up bonuses to LevelController through this hook; the
    // level test reads the list back from there.
    StateBlock::install(
        {.startupDone = [] { return true; },
         .makePlayerEvent = {},
         .storeLevelUpBonus =
             [](const pf::json::Value& list) { LevelController::getInstance().levelUpBonus(list); }});
    // Counts replies, not spins: a batch of several reports raises it by one.
    SlotSignals::crossUpdate.add([this](const pf::json::Value&) { ++crossUpdates; });
    reports = std::make_unique<CrossUpdateRequest>();
}

void StateServicesTest::TearDown() {
    // Let calls on their way finish before the server goes, so that nothing answers a later test.
    waitFor([] { return pf::net::HttpClient::instance().inFlight() == 0; }, 5000);
    player.reset();
    reports.reset();
    // The app's state goes while the server is still there to answer what it may still send.
    resetAll();
    server.reset();
    CoreServicesTest::TearDown();
}

bool StateServicesTest::waitFor(const std::function<bool()>& done, int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The condition is tested before the time limit, so one that already holds succeeds without
    // polling, even with a limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        pf::net::HttpClient::instance().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void StateServicesTest::settle(int ms) {
    // The condition never holds, so the full time is spent polling, and the false that comes back
    // is expected.
    waitFor([] { return false; }, ms);
}

void StateServicesTest::loginAndPublish(const std::string& externalId) {
    player = std::make_shared<Player>();
    player->init(externalId);
    bool loaded = false;
    // The handler writes to a local variable, so the connection has to end with this function.
    pf::core::ScopedConnection once = SlotSignals::playerData.add([&] { loaded = true; });
    player->load({{"device", "desktop"}});
    // If the load times out, the helper ends here and nothing is published.
    ASSERT_TRUE(waitFor([&] { return loaded; })) << log->all();
    ClientConfig::player = player;
    // Two separate objects with the same starting value: spin() changes the current balance and
    // leaves the session balance alone.
    Balance::currentBalance() = std::make_shared<ProtectedNumber>(player->balance);
    Balance::sessionBalance() = std::make_shared<ProtectedNumber>(player->balance);
}

void StateServicesTest::spin(double wager, double winFactor) {
    const double factor = std::round(winFactor * 100) / 100;
    std::shared_ptr<ProtectedNumber>& balance = Balance::currentBalance();
    balance->subtract(wager);
    // Rounding to hundredths comes before the cut to whole coins, so that a product such as
    // 114.99999999999999 still pays 115. A wager of 200 at factor 1.5 wins 300 and is reported
    // with winFactor 150.
    const double win = std::trunc(std::round(wager * factor * 100) / 100);
    // The sequence number is raised before use, so the first spin of a test is number 1; the tests
    // find it again as "gseq".
    reports->exec(*balance, {.wager = wager,
                             .winAmount = win,
                             .winFactor = std::trunc(factor * 100),
                             .sessionID = player->sessionID(),
                             .stops = nullptr,
                             .game = "noble_hues",
                             .gameSequence = static_cast<double>(++gameSequence)});
    balance->add(win);
}

nlohmann::json StateServicesTest::serverRecord() {
    return server->control("player?playerId=" + player->getId());
}

double StateServicesTest::appBalance() const {
    return Balance::currentBalance()->getValue();
}

std::vector<nlohmann::json> StateServicesTest::sessionCalls(const std::string& path) {
    std::vector<nlohmann::json> calls;
    const nlohmann::json log = server->control("sessionCalls");
    for (const nlohmann::json& call : log["calls"]) {
        // Paths in this log have no leading slash: "v2/crossUpdate" here, but "/v2/crossUpdate"
        // when a delay is set on the server.
        if (call["path"] == path) {
            calls.push_back(call);
        }
    }
    return calls;
}

}  // namespace velloran::test
