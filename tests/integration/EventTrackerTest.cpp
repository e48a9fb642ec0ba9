/*
 * Drives the event tracker through its static signals and checks what reaches the fake attribution
 * and deep link SDKs and the remote event log. The fixture installs settings and fakes first, and
 * each test then builds the tracker with the switches and environment it needs, because the
 * tracker starts its SDKs while it is being constructed. Signals, settings and the pending link
 * are static state shared between tests, so much of the fixture is about resetting them.
 */
#include "tracking/EventTracker.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/Upstart.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "config/DeploymentSettings.h"
#include "environmentconfig/EnvironmentConfigs.h"
#include "platform/ext/Attribution.h"
#include "platform/ext/DeepLinks.h"
#include "player/Player.h"
#include "tests/integration/ServerCallTest.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// The tracker over scripted SDKs, with the development settings' event tokens.
class EventTrackerTest : public ServerCallTest {
protected:
    void SetUp() override {
        // The base class goes first because the settings below need the running server's address.
        ServerCallTest::SetUp();
        auto settings = DeploymentSettings::fromJson(json{{"logServiceUrl", server->baseUrl()},
                                                          {"attributionAppToken", "apptoken1234"},
                                                          {"deepLinkDomain", "links.velloran.invalid"},
                                                          {"attributionEventTokens",
                                                           {{"PURCHASE_STARTED", "tok001"},
                                                            {"PURCHASE", "tok002"},
                                                            {"PURCHASE_CANCELLED", "tok003"},
                                                            {"PURCHASE_FAILED", "tok004"},
                                                            {"PURCHASE_FAILED_VL", "tok005"},
                                                            {"VL_SESSION", "tok006"}}}}
                                                         .dump(),
                                                     "test");
        // Stops here on rejected settings, since value() below needs a parsed result.
        ASSERT_TRUE(settings) << settings.error();
        DeploymentSettings::setCurrent(std::move(settings.value()));
        attribution = std::make_shared<pf::ext::FakeAttribution>();
        // The fakes must be installed before makeTracker, as the tracker starts its SDKs in its
        // constructor. The fixture keeps its own pointers to read what they recorded.
        pf::ext::Attribution::setInstance(attribution);
        links = std::make_shared<pf::ext::FakeDeepLinks>();
        pf::ext::DeepLinks::setInstance(links);
        // These are static and would otherwise carry a start promo code, a loaded player or a
        // pending link over from an earlier test.
        Upstart::resetForTests();
        UpstartSignals::resetForTests();
        EventTracker::branchUrl.reset();
    }
    void TearDown() override {
        // The tracker goes first, while the SDK instances it was built with are still installed.
        tracker.reset();
        pf::ext::Attribution::setInstance(nullptr);
        pf::ext::DeepLinks::setInstance(nullptr);
        EventTracker::branchUrl.reset();
        ServerCallTest::TearDown();
    }

    // Writes both switches into the shared GameConfig before construction, so each test states
    // both and inherits neither from the test before.
    void makeTracker(bool adjust, bool branch, const EnvironmentConfig& environment) {
        GameConfig::getInstance().enableAdjust = adjust;
        GameConfig::getInstance().enableBranch = branch;
        tracker = std::make_unique<EventTracker>(environment, GameConfig::getInstance());
    }

    // Tokens in the order sent, so a comparison checks order and number as well as content.
    std::vector<std::string> tokens() const {
        std::vector<std::string> sent;
        for (const pf::ext::AttributionEvent& event : attribution->events) sent.push_back(event.token);
        return sent;
    }

    std::shared_ptr<pf::ext::FakeAttribution> attribution;
    std::shared_ptr<pf::ext::FakeDeepLinks> links;
    std::unique_ptr<EventTracker> tracker;
};

TEST_F(EventTrackerTest, TheTrackedSignalsMapToTheirAttributionEvents) {
    makeTracker(true, false, DevConfig());
    EXPECT_EQ(attribution->starts, 1);
    EXPECT_EQ(attribution->environment, "sandbox");
    EXPECT_EQ(attribution->logLevel, "verbose");
    EventTracker::trackPurchaseSignal.dispatch(4.99, "USD", true);
    EventTracker::trackPurchaseCompletedSignal.dispatch(4.99, "USD", true, nullptr);
    // Five reasons go in but only three tokens are expected after tok001 and tok002: tok003,
    // tok004 and tok005. An unknown reason and an empty one send nothing.
    for (const char* reason : {"PROVIDER_PURCHASE_CANCELED", "PROVIDER_PURCHASE_ERROR", "VL_PAYMENT_FAILED",
                               "SOMETHING_ELSE", ""}) {
        EventTracker::trackFailedPurchaseSignal.dispatch(reason);
    }
    EXPECT_EQ(tokens(), (std::vector<std::string>{"tok001", "tok002", "tok003", "tok004", "tok005"}));
    // Index 1 is the completed purchase, tok002. The assertion guards the optional that the next
    // lines dereference.
    ASSERT_TRUE(attribution->events[1].revenue);
    EXPECT_EQ(attribution->events[1].revenue->amount, 4.99);
    EXPECT_EQ(attribution->events[1].revenue->currency, "USD");
}

TEST_F(EventTrackerTest, TheSessionEventAndItsRemoteEventCarryNoSessionNumber) {
    makeTracker(true, false, ProdConfig());
    auto player = std::make_shared<Player>();
    player->init("guest_1", "", "", json::object(), std::nullopt);
    // The event's parameters are taken from this static state, so it is set before the dispatch.
    ClientConfig::player = player;
    ClientConfig::guest = true;
    GameConfig::getInstance().newPlayer = false;
    EventTracker::updatePromoCodeSignal.dispatch();
    ASSERT_EQ(tokens(), (std::vector<std::string>{"tok006"}));
    std::vector<std::string> keys;
    // The parameters are an ordered list of pairs, so the expected keys also fix their order, and
    // index 1 below is guest.
    for (const auto& [key, value] : attribution->events[0].callbackParameters) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"playerId", "guest", "newPlayer"}));
    EXPECT_EQ(attribution->events[0].callbackParameters[1].second, "true");
    // The attribution fake records at once, but the remote event travels to the server and has to
    // be waited for.
    ASSERT_TRUE(waitForRemoteEvents("updatePromoCode", 1)) << log->all();
    const json data = remoteEvents("updatePromoCode")[0];
    EXPECT_FALSE(data.contains("sessionId")) << data;
    // The two flags differ in type here: guest is a JSON boolean, while newPlayer is the text
    // "false". In the attribution parameters guest is text as well.
    EXPECT_EQ(data["guest"], true);
    EXPECT_EQ(data["newPlayer"], "false");
}

TEST_F(EventTrackerTest, SwitchedOffByTheServerConfigurationNothingStarts) {
    makeTracker(false, false, DevConfig());
    // With both switches off the signal must find nobody who passes it on, so the fake stays
    // empty.
    EventTracker::trackPurchaseSignal.dispatch(1, "USD", false);
    EXPECT_EQ(attribution->starts, 0);
    EXPECT_TRUE(attribution->events.empty());
    EXPECT_TRUE(links->sessions.empty());
}

TEST_F(EventTrackerTest, TheDeepLinkSessionGivesTheStartParametersThenTheIdentityOnceThePlayerIsLoaded) {
    std::vector<std::string> requests;
    // Listeners are added before the tracker exists, because the session's parameters are handed
    // out during its construction.
    SlotSignals::getReward.add(
        [&](const std::string& gift, bool) { requests.push_back("getReward " + gift); });
    SlotSignals::switchGame.add([&](const std::string& game) { requests.push_back("switchGame " + game); });
    SlotSignals::updatePromoCode.add(
        [&](const std::string& code) { requests.push_back("updatePromoCode " + code); });
    EventTracker::branchUrl = "https://links.velloran.invalid/abc";
    // Here reward g1 becomes getReward, game prism becomes switchGame and ~campaign SUMMER becomes
    // the promo code, while other is ignored. The expected order, reward then game then promo
    // code, is the tracker's own and not that of the keys in the text.
    links->sessionParams =
        json{{"~campaign", "SUMMER"}, {"game", "prism"}, {"reward", "g1"}, {"other", 1}}.dump();
    makeTracker(false, true, DevConfig());

    EXPECT_EQ(links->clicks, (std::vector<std::string>{"https://links.velloran.invalid/abc"}));
    // The flag is true for the development configuration and false for the production one in the
    // next test.
    EXPECT_EQ(links->sessions, (std::vector<bool>{true}));
    EXPECT_EQ(requests,
              (std::vector<std::string>{"getReward g1", "switchGame prism", "updatePromoCode SUMMER"}));
    EXPECT_EQ(Upstart::startPromoCode, "SUMMER");
    // The session alone sets no identity; that waits for the player.
    EXPECT_TRUE(links->identities.empty());
    Player::myPlayerId = "p-5";
    UpstartSignals::playerLoaded.dispatch();
    // The second dispatch checks that the identity is sent once, not on each load.
    UpstartSignals::playerLoaded.dispatch();
    EXPECT_EQ(links->identities, (std::vector<std::string>{"p-5"}));
}

TEST_F(EventTrackerTest,
       ADeepLinkSessionInProductionUsesTheLiveKeyAndOneWithoutParametersOnlySetsTheIdentity) {
    std::vector<std::string> requests;
    SlotSignals::getReward.add([&](const std::string& gift, bool) { requests.push_back(gift); });
    // Sent before the tracker is built: a player who is already loaded must still get an identity,
    // without a further signal.
    UpstartSignals::playerLoaded.dispatch();
    Player::myPlayerId = "p-6";
    // This host is not the configured deepLinkDomain, so the link must not be passed on as a
    // click.
    EventTracker::branchUrl = "https://elsewhere.invalid/abc";
    links->sessionParams = "{}";
    makeTracker(false, true, ProdConfig());
    EXPECT_TRUE(links->clicks.empty());
    EXPECT_EQ(links->sessions, (std::vector<bool>{false}));
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(links->identities, (std::vector<std::string>{"p-6"}));
    // Text that is not JSON, or is past its bound, is ignored.
    links->sessionStarted.dispatch("not json");
    // The padding alone is as long as the bound, so the rest of the JSON pushes the text past it.
    // It is otherwise valid, and its reward would show up in requests if it were parsed.
    links->sessionStarted.dispatch(
        json{{"reward", "x"}, {"pad", std::string(EventTracker::MAX_PARAMS_LENGTH, ' ')}}.dump());
    EXPECT_TRUE(requests.empty());
    // Ignored text must not set the identity a second time either.
    EXPECT_EQ(links->identities.size(), 1u);
}

}  // namespace
}  // namespace velloran::test
