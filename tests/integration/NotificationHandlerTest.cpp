#include "notification/NotificationHandler.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ane/velloranutils/VelloranUtils.h"
#include "boot/Upstart.h"
#include "common/GameConfig.h"
#include "common/SlotSignals.h"
#include "platform/ext/DesktopDeviceUtils.h"
#include "platform/ext/ExtensionContext.h"
#include "platform/ext/PushNotifications.h"
#include "player/Player.h"
#include "tests/integration/ServerCallTest.h"
#include "tests/support/TestTitle.h"

namespace velloran::test {
namespace {

using nlohmann::json;
using Text = std::optional<std::string>;

// The handler over a scripted push extension, with the built-in title "prism" and the downloaded
// game "coral_tide".
class NotificationHandlerTest : public ServerCallTest {
protected:
    void SetUp() override {
        ServerCallTest::SetUp();
        // Registration is what lets a payload name "prism" as its game. "coral_tide" is not
        // registered here, and the table below expects its id to be ignored.
        GameConfig::registerGameClass("prism",
                                      [] { return std::make_shared<TestTitle>("prism", nullptr, false); });
        VelloranUtils::resetInstance();
        pf::ext::ExtensionContext::install(VelloranUtils::EXTENSION_ID, [] {
            return std::make_shared<pf::ext::DesktopDeviceUtils>(pf::ext::DesktopDeviceUtils::Definition{});
        });
        // The fixture and the installed instance share one object, so a test can script the
        // payload or dispatch a signal and afterwards read what the handler called.
        push = std::make_shared<pf::ext::FakePushNotifications>();
        pf::ext::PushNotifications::setInstance(push);
        NotificationHandler::resetForTests();
        Upstart::resetForTests();
        // The listeners append to one list in the order of dispatch, so comparing the list checks
        // the order of requests as well as their content.
        SlotSignals::switchGame.add(
            [this](const std::string& game) { requests.push_back("switchGame " + game); });
        // The suffix appears only when the flag is true, so an expected "getReward abc" also
        // asserts that the gift was not requested as a foreground one.
        SlotSignals::getReward.add([this](const std::string& gift, bool foreground) {
            requests.push_back("getReward " + gift + (foreground ? " foreground" : ""));
        });
        SlotSignals::updatePromoCode.add(
            [this](const std::string& code) { requests.push_back("updatePromoCode " + code); });
    }
    void TearDown() override {
        // The handler goes while the push instance it was built over is still installed.
        handler.reset();
        pf::ext::PushNotifications::setInstance(nullptr);
        TestTitle::unregister("prism");
        ServerCallTest::TearDown();
    }

    std::shared_ptr<pf::ext::FakePushNotifications> push;
    std::unique_ptr<NotificationHandler> handler;
    std::vector<std::string> requests;
};

TEST_F(NotificationHandlerTest, AStartFromANotificationTurnsItsPayloadIntoStartValuesAndRequests) {
    // Start values a row leaves out stay nullopt, so such a row also asserts that the handler left
    // them unset.
    struct Row {
        const char* name;
        json payload;
        std::vector<std::string> requests;
        Text startGame{};
        Text startReward{};
        Text startPromoCode{};
    } rows[] = {
        {.name = "a plain start", .payload = json::object(), .requests = {}},
        {.name = "iOS category pairs",
         .payload = {{"aps", {{"category", "reward:abc,game:prism"}}}},
         .requests = {"switchGame prism", "getReward abc"},
         .startGame = "prism",
         .startReward = "abc"},
        {.name = "Android top-level keys",
         .payload = {{"gcm.notification.body", "x"}, {"reward", "r1"}, {"promoCode", "SPRING"}},
         .requests = {"getReward r1", "updatePromoCode SPRING"},
         .startReward = "r1",
         .startPromoCode = "SPRING"},
        {.name = "a category pair beats a top-level key",
         .payload = {{"aps", {{"category", "reward:fromPair"}}}, {"reward", "fromTop"}},
         .requests = {"getReward fromPair"},
         .startReward = "fromPair"},
        {.name = "a piece without ':' hides the top-level key",
         .payload = {{"aps", {{"category", "reward"}}}, {"reward", "fromTop"}},
         .requests = {}},
        {.name = "a downloaded game's id is ignored",
         .payload = {{"aps", {{"category", "game:coral_tide,reward:g2"}}}},
         .requests = {"getReward g2"},
         .startReward = "g2"},
        {.name = "further ':' parts are dropped",
         .payload = {{"aps", {{"category", "reward:a:b"}}}},
         .requests = {"getReward a"},
         .startReward = "a"},
        {.name = "top-level keys without the platform keys are a plain start",
         .payload = {{"reward", "r1"}},
         .requests = {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The start values are static and would carry over from the previous row. The old handler
        // goes too before the next is built, so that two never listen at once.
        Upstart::resetForTests();
        requests.clear();
        handler.reset();
        // The payload has to be in place before the constructor runs: nothing is dispatched
        // between construction and the checks.
        push->startPayload = row.payload.dump();
        handler = std::make_unique<NotificationHandler>("sender");
        // Order counts here. The iOS row's category is "reward:abc,game:prism", yet switchGame
        // must come before getReward.
        EXPECT_EQ(requests, row.requests);
        EXPECT_EQ(Upstart::startGame, row.startGame);
        EXPECT_EQ(Upstart::startReward, row.startReward);
        EXPECT_EQ(Upstart::startPromoCode, row.startPromoCode);
    }
}

TEST_F(NotificationHandlerTest, APayloadPastItsBoundOrNotAnObjectIsIgnored) {
    handler = std::make_unique<NotificationHandler>("sender");
    // Trailing spaces leave the JSON valid, so the first payload can only be refused for its
    // length.
    const std::string padding(NotificationHandler::MAX_PAYLOAD_LENGTH, ' ');
    push->broughtToForeground.dispatch(json{{"aps", {{"category", "reward:x"}}}}.dump() + padding);
    push->broughtToForeground.dispatch("[1,2]");
    push->broughtToForeground.dispatch("{\"aps\": ");
    // This one is well formed and has a platform key, so the 300-character reward is the only
    // thing left to refuse.
    push->broughtToForeground.dispatch(
        json{{"gcm.notification.body", ""}, {"reward", std::string(300, 'r')}}.dump());
    EXPECT_TRUE(requests.empty());
    // The first payload again without the padding. That it gets through shows that the handler was
    // listening all along and that the refused payloads did not stop it.
    push->broughtToForeground.dispatch(json{{"aps", {{"category", "reward:x"}}}}.dump());
    EXPECT_EQ(requests, (std::vector<std::string>{"getReward x"}));
}

TEST_F(NotificationHandlerTest, AGiftPushedInUseWaitsForTheFirstRecordThenIsFetchedAtOnce) {
    handler = std::make_unique<NotificationHandler>("sender");
    // Before the first player record a gift is only kept as a start value, with no getReward.
    push->receivedInForeground.dispatch(json{{"aps", {{"category", "reward:early"}}}}.dump());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Upstart::startReward, "early");

    // The first record starts the handler, which registers once with the sender id given to its
    // constructor.
    SlotSignals::playerData.dispatch();
    EXPECT_TRUE(NotificationHandler::isStarted);
    EXPECT_EQ(push->registrations, (std::vector<std::string>{"sender"}));
    EXPECT_EQ(push->foregroundCalls, (std::vector<bool>{true}));
    push->receivedInForeground.dispatch(json{{"gcm.notification.body", "b"}, {"reward", "late"}}.dump());
    // Only the second gift is listed: the record itself did not make the handler request "early".
    EXPECT_EQ(requests, (std::vector<std::string>{"getReward late foreground"}));
}

TEST_F(NotificationHandlerTest, TheDailyPickRemindersAreScheduledAndCancelledByTheirIds) {
    handler = std::make_unique<NotificationHandler>("sender");
    // The fractions show that times are cut to whole seconds and not rounded: 1700000000.9 must
    // arrive as 1700000000, not 1700000001.
    SlotSignals::scheduleNotification.dispatch("Your free pick is ready", 1700000000.9, "Velloran", 0, 1000);
    SlotSignals::scheduleNotification.dispatch("Come back", 1700003600.2, "Velloran", 0, 1001);
    SlotSignals::cancelNotification.dispatch(1000);
    // The fake records calls, so a cancelled reminder still counts among the scheduled ones.
    ASSERT_EQ(push->scheduled.size(), 2u);
    EXPECT_EQ(push->scheduled[0].id, 1000);
    EXPECT_EQ(push->scheduled[0].timeSeconds, 1700000000);
    EXPECT_EQ(push->scheduled[0].message, "Your free pick is ready");
    EXPECT_EQ(push->scheduled[0].recurrence, 0);
    EXPECT_EQ(push->scheduled[1].id, 1001);
    EXPECT_EQ(push->scheduled[1].timeSeconds, 1700003600);
    EXPECT_EQ(push->cancelled, (std::vector<int32_t>{1000}));
}

TEST_F(NotificationHandlerTest, EachTokenGrantedIsUploadedForThePlayerAndTheDevice) {
    handler = std::make_unique<NotificationHandler>("sender");
    // No player record is loaded in this test, so the id the upload must carry is set by hand
    // before the token arrives.
    Player::myPlayerId = "p-77";
    push->tokenGranted.dispatch("push-token-1");
    ASSERT_TRUE(pumpUntil([&] { return !server->control("notificationTokens").at("tokens").empty(); }));
    const json tokens = server->control("notificationTokens").at("tokens");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0]["playerId"], "p-77");
    EXPECT_EQ(tokens[0]["tokenId"], "push-token-1");
    EXPECT_EQ(tokens[0]["deviceId"], VelloranUtils::getInstance()->getDeviceId().value_or("?"));
    // Waiting for the end of the call puts its closing lines in the log too, so the search below
    // covers the whole exchange.
    ASSERT_TRUE(pumpUntil(
        [&] { return log->all().find("/updateNotificationToken call finished.") != std::string::npos; }));
    // The token is the device's push address: no log line shows it.
    EXPECT_EQ(log->all().find("push-token-1"), std::string::npos) << log->all();
}

}  // namespace
}  // namespace velloran::test
