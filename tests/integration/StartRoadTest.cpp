#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "boot/UpstartSignal.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "main/DeviceIdentity.h"
#include "main/Main.h"
#include "platform/ext/SocialNetwork.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "tests/integration/ServerCallTest.h"
#include "version/VersionConfig.h"

namespace velloran::test {
namespace {

using nlohmann::json;

const DeviceIdentity kDevice{.device = "Desktop x86_64",
                             .deviceId = "5f0c8f9e-2d4b-4c59-9a57-0d5e3c1b7a10",
                             .advertisingId = std::nullopt,
                             .advertisingEnabled = false,
                             .platformPrefix = "desktop"};
const std::string kGuestId = "desktop_5f0c8f9e-2d4b-4c59-9a57-0d5e3c1b7a10";

// The main controller against the stand-in server: a fresh process each time launch() is called,
// with the device above and a social network nobody is logged in to.
class StartRoadTest : public ServerCallTest {
protected:
    void SetUp() override {
        ServerCallTest::SetUp();
        DeviceIdentity::setForTests(kDevice);
        freshProcessState();
    }

    void TearDown() override {
        main.reset();
        pf::ext::SocialNetwork::setInstance(nullptr);
        DeviceIdentity::setForTests(std::nullopt);
        GameConfig::resetInstance();
        UpstartSignals::resetForTests();
        Balance::resetForTests();
        Player::myPlayerId.reset();
        ServerCallTest::TearDown();
    }

    // What a process starts with: no player, no configuration, no boot signal dispatched.
    void freshProcessState() {
        main.reset();
        HubRegistry<SlotSignals>::removeAllListeners();
        GameConfig::resetInstance();
        UpstartSignals::resetForTests();
        Balance::resetForTests();
        ClientConfig::resetForTests();
        Player::myPlayerId.reset();
        social = std::make_shared<pf::ext::FakeSocialNetwork>();
        pf::ext::SocialNetwork::setInstance(social);
    }

    // Starts the main controller and runs its start road to the player record, taking the boot
    // steps in the order the graph takes them.
    void launch() {
        main = std::make_shared<Main>();
        ASSERT_TRUE(pumpUntil([&] {
            return UpstartSignals::mainInitComplete.isDispatched() && GameConfig::getInstance().loaded;
        })) << log->all();
        ASSERT_TRUE(UpstartSignals::initFacebookComplete.isDispatched());
        loginAndLoad();
    }

    void loginAndLoad() {
        main->initUI();
        GameConfig::getInstance().loaded = false;
        main->login();
        ASSERT_TRUE(UpstartSignals::loginComplete.isDispatched());
        ASSERT_TRUE(pumpUntil([&] { return GameConfig::getInstance().loaded; })) << log->all();
        main->loadPlayer();
        ASSERT_TRUE(pumpUntil([&] { return UpstartSignals::playerLoaded.isDispatched(); })) << log->all();
    }

    json lastPlayerQuery() { return server->control("playerCalls")["lastQuery"]; }

    std::shared_ptr<pf::ext::FakeSocialNetwork> social;
    std::shared_ptr<Main> main;
};

TEST_F(StartRoadTest, ANewGuestLogsInWithTheDeviceAndGetsAFreshRecord) {
    launch();

    const json query = lastPlayerQuery();
    const json expected = {{"extId", kGuestId},
                           {"playerId", kGuestId},
                           {"promoCode", ""},
                           {"fbSource", ""},
                           {"ref", ""},
                           {"device", kDevice.device.value()},
                           {"deviceId", kDevice.deviceId.value()},
                           {"advertisingId", "null"},
                           {"advertisingEnabled", "false"},
                           {"guest", "true"},
                           {"build", VersionConfig::getInstance()->getBuildNumber()}};
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(query.value(key, json()), value) << key << " in " << query.dump();
    }
    EXPECT_EQ(json::parse(query.value("params", "{}")), json({{"claimFreespins", false}}));
    EXPECT_TRUE(query.contains("noCache"));
    EXPECT_TRUE(query.contains("clientType"));
    EXPECT_FALSE(query.contains("token_for_business")) << "a guest has no business token";

    const Player& player = *main->player;
    EXPECT_EQ(ClientConfig::player, main->player);
    EXPECT_TRUE(ClientConfig::guest);
    EXPECT_EQ(player.numberOfSessions, 1);
    EXPECT_TRUE(player.newPlayer);
    EXPECT_TRUE(GameConfig::getInstance().newPlayer);
    EXPECT_TRUE(player.dailyBonusAvailable) << "the first session has its daily bonus";
    EXPECT_EQ(Balance::currentBalance()->getValue(), 50000);
    EXPECT_EQ(Balance::sessionBalance()->getValue(), 50000);
    EXPECT_EQ(Player::myPlayerId, player.id);

    ASSERT_TRUE(waitForRemoteEvents("playerData", 1));
    const json record = remoteEvents("playerData").front();
    EXPECT_EQ(record.value("balance", 0), 50000);
    EXPECT_FALSE(record.contains("sessionID")) << record.dump();
    ASSERT_EQ(remoteEvents("loginAsGuest").size(), 1u);
    EXPECT_TRUE(remoteEvents("loginAsGuest").front()["loadTime"].is_number());
    EXPECT_EQ(remoteEvents("configLoaded").size(), 1u);
    ASSERT_EQ(remoteEvents("appStart").size(), 1u);
    EXPECT_EQ(remoteEvents("appStart").front().size(), 32u) << "every capability field";
}

TEST_F(StartRoadTest, AReturningGuestFindsItsRecordAgainOnTheNextStart) {
    launch();
    const std::string firstId = main->player->getId();
    server->control("player", {{"playerId", firstId}, {"balance", 1234567890123LL}, {"xp", 4500}});

    freshProcessState();
    launch();

    const Player& player = *main->player;
    EXPECT_EQ(player.getId(), firstId) << "the same device is the same guest";
    EXPECT_EQ(lastPlayerQuery().value("extId", ""), kGuestId);
    EXPECT_EQ(player.numberOfSessions, 2);
    EXPECT_FALSE(player.newPlayer);
    EXPECT_FALSE(GameConfig::getInstance().newPlayer);
    EXPECT_FALSE(player.dailyBonusAvailable && player.numberOfSessions == 1);
    EXPECT_EQ(player.xp, 4500);
    EXPECT_EQ(Balance::currentBalance()->getValue(), 1234567890123.0) << "amounts beyond 32 bits";
    EXPECT_EQ(Balance::sessionBalance()->getValue(), 1234567890123.0);
}

TEST_F(StartRoadTest, TheSessionNumberNeverReachesALog) {
    launch();
    const std::string session = main->player->sessionID().value_or("");
    ASSERT_EQ(session.size(), 16u);
    const double number = ProtectedNumber(session).getValue();
    ASSERT_GT(number, 0);

    ASSERT_TRUE(waitForRemoteEvents("playerData", 1));
    SlotSignals::updatePromoCode.dispatch("unused");  // no listener before initAll: nothing sent
    main->initAll();
    SlotSignals::updatePromoCode.dispatch("SPRING24");
    ASSERT_TRUE(pumpUntil([&] { return log->has("DEBUG", "updatePromoCodeResponse"); })) << log->all();

    const std::string debugLog = log->all();
    EXPECT_EQ(debugLog.find(session), std::string::npos);
    std::string remoteLog;
    for (const json& line : server->logEvents()) remoteLog += line.dump();
    EXPECT_EQ(remoteLog.find(session), std::string::npos);
    EXPECT_EQ(remoteLog.find(json(static_cast<int64_t>(number)).dump()), std::string::npos);
    EXPECT_NE(debugLog.find("\"balance\""), std::string::npos) << "the record itself is logged";

    EXPECT_EQ(server->control("promoCodes?playerId=" + main->player->getId())["codes"], json({"SPRING24"}))
        << "the code reached the server under the player's own session";
}

}  // namespace
}  // namespace velloran::test
