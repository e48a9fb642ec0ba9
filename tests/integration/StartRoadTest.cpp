#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ane/velloranutils/VelloranUtils.h"
#include "asset/EmbeddedAsset.h"
#include "boot/Upstart.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/InstanceManager.h"
#include "common/ProtectedNumber.h"
#include "common/SignalingPopUpManager.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "components/bigwin/BigWinWidget.h"
#include "components/bottombar/BottomBar.h"
#include "components/bottombar/NumberContainer.h"
#include "components/ui/UI.h"
#include "keepAlive/KeepAlive.h"
#include "main/Main.h"
#include "particlesystem/ParticleHandler.h"
#include "platform/anim/FrameClock.h"
#include "platform/ext/DesktopDeviceUtils.h"
#include "platform/ext/ExtensionContext.h"
#include "platform/ext/SocialNetwork.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "tests/integration/RealMainTest.h"
#include "tests/support/TestTitle.h"
#include "theme/VelloranTheme.h"
#include "ui/ThemedLabel.h"
#include "version/VersionConfig.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// The main controller against the stand-in server: a fresh process each time launch() is called.
class StartRoadTest : public RealMainTest {
protected:
    void SetUp() override {
        RealMainTest::SetUp();
        // The one game of the catalogue, played by a test title that reports ready when
        // gameShown() says so.
        GameConfig::registerGameClass(
            "noble_hues", [] { return std::make_shared<TestTitle>("noble_hues", nullptr, false); });
    }

    // Starts the main controller and lets its boot graph run the start road to the player record.
    void launch() {
        // Constructing Main is enough to begin the boot; no further call starts it.
        main = std::make_shared<Main>();
        waitForPlayer();
    }

    // The HTTP client, the timers and the frame clock, as the loop drives them.
    bool run(const std::function<bool()>& done, int realMs = 30000) {
        return pumpUntil(
            [&] {
                // Each turn advances animations by a sixtieth of a second, whatever real time has
                // passed. A turn sleeps about 2 ms, so animation time can run well ahead of the
                // real-time limit. The step comes before done(), so the condition sees the effect
                // of the current frame.
                pf::anim::FrameClock::main().advanceTime(1.0 / 60);
                return done();
            },
            realMs);
    }

    void waitForPlayer() {
        // This polls the signal's state instead of adding a listener: a dispatch made before the
        // wait counts too, and the listener counts in sessionListeners() are not disturbed.
        const bool loaded = run([&] { return UpstartSignals::playerLoaded.isDispatched(); });
        ASSERT_TRUE(loaded) << stalledSteps() << log->all();
    }

    std::string guestId() const { return VelloranUtils::getInstance()->getGuestId(); }

    // The values of the query are text, flags included, so they are compared with "true" and
    // "false".
    json lastPlayerQuery() { return server->control("playerCalls")["lastQuery"]; }

    // The game loader shows the start game once the hub, the particles and the game are ready,
    // which lets the graph end the load with initAll and done.
    void gameShown() {
        ASSERT_TRUE(UpstartSignals::playerLoaded.isDispatched());
        // The first start waits for the game itself; a reload finds it built.
        if (!UpstartSignals::minimalLoaderComplete.isDispatched())
            SlotSignals::gameLoaded.dispatch("noble_hues");
        // The frame clock has to run here as well as the HTTP client, so this uses run() and not
        // pumpUntil().
        ASSERT_TRUE(run([] { return UpstartSignals::done.isDispatched(); })) << stalledSteps() << log->all();
        ASSERT_TRUE(UpstartSignals::minimalLoaderComplete.isDispatched());
        ASSERT_TRUE(main->isAppLoadComplete());
    }

    std::string stalledSteps() const {
        std::string stalled;
        // upstart() is null until the environment is known, and failure messages may ask for the
        // stalled steps before that. The result is then empty.
        if (main && main->upstart()) {
            for (const std::string& line : main->upstart()->stalledSteps()) stalled += line + "\n";
        }
        return stalled;
    }

    // How often the debug log holds exactly this line.
    std::size_t lines(const std::string& text) const {
        std::size_t count = 0;
        for (const RecordingLogOutput::Line& line : log->lines) {
            // The quotes make the match exact: "Execute login" does not count a line with "Execute
            // loginToFacebookBecauseOfMerge". A log line adds at most one.
            count += line.line.find("\"" + text + "\"") != std::string::npos;
        }
        return count;
    }

    // The listeners on the app-wide signals that the main controller and its session hear.
    static std::map<std::string, std::size_t> sessionListeners() {
        // Keyed by signal name, so a failed comparison of two snapshots shows which signal gained
        // or lost a listener.
        return {{"playerData", SlotSignals::playerData.numListeners()},
                {"reload", SlotSignals::reload.numListeners()},
                {"stopApplication", SlotSignals::stopApplication.numListeners()},
                {"connectedWithFacebook", SlotSignals::connectedWithFacebook.numListeners()},
                {"logout", SlotSignals::logout.numListeners()},
                {"updatePromoCode", SlotSignals::updatePromoCode.numListeners()},
                {"appActivated", SlotSignals::appActivated.numListeners()},
                {"appDeactivated", SlotSignals::appDeactivated.numListeners()},
                {"sessionData", SlotSignals::sessionData.numListeners()},
                {"configLoaded", UpstartSignals::configLoaded.numListeners()},
                {"loginComplete", UpstartSignals::loginComplete.numListeners()},
                {"initFacebookComplete", UpstartSignals::initFacebookComplete.numListeners()},
                {"playerLoaded", UpstartSignals::playerLoaded.numListeners()},
                {"done", UpstartSignals::done.numListeners()}};
    }
};

TEST_F(StartRoadTest, ANewGuestLogsInWithTheDeviceAndGetsAFreshRecord) {
    launch();

    const json query = lastPlayerQuery();
    // rfind with position 0 can only match at the start, so this is a prefix test.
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
    // Only the listed fields are compared, and further ones may be present. A missing field reads
    // as null, which differs from any expected text.
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(query.value(key, json()), value) << key << " in " << query.dump();
    }
    // params is JSON text inside the query and has to be parsed a second time.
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

    // Events reach the collector some time after the client reports them, so the test waits for
    // the record before reading it.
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
    // The id is copied because the fresh process state drops Main, and the player with it.
    const std::string firstId = main->player->getId();
    // The record is changed on the server between the starts, so these values can only come from
    // loading it again.
    server->control("player", {{"playerId", firstId}, {"balance", 1234567890123LL}, {"xp", 4500}});

    // Storage and server survive this step. The device id is kept there, which is how the second
    // start becomes the same guest.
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
    // 1234567890123 is far below 2^53, so a double holds it exactly and an equality check is
    // sound.
    EXPECT_EQ(Balance::currentBalance()->getValue(), 1234567890123.0) << "amounts beyond 32 bits";
    EXPECT_EQ(Balance::sessionBalance()->getValue(), 1234567890123.0);
}

TEST_F(StartRoadTest, TheSessionNumberNeverReachesALog) {
    launch();
    const std::string session = main->player->sessionID().value_or("");
    // The session is kept as 16 characters of masked text. The number behind it is a second form
    // that must not leak, so both are searched for below.
    ASSERT_EQ(session.size(), 16u);
    const double number = ProtectedNumber(session).getValue();
    ASSERT_GT(number, 0);

    ASSERT_TRUE(waitForRemoteEvents("playerData", 1));
    SlotSignals::updatePromoCode.dispatch("unused");  // no listener before initAll: nothing sent
    // The start has to be finished before the next code is sent, since initAll brings the listener
    // for it.
    gameShown();
    SlotSignals::updatePromoCode.dispatch("SPRING24");
    ASSERT_TRUE(pumpUntil([&] { return log->has("DEBUG", "updatePromoCodeResponse"); })) << log->all();

    const std::string debugLog = log->all();
    EXPECT_EQ(debugLog.find(session), std::string::npos);
    std::string remoteLog;
    for (const json& line : server->logEvents()) remoteLog += line.dump();
    EXPECT_EQ(remoteLog.find(session), std::string::npos);
    // The number is converted to an integer first, so the search text is plain digits without a
    // fraction.
    EXPECT_EQ(remoteLog.find(json(static_cast<int64_t>(number)).dump()), std::string::npos);
    EXPECT_NE(debugLog.find("\"balance\""), std::string::npos) << "the record itself is logged";

    // Exact equality also proves that "unused" never arrived.
    EXPECT_EQ(server->control("promoCodes?playerId=" + main->player->getId())["codes"], json({"SPRING24"}))
        << "the code reached the server under the player's own session";
}

TEST_F(StartRoadTest, ThreeReloadsRunTheLoginAgainAndNothingElseTwice) {
    launch();
    gameShown();
    // Taken once the start is complete. The snapshots in the loop are taken at the same point, so
    // the counts can be compared directly.
    const std::map<std::string, std::size_t> firstStart = sessionListeners();
    const std::optional<std::string> environment = GameConfig::getInstance().environment;
    ASSERT_TRUE(environment);

    for (int reload = 1; reload <= 3; ++reload) {
        SCOPED_TRACE("reload " + std::to_string(reload));
        ASSERT_NE(main->ui, nullptr);
        // A win is left showing in the WIN field before each reload, so that its clearing
        // afterwards means something.
        SlotSignals::showWinnings.dispatch(300, 0);
        ASSERT_TRUE(
            run([&] { return main->ui->bottomBar()->winContainer()->valueLabel()->text() == "300"; }));
        SlotSignals::reload.dispatch();
        // Checked without pumping: the reload must withdraw the completed state within the
        // dispatch itself.
        EXPECT_FALSE(main->isAppLoadComplete());
        // The WIN field keeps a win up for its minimum time, then clears.
        EXPECT_TRUE(
            run([&] { return main->ui->bottomBar()->winContainer()->valueLabel()->text().empty(); }, 5000))
            << "the hub forgets the last session's win";
        EXPECT_EQ(ClientConfig::player, nullptr) << "the session's state is reset";
        // The environment is not part of the session, so the reset must leave it alone.
        EXPECT_EQ(GameConfig::getInstance().environment, environment)
            << "the alerts keep the environment's name";
        waitForPlayer();
        gameShown();
        EXPECT_EQ(sessionListeners(), firstStart) << "one set of listeners";
        EXPECT_EQ(ClientConfig::player, main->player);
        // Nothing was bet or won on the server, so each reload finds the record's 50000 again. The
        // 300 was only displayed.
        EXPECT_EQ(Balance::currentBalance()->getValue(), 50000);
    }

    // These steps build what lasts for the whole process, so three reloads must not add a second
    // run.
    for (const char* onceOnly :
         {"addLoader", "initBundleLoaders", "initTheme", "loginToFacebookBecauseOfMerge", "initUI",
          "mergeAccounts", "startControllers", "initEventTracker"}) {
        EXPECT_EQ(lines(std::string("Execute ") + onceOnly), 1u) << onceOnly;
    }
    // Four runs each: the first start and three reloads.
    for (const char* again : {"login", "loadPlayer", "initAll", "showWelcomeScreen", "startKeepAlive"}) {
        EXPECT_EQ(lines(std::string("Execute ") + again), 4u) << again;
    }
    EXPECT_EQ(lines("loginAsGuest()"), 4u) << "one login per load";
    EXPECT_EQ(server->control("playerCalls")["calls"], 4) << "one player record per load";
    EXPECT_EQ(lines("Main.initAll - Done"), 4u);
    // The game layer, the screen hub, the touch area, the loading overlay, the pay tables and, in
    // the stand-in server's development environment, the developer bar over them.
    EXPECT_EQ(main->numChildren(), 6) << "the screen's layers are made once";
    EXPECT_TRUE(main->isReload());

    // A reload reports under its own event name, so the plain one stays at the single first start.
    ASSERT_TRUE(waitForRemoteEvents("reloadInitialLoaderComplete", 3));
    EXPECT_EQ(remoteEvents("initialLoaderComplete").size(), 1u);
    EXPECT_EQ(remoteEvents("loginAsGuest").size(), 4u);
}

// The celebrations are made at the first start and kept: after a reload a big win is celebrated
// once, by the same widget.
TEST_F(StartRoadTest, AfterAReloadABigWinIsCelebratedOnceByTheSameWidget) {
    launch();
    gameShown();
    // Holding the pointers keeps both widgets alive across the reload, so a new widget could not
    // reuse an old address and pass the identity checks below.
    const std::shared_ptr<BigWinWidget> big = main->bigWinWidget();
    const std::shared_ptr<BigWinWidget> mega = main->megaWinWidget();
    ASSERT_NE(big, nullptr);
    ASSERT_NE(mega, nullptr);
    EXPECT_EQ(big->type(), BigWinWidget::BIG_WIN);
    EXPECT_EQ(mega->type(), BigWinWidget::MEGA_WIN);
    // From here on the same Main works through its login again, unlike a start after
    // freshProcessState().
    SlotSignals::reload.dispatch();
    waitForPlayer();
    gameShown();
    EXPECT_EQ(main->bigWinWidget(), big);
    EXPECT_EQ(main->megaWinWidget(), mega);
    SlotSignals::bigWinTrigger.dispatch(60000);
    // Starts are counted in the log because celebrating() would look the same if a second widget
    // had answered the trigger as well.
    std::size_t celebrations = 0;
    for (const RecordingLogOutput::Line& line : log->lines) {
        celebrations += line.line.find("BigWinWidget: start BIG_WIN") != std::string::npos;
    }
    EXPECT_EQ(celebrations, 1u) << "one widget heard the trigger";
    EXPECT_TRUE(big->celebrating());
    EXPECT_FALSE(mega->celebrating());
}

TEST_F(StartRoadTest, ASocialProfileLogsInWithItsBusinessTokenAskingForEmailOnlyWhenUnanswered) {
    using Permissions = std::vector<std::string>;
    // asksAgain is the expected outcome: whether the start has to log in again to ask for the
    // email permission.
    struct Case {
        const char* name;
        std::optional<pf::ext::SocialNetwork::AccessToken> token;
        bool asksAgain;
    };
    // The user is left alone only if both lists are known and "email" is in one of them. The
    // fourth row has it granted but no declined list, and still asks.
    const Case cases[] = {
        {"email granted",
         pf::ext::SocialNetwork::AccessToken{Permissions{"public_profile", "email"}, Permissions{}}, false},
        {"email declined",
         pf::ext::SocialNetwork::AccessToken{Permissions{"public_profile"}, Permissions{"email"}}, false},
        {"email unanswered",
         pf::ext::SocialNetwork::AccessToken{Permissions{"public_profile"}, Permissions{}}, true},
        {"no declined list", pf::ext::SocialNetwork::AccessToken{Permissions{"email"}, std::nullopt}, true},
        {"no token", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also makes a new fake network, so its request counts begin at zero. The scripting
        // below therefore has to come after it, and before launch().
        freshProcessState();
        social->currentProfile = pf::ext::SocialNetwork::Profile{"fb-1001"};
        social->currentToken = c.token;
        // What a repeated login would return. Only the cases that ask again use it.
        social->loginResult = {.success = true, .userCancelled = false, .error = ""};
        social->loginProfile = social->currentProfile;
        social->loginToken = pf::ext::SocialNetwork::AccessToken{Permissions{"email"}, Permissions{}};
        social->graphBody = R"({"token_for_business":"tfb-5ecret-77","id":"fb-1001"})";
        launch();

        EXPECT_EQ(social->loginRequests.size(), c.asksAgain ? 1u : 0u);
        if (c.asksAgain) {
            EXPECT_EQ(social->loginRequests.front(), Permissions{"email"});
            EXPECT_EQ(social->logoutCalls, 1) << "logged out before asking again";
        }
        // The business token is fetched exactly once, whether or not a login came before it.
        ASSERT_EQ(social->graphRequests.size(), 1u);
        EXPECT_EQ(social->graphRequests.front().first, "/me");
        EXPECT_EQ(social->graphRequests.front().second.at("fields"), "token_for_business");

        const json query = lastPlayerQuery();
        EXPECT_EQ(query.value("extId", ""), "fb-1001");
        EXPECT_EQ(query.value("token_for_business", ""), "tfb-5ecret-77");
        EXPECT_EQ(query.value("guest", ""), "false");
        EXPECT_FALSE(ClientConfig::guest);
        EXPECT_EQ(log->all().find("tfb-5ecret-77"), std::string::npos) << "the token never reaches the log";
    }
    // The server lives through all the cases and its collector keeps adding up, so the total is
    // one login per case, five in all.
    EXPECT_EQ(remoteEvents("loggedInToFacebook").size(), std::size(cases));
    EXPECT_TRUE(remoteEvents("loginAsGuest").empty());
}

TEST_F(StartRoadTest, AFailedBusinessTokenIsAFatalSocialLoginErrorWhoseOkTriesAgain) {
    social->currentProfile = pf::ext::SocialNetwork::Profile{"fb-2002"};
    // Email is already granted, so no login request comes in between and the failure can only stem
    // from the graph answer.
    social->currentToken =
        pf::ext::SocialNetwork::AccessToken{std::vector<std::string>{"email"}, std::vector<std::string>{}};
    social->graphBody = R"({"error":{"message":"token expired","code":190}})";
    // Not launch(), which would wait for a player record that cannot come while the token request
    // fails.
    main = std::make_shared<Main>();
    ASSERT_TRUE(run([&] { return !alerts->shown.empty(); })) << stalledSteps();
    EXPECT_NE(alerts->shown[0]->spec.text.find("[1001|"), std::string::npos) << alerts->shown[0]->spec.text;
    EXPECT_FALSE(UpstartSignals::loginComplete.isDispatched());

    // The good answer has to be in place before OK is pressed, because the press sets off the next
    // attempt.
    social->graphBody = R"({"token_for_business":"tfb-2"})";
    alerts->press(0, "OK");
    waitForPlayer();
    EXPECT_EQ(lastPlayerQuery().value("extId", ""), "fb-2002");
    // One request failed and one succeeded, so OK repeated the token request once.
    EXPECT_EQ(social->graphRequests.size(), 2u);
}

TEST_F(StartRoadTest, APopUpOpenedWithinAQuarterSecondOfTheLastClosingKeepsAutoSpinPaused) {
    launch();
    int paused = 0;
    int unpaused = 0;
    SlotSignals::pauseAutoSpin.add([&] { ++paused; });
    SlotSignals::unpauseAutoSpin.add([&] { ++unpaused; });
    // Moves only the frame clock, in steps of 0.05 s, without polling HTTP. The delay under test
    // is thereby measured in animation time and does not depend on how fast the machine is.
    auto frames = [](double seconds) {
        for (double t = 0; t < seconds; t += 0.05) pf::anim::FrameClock::main().advanceTime(0.05);
    };

    SignalingPopUpManager::addedPopUp.dispatch();
    // The argument is the number of pop-ups still open; 0 starts the wait before auto spin
    // resumes.
    SignalingPopUpManager::removedPopUp.dispatch(0);
    // 0.1 s is inside the quarter second, so the resumption is still pending when the next pop-up
    // opens.
    frames(0.1);
    SignalingPopUpManager::addedPopUp.dispatch();
    frames(0.5);
    // Each opening signals a pause, even though the first pause had not been lifted yet.
    EXPECT_EQ(paused, 2);
    EXPECT_EQ(unpaused, 0) << "the second pop-up cancelled the resumption";

    // One pop-up remains, so this closing must not start the wait at all.
    SignalingPopUpManager::removedPopUp.dispatch(1);
    frames(0.5);
    EXPECT_EQ(unpaused, 0) << "a pop-up is still open";
    SignalingPopUpManager::removedPopUp.dispatch(0);
    // 0.2 s falls just short of the quarter second and the further 0.1 s goes past it, which pins
    // the delay between 0.2 and 0.3 s.
    frames(0.2);
    EXPECT_EQ(unpaused, 0);
    frames(0.1);
    EXPECT_EQ(unpaused, 1);
}

TEST_F(StartRoadTest, AStopEndsTheStartForGoodAlsoAfterAReload) {
    // The delay keeps the player request unanswered long enough for the stop to fall between login
    // and record.
    server->delay("/getPlayer", 300);
    main = std::make_shared<Main>();
    ASSERT_TRUE(run([&] { return UpstartSignals::loginComplete.isDispatched(); })) << stalledSteps();
    SlotSignals::stopApplication.dispatch();
    // 800 ms is well past the delayed answer at 300 ms, so the record had time to arrive and must
    // have been disregarded.
    pumpFor(800);
    EXPECT_FALSE(UpstartSignals::playerLoaded.isDispatched());
    EXPECT_EQ(ClientConfig::player, nullptr);

    SlotSignals::reload.dispatch();
    // The condition never holds, so this runs its full time. Frames are driven too, giving a
    // restarted login every chance to get through.
    run([&] { return false; }, 800);
    EXPECT_FALSE(UpstartSignals::playerLoaded.isDispatched()) << "a stopped app never loads a player";
    EXPECT_TRUE(main->isStopped());
}

TEST_F(StartRoadTest, ReloadFromTheAlertOfAFailedEnvironmentAsksForTheEnvironmentAgain) {
    // This is the first thing a start asks for, so the alert appears before there is any boot
    // graph.
    server->fail("/getEnvironment", 500);
    main = std::make_shared<Main>();
    ASSERT_TRUE(run([&] { return !alerts->shown.empty(); })) << log->all();
    EXPECT_EQ(main->upstart(), nullptr) << "nothing is built before the environment is known";

    // The scripted failure is lifted before the press, so the repeated request gets its answer.
    server->clear();
    alerts->press(0, "RELOAD");
    waitForPlayer();
    // The failed attempt built nothing, so the start after RELOAD is the first and only one to
    // make the UI.
    EXPECT_EQ(lines("Execute initUI"), 1u);
    EXPECT_EQ(ClientConfig::player, main->player);
}

}  // namespace
}  // namespace velloran::test
