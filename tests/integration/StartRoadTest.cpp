#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ane/velloranutils/VelloranUtils.h"
#include "asset/EmbeddedAsset.h"
#include "boot/Upstart.h"
#include "boot/UpstartSignal.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "main/Main.h"
#include "platform/anim/FrameClock.h"
#include "platform/ext/DesktopDeviceUtils.h"
#include "platform/ext/ExtensionContext.h"
#include "platform/ext/SocialNetwork.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "tests/integration/ServerCallTest.h"
#include "theme/VelloranTheme.h"
#include "version/VersionConfig.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// The main controller against the stand-in server: a fresh process each time launch() is called,
// on the desktop's device utils (whose id is made at the first run and kept in the test's
// storage) and a social network nobody is logged in to.
class StartRoadTest : public ServerCallTest {
protected:
    void SetUp() override {
        ServerCallTest::SetUp();
        EmbeddedAsset::setResourceRoot(VELLORAN_RESOURCES_DIR);
        freshProcessState();
    }

    void TearDown() override {
        main.reset();
        pf::ext::SocialNetwork::setInstance(nullptr);
        VelloranUtils::resetInstance();
        pf::ext::ExtensionContext::uninstallAll();
        Upstart::resetForTests();
        VelloranTheme::resetForTests();
        pf::anim::FrameClock::main().reset();
        EmbeddedAsset::setResourceRoot({});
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
        Upstart::resetForTests();
        InstanceManager::resetForTests();
        VelloranTheme::resetForTests();
        pf::anim::FrameClock::main().reset();
        VelloranUtils::resetInstance();
        pf::ext::ExtensionContext::install(VelloranUtils::EXTENSION_ID, [] {
            return std::make_shared<pf::ext::DesktopDeviceUtils>(pf::ext::DesktopDeviceUtils::Definition{});
        });
        social = std::make_shared<pf::ext::FakeSocialNetwork>();
        pf::ext::SocialNetwork::setInstance(social);
    }

    // Starts the main controller and lets its boot graph run the start road to the player record.
    void launch() {
        main = std::make_shared<Main>();
        waitForPlayer();
    }

    // The HTTP client, the timers and the frame clock, as the loop drives them.
    bool run(const std::function<bool()>& done) {
        return pumpUntil([&] {
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
            return done();
        });
    }

    void waitForPlayer() {
        const bool loaded = run([&] { return UpstartSignals::playerLoaded.isDispatched(); });
        std::string stalled;
        if (main->upstart()) {
            for (const std::string& line : main->upstart()->stalledSteps()) stalled += line + "\n";
        }
        ASSERT_TRUE(loaded) << stalled << log->all();
    }

    std::string guestId() const { return VelloranUtils::getInstance()->getGuestId(); }

    json lastPlayerQuery() { return server->control("playerCalls")["lastQuery"]; }

    std::shared_ptr<pf::ext::FakeSocialNetwork> social;
    std::shared_ptr<Main> main;
};

TEST_F(StartRoadTest, ANewGuestLogsInWithTheDeviceAndGetsAFreshRecord) {
    launch();

    const json query = lastPlayerQuery();
    ASSERT_EQ(guestId().rfind("desktop_", 0), 0u) << guestId();
    const json expected = {{"extId", guestId()},
                           {"playerId", guestId()},
                           {"promoCode", ""},
                           {"fbSource", ""},
                           {"ref", ""},
                           {"device", "Desktop"},
                           {"deviceId", VelloranUtils::getInstance()->getDeviceId().value_or("")},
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
    ASSERT_EQ(remoteEvents("loginAsGuest").size(), 1u) << log->all();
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
    EXPECT_EQ(lastPlayerQuery().value("extId", ""), guestId());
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
