// The configuration, the player record, the queue of balance-changing calls, levels and
// keep-alive, each against the stand-in server.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/BetLevelConfig.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/SlotSignals.h"
#include "keepAlive/KeepAlive.h"
#include "level/LevelController.h"
#include "network/requests/ClaimRewardRequest.h"
#include "network/requests/ClaimTournamentPrize.h"
#include "network/requests/HourlyBonusRequest.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "player/Balance.h"
#include "tests/integration/StateServicesFixture.h"

namespace velloran::test {
namespace {

using nlohmann::json;

json downloadable(const std::string& name, const std::string& version) {
    return {{"name", name},
            {"type", "downloadable"},
            {"versions", json::array({{{"gameVersion", version}, {"minClientVersion", "1.0.0"}}})}};
}

// Follows a start of the app: configuration first, then the player, then a level change on the
// server that needs both a session update and a second configuration load before it shows.
TEST_F(StateServicesTest, ConfigurationAndPlayerRecordLoadAndApply) {
    // A stored copy of an old version of "jade", and a current copy of "ruby".
    const std::filesystem::path data = dataDir->path();
    std::filesystem::create_directories(data / "dynamic_resources/games/jade");
    std::filesystem::create_directories(data / "dynamic_resources/games/ruby");
    // Both the folders and this file have to exist before load() compares them with the server's
    // versions: jade is stored as 1.0 but offered as 1.1, while ruby is 2.0 on both sides. The
    // stream is a temporary, so the file is closed and complete at the end of the statement.
    std::ofstream(data / "games.json") << R"({"jade": {"type": "downloadable", "version": "1.0"},
                                              "ruby": {"type": "downloadable", "version": "2.0"}})";
    server->control(
        "gameConfig",
        {{"_games", json::array({"noble_hues", downloadable("jade", "1.1"), downloadable("ruby", "2.0")})},
         {"promotions", json::array({{{"type", "coin"}, {"level", 1}, {"value", 1}},
                                     {{"type", "coin"}, {"level", 20}, {"value", 1.5}},
                                     {{"type", "pick"}, {"level", 1}, {"value", 5}},
                                     {{"type", "pick"}, {"level", 10}, {"value", 8}}})}});

    int configLoaded = 0;
    // The handler stays connected and counts, so the same variable tells the first load (1) from
    // the second (2).
    GameConfig::configLoaded.add([&] { ++configLoaded; });
    GameConfig& config = GameConfig::getInstance();
    config.load();
    ASSERT_TRUE(waitFor([&] { return configLoaded == 1; })) << log->all();
    EXPECT_EQ(BetLevelConfig::betLevels().front(), 100);
    EXPECT_FALSE(ClientConfig::xpLevels.empty());
    // The server listed level 1 first, yet level 20 is in front: the promotions are held with the
    // highest level first.
    EXPECT_EQ(ClientConfig::coinPromotions.front().level, 20);
    // All three games are known, but only two count as loaded, because jade's outdated copy is
    // gone and the new version has not been fetched.
    ASSERT_EQ(config.games.size(), 3u);
    ASSERT_EQ(config.loadedGames.size(), 2u);
    EXPECT_EQ(config.loadedGames[1]->name(), "ruby");
    EXPECT_FALSE(std::filesystem::exists(data / "dynamic_resources/games/jade"))
        << "the stale copy is deleted";
    EXPECT_TRUE(std::filesystem::exists(data / "dynamic_resources/games/ruby"));

    loginAndPublish("desktop_guest_1");
    EXPECT_EQ(player->balance, 50000);
    EXPECT_EQ(appBalance(), 50000);
    EXPECT_EQ(Player::myPlayerId, player->id);
    ASSERT_TRUE(player->sessionID());
    EXPECT_TRUE(ProtectedNumber::looksLikeTextForm(*player->sessionID()));
    EXPECT_EQ(log->all().find(*player->sessionID()), std::string::npos)
        << "the session number is never logged";

    // Promotions follow the level at the next configuration answer.
    server->control("player", {{"playerId", player->getId()}, {"level", 25}});
    bool sessionData = false;
    SlotSignals::sessionData.add([&] { sessionData = true; });
    player->updateSession();
    ASSERT_TRUE(waitFor([&] { return sessionData; }));
    EXPECT_EQ(player->level, 25);
    config.load();
    ASSERT_TRUE(waitFor([&] { return configLoaded == 2; }));
    // At level 25 the highest entry reached counts: level 10 gives the pick value 8, and level 20
    // gives the coin multiplier 1.5.
    EXPECT_EQ(player->pickBaseLine, 8);
    EXPECT_EQ(player->getCoinMultiplier(), 1.5);
}

// The first report leaves at once and keeps the queue busy; the two spins made before its reply
// have to wait and then share one call.
TEST_F(StateServicesTest, SpinsWhileAReportIsOnItsWayLeaveAsOneBatch) {
    loginAndPublish();
    // Holds back one reply for 300 ms; the batch that follows is answered without delay.
    server->delay("/v2/crossUpdate", 300, 1);
    spin(100, 0);
    spin(200, 1.5);
    spin(500, 2);
    EXPECT_FALSE(UpdateBalanceRequest::ready());
    // Two, not three: the report already on its way is no longer in the queue.
    EXPECT_EQ(UpdateBalanceRequest::queue().size(), 2u);
    // Both conditions are needed: two replies show that the report and the batch were answered,
    // and ready() shows that the queue is free again.
    ASSERT_TRUE(waitFor([&] { return crossUpdates == 2 && UpdateBalanceRequest::ready(); })) << log->all();

    const std::vector<json> calls = sessionCalls("v2/crossUpdate");
    ASSERT_EQ(calls.size(), 2u) << "one report, then one batch of two";
    ASSERT_EQ(calls[0]["content"]["data"].size(), 1u);
    ASSERT_EQ(calls[1]["content"]["data"].size(), 2u);
    EXPECT_EQ(calls[1]["content"]["data"][0]["gseq"], 2);
    EXPECT_EQ(calls[1]["content"]["data"][1]["gseq"], 3);
    // The request object counts its reports from 0, so the third spin has counter 2 while its gseq
    // is 3.
    EXPECT_EQ(calls[1]["content"]["data"][1]["counter"], 2);
    // The wins follow from the factors: 200 at 1.5 pays 300 and 500 at 2 pays 1000, which leaves
    // 50500.
    EXPECT_EQ(appBalance(), 50000 - 100 - 200 + 300 - 500 + 1000);
    EXPECT_EQ(serverBalance(), appBalance());
}

// A long wait for the server (a slow network while auto-spin runs) leaves many reports waiting;
// they travel as one batch far larger than a single report, and none is lost.
TEST_F(StateServicesTest, AManyReportBatchIsAppliedWhole) {
    constexpr int kWaiting = 60;
    loginAndPublish();
    server->delay("/v2/crossUpdate", 300, 1);
    // This spin occupies the queue, so that all the spins in the loop have to wait.
    spin(100, 0);
    double expected = 50000 - 100;
    for (int i = 0; i < kWaiting; ++i) {
        spin(100, i % 3 == 0 ? 2 : 0);
        // A win at factor 2 returns 200 for a wager of 100, a gain of 100. Of the 60 spins, 20 win
        // and 40 lose, so the balance goes from 49900 to 47900.
        expected += i % 3 == 0 ? 100 : -100;
    }
    ASSERT_EQ(UpdateBalanceRequest::queue().size(), static_cast<std::size_t>(kWaiting));
    ASSERT_TRUE(waitFor([&] { return crossUpdates == 2 && UpdateBalanceRequest::ready(); })) << log->all();

    const std::vector<json> calls = sessionCalls("v2/crossUpdate");
    ASSERT_EQ(calls.size(), 2u) << "one report, then one batch of the rest";
    EXPECT_EQ(calls[1]["content"]["data"].size(), static_cast<std::size_t>(kWaiting));
    EXPECT_EQ(appBalance(), expected);
    EXPECT_EQ(serverBalance(), appBalance());
}

// Covers the difference between freeing the queue and sending it: after a failed call the waiting
// reports stay where they are until a new report sets them moving.
TEST_F(StateServicesTest, AFailedHourlyBonusUnlocksTheQueueWithoutAdvancingIt) {
    loginAndPublish();
    // Fails one call, 300 ms late, so that both spins below are made while the bonus call still
    // holds the queue.
    server->control(
        "rules", {{"path", "/qBundle"}, {"action", "fail"}, {"status", 500}, {"delayMs", 300}, {"times", 1}});
    bool bonusAnswered = false;
    HourlyBonusRequest().exec(1000, player->sessionID()).then([&](const json&) { bonusAnswered = true; });
    spin(100, 0);
    spin(100, 3);
    ASSERT_TRUE(waitFor([] { return UpdateBalanceRequest::ready(); })) << log->all();
    EXPECT_EQ(UpdateBalanceRequest::queue().size(), 2u) << "the waiting reports stay";
    EXPECT_TRUE(log->has("WARN", "3005")) << log->all();
    // An empty call list means something only after giving an unwanted send time to reach the
    // server.
    settle();
    EXPECT_TRUE(sessionCalls("v2/crossUpdate").empty());

    // The queue is free now, so this report goes out at once and empties it.
    spin(200, 0);
    EXPECT_TRUE(UpdateBalanceRequest::queue().empty()) << "the next report takes the waiting ones along";
    ASSERT_TRUE(waitFor([&] { return crossUpdates == 1 && UpdateBalanceRequest::ready(); }));
    const std::vector<json> calls = sessionCalls("v2/crossUpdate");
    ASSERT_EQ(calls.size(), 1u);
    const json& data = calls[0]["content"]["data"];
    ASSERT_EQ(data.size(), 3u);
    // The report that starts the call comes first and the waiting ones follow in their own order,
    // so the sequence reads 3, 1, 2.
    EXPECT_EQ(data[0]["gseq"], 3) << "its own fields first";
    EXPECT_EQ(data[1]["gseq"], 1);
    EXPECT_EQ(data[2]["gseq"], 2);
    EXPECT_FALSE(bonusAnswered) << "a failed call's continuation never runs";
    // Only the three spins count: 50000 - 100 - 100 + 300 - 200 = 49900. The failed bonus of 1000
    // reaches neither side.
    EXPECT_EQ(serverBalance(), appBalance());
}

// Makes four claims in a row: each gift once in the right way, then the coin gift again, then the
// free-spin gift under the wrong kind.
TEST_F(StateServicesTest, GiftsAreClaimedOnTheirOwnPathsAndOnlyOnce) {
    loginAndPublish();
    const std::string coins =
        server->control("gifts", {{"playerId", player->getId()}, {"type", "COINS"}, {"value", 2500}})["id"];
    const std::string spins = server->control(
        "gifts",
        {{"playerId", player->getId()}, {"type", "FREESPINS"}, {"value", 10}, {"game", "prism"}})["id"];

    std::vector<json> replies;
    auto keep = [&](const json& reply) { replies.push_back(reply); };
    ClaimRewardRequest().exec(coins, ClaimRewardRequest::COINS, *Balance::currentBalance()).then(keep);
    ClaimRewardRequest().exec(spins, ClaimRewardRequest::FREESPINS, *Balance::currentBalance()).then(keep);
    ClaimRewardRequest().exec(coins, ClaimRewardRequest::COINS, *Balance::currentBalance()).then(keep);
    ClaimRewardRequest().exec(spins, ClaimRewardRequest::COINS, *Balance::currentBalance()).then(keep);
    // The checks below read the replies by position, so they rely on the answers coming back in
    // the order of the claims.
    ASSERT_TRUE(waitFor([&] { return replies.size() == 4; })) << log->all();

    // The kind passed by the caller picks the path, not the gift itself: the first, third and
    // fourth claims say COINS, even though the fourth names a free-spin gift.
    EXPECT_EQ(sessionCalls("claimReward").size(), 3u);
    EXPECT_EQ(sessionCalls("claimFreespins").size(), 1u);
    EXPECT_EQ(replies[0]["result"], "OK");
    // The reply carries the new balance in text form: 50000 and the gift's 2500.
    EXPECT_EQ(ProtectedNumber(replies[0]["xbal"].get<std::string>()).getValue(), 52500);
    EXPECT_EQ(replies[1]["reward"]["game"], json::array({"prism"}));
    EXPECT_EQ(replies[2]["result"], "ERROR") << "a claimed gift is not paid again";
    EXPECT_EQ(replies[3]["result"], "ERROR") << "a free-spin gift is no coin gift";
    // A refused claim also reports the balance, which still holds the coin gift just once.
    EXPECT_EQ(ProtectedNumber(replies[3]["xbal"].get<std::string>()).getValue(), 52500);
    EXPECT_EQ(serverBalance(), 52500);
}

// Both claims for t1 are made before any reply is read, so it is the server that must see the
// second one as a repeat.
TEST_F(StateServicesTest, TournamentPrizesArePaidOnce) {
    loginAndPublish();
    server->control("tournamentPrizes", {{"playerId", player->getId()},
                                         {"tournamentId", "t1"},
                                         {"price", 7000},
                                         {"name", "Weekend"},
                                         {"position", 2}});
    std::vector<json> replies;
    ClaimTournamentPrize().exec("t1").then([&](const json& reply) { replies.push_back(reply); });
    ClaimTournamentPrize().exec("t1").then([&](const json& reply) { replies.push_back(reply); });
    ASSERT_TRUE(waitFor([&] { return replies.size() == 2; }));
    // "claimed" says the prize was claimed before: false for the claim that pays, true after.
    EXPECT_EQ(replies[0]["claimed"], false);
    EXPECT_NE(replies[0]["status"], "failed");
    EXPECT_EQ(replies[0]["tournamentName"], "Weekend");
    // 50000 and the prize of 7000; the same total must still stand after the repeated claim and
    // after the claim for an unknown tournament.
    EXPECT_EQ(ProtectedNumber(replies[0]["xfeed"].get<std::string>()).getValue(), 57000);
    EXPECT_EQ(replies[1]["claimed"], true);
    EXPECT_EQ(serverBalance(), 57000);
    std::vector<json> unknown;
    ClaimTournamentPrize().exec("t2").then([&](const json& reply) { unknown.push_back(reply); });
    ASSERT_TRUE(waitFor([&] { return unknown.size() == 1; }));
    EXPECT_EQ(unknown[0]["status"], "failed") << "nothing owed for t2";
    EXPECT_EQ(serverBalance(), 57000);
}

// Separates three things that a jump over several levels could mix up: announcements and level
// reports come once per jump, while the bonuses to collect come once per threshold.
TEST_F(StateServicesTest, LevelThresholdsAnnounceEachCrossingAndPayTheBonusOnce) {
    // Entry n of both lists belongs to level n + 1: level 2 starts at 1000 XP and pays 2000, and
    // level 4 starts at 6000 XP and pays 6000.
    server->control("gameConfig",
                    {{"xpLevels", {0, 1000, 3000, 6000}}, {"bonusAmounts", {0, 2000, 4000, 6000}}});
    int configLoaded = 0;
    GameConfig::configLoaded.add([&] { ++configLoaded; });
    GameConfig::getInstance().load();
    ASSERT_TRUE(waitFor([&] { return configLoaded == 1; }));
    loginAndPublish();

    std::vector<std::pair<double, double>> levelUps;
    SlotSignals::levelUp.add([&](double level, double bonus) { levelUps.emplace_back(level, bonus); });
    json pending;
    SlotSignals::levelUpBonus.add([&](const json& list) { pending = list; });
    LevelController& levels = LevelController::getInstance();
    levels.reset();
    // The first value after reset() is the player's starting total and announces nothing; the
    // later ones are amounts gained.
    SlotSignals::updateXP.dispatch(player->xp);
    EXPECT_TRUE(levelUps.empty());

    // The total goes 500, 1000, 1500, 2000, so level 2 is reached in the second round and the last
    // two rounds announce nothing.
    for (int i = 0; i < 4; ++i) {
        spin(500, 0);
        SlotSignals::updateXP.dispatch(500);
    }
    spin(5000, 0);
    SlotSignals::updateXP.dispatch(5000);  // 7000: past two more thresholds at once
    ASSERT_EQ(levelUps.size(), 2u);
    EXPECT_EQ(levelUps[0], std::make_pair(2.0, 2000.0)) << "1000 XP reached on the second spin";
    // The jump from 2000 to 7000 passes levels 3 and 4; the announcement names the last level and
    // adds up both bonuses, 4000 + 6000.
    EXPECT_EQ(levelUps[1], std::make_pair(4.0, 10000.0)) << "one announcement for two thresholds at once";
    // Three entries, one each for levels 2, 3 and 4. The queue must be free as well, so that the
    // reports checked below have been answered.
    ASSERT_TRUE(waitFor([&] { return pending.size() == 3 && UpdateBalanceRequest::ready(); })) << log->all();
    EXPECT_EQ(levels.levelUpBonus(), pending);

    // This local list hides the fixture's member of the same name in the rest of the test.
    const std::vector<json> reports = sessionCalls("updateLevel");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["content"]["currentLevel"], 2);
    EXPECT_EQ(reports[0]["content"]["xp"], 1000);
    EXPECT_EQ(reports[1]["content"]["currentLevel"], 4);
    EXPECT_EQ(reports[1]["content"]["xp"], 7000);

    std::shared_ptr<ProtectedNumber> newBalance;
    json collected;
    SlotSignals::updateCurrentBalance.add(
        [&](std::shared_ptr<ProtectedNumber> balance) { newBalance = balance; });
    SlotSignals::levelUpBonusCollected.add([&](const json& bonus) { collected = bonus; });
    SlotSignals::collectLevelUpBonus.dispatch(pending);
    ASSERT_TRUE(waitFor([&] { return newBalance != nullptr; })) << log->all();
    EXPECT_EQ(collected.size(), 3u);
    EXPECT_TRUE(levels.levelUpBonus().empty());
    // Collecting pays 2000 + 4000 + 6000. The new balance is handed over by signal and the app's
    // current balance stays as it was, so the 12000 shows up as the difference.
    EXPECT_EQ(newBalance->getValue(), appBalance() + 12000);
    EXPECT_EQ(serverBalance(), newBalance->getValue());
}

// Checks polling to the millisecond: the manual clock decides when a call is due, and the server's
// count tells whether it was sent.
class KeepAliveTest : public StateServicesTest {
protected:
    int64_t calls() { return server->control("keepAlive")["calls"].get<int64_t>(); }
    // Advances the clock by `ms` and waits for the calls that made.
    void advance(int64_t ms) {
        // Moving the clock makes a due call start; its reply then needs real polling. A call left
        // open here would keep the next one from being sent.
        clock->advance(ms);
        waitFor([] { return !KeepAlive::getInstance().waiting(); });
    }
    // Used in pairs to pin down a period: 4999 ms with no new call, then 1 ms more with one.
    void expectCallsAfter(int64_t ms, int64_t expected) {
        advance(ms);
        EXPECT_EQ(calls(), expected) << "after " << ms << " ms";
    }
};

TEST_F(KeepAliveTest, PollsOnMobileDataEveryFifteenMinutesAndSoonAfterAPaidSpin) {
    loginAndPublish();
    KeepAlive& keepAlive = KeepAlive::getInstance();
    EXPECT_EQ(keepAlive.address(), server->baseUrl() + "/keepAlive");
    // Moves no time, but lets a call that is due at once go out and be answered.
    advance(0);
    EXPECT_EQ(calls(), 1) << "one at once";
    EXPECT_EQ(server->control("keepAlive")["lastQuery"]["playerId"], player->getId());
    expectCallsAfter(KeepAlive::MOBILE_DELAY - 1, 1);
    expectCallsAfter(1, 2);

    // A paid result brings the next call forward once, to the shorter default Wi-Fi delay,
    // although the phone is on mobile data.
    SlotSignals::gameResult.dispatch("noble_hues", 0, 100);
    expectCallsAfter(KeepAlive::DEFAULT_WIFI_DELAY, 3);
    // A second wait of the same length brings nothing, so the shorter delay did not stay. The step
    // after it fills up the rest of the mobile period, counted from the last call.
    expectCallsAfter(KeepAlive::DEFAULT_WIFI_DELAY, 3);
    // Then the mobile period again.
    expectCallsAfter(KeepAlive::MOBILE_DELAY - KeepAlive::DEFAULT_WIFI_DELAY, 4);
}

TEST_F(KeepAliveTest, OnWifiTheServerSetsThePeriodAndSwitchesPollingOff) {
    loginAndPublish();
    network->setWifi(true);
    // The settings travel in the reply to a keep-alive, so they take effect with the first call
    // and not here.
    server->control("stateBlock", {{"block", {{"keepAliveEnabled", true}, {"keepAliveWifiDelay", 5000}}}});
    KeepAlive& keepAlive = KeepAlive::getInstance();
    advance(0);
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(keepAlive.period(), 5000) << "the reply's state block set the Wi-Fi period";
    expectCallsAfter(4999, 1);
    expectCallsAfter(1, 2);
    expectCallsAfter(5000, 3);

    // The network decides which period applies: off Wi-Fi the server's 5000 ms no longer counts,
    // and the same wait brings no call.
    network->setWifi(false);
    EXPECT_EQ(keepAlive.period(), KeepAlive::MOBILE_DELAY);
    expectCallsAfter(5000, 3);
    network->setWifi(true);

    // A block without keepAliveEnabled switches polling off; a forced keep-alive still goes out.
    server->control("stateBlock", {{"block", {{"tournamentsEnabled", false}, {"levelUpBonus", 0}}}});
    // The fourth call still goes out, because only its reply brings the block that switches
    // polling off.
    expectCallsAfter(5000, 4);
    EXPECT_FALSE(keepAlive.enabled());
    // Four full periods pass without a call.
    expectCallsAfter(20000, 4);
    // The second argument forces the call: false does nothing while polling is off, and true sends
    // one.
    SlotSignals::keepAlive.dispatch(nullptr, false);
    expectCallsAfter(0, 4);
    SlotSignals::keepAlive.dispatch(nullptr, true);
    expectCallsAfter(0, 5);
    SlotSignals::enableKeepAlive.dispatch();
    EXPECT_TRUE(keepAlive.enabled());
    // Being switched on again is enough for one more call; the server still returns the same
    // block, so its reply ends polling once more.
    expectCallsAfter(5000, 6);
    EXPECT_FALSE(keepAlive.enabled()) << "that reply switched it off again";
}

TEST_F(KeepAliveTest, NothingIsSentBeforeThePlayerIsPublishedOrWhileOneIsWaiting) {
    KeepAlive& keepAlive = KeepAlive::getInstance();
    // Even a forced call is dropped while no player is published.
    SlotSignals::keepAlive.dispatch(nullptr, true);
    expectCallsAfter(KeepAlive::MOBILE_DELAY, 0);

    loginAndPublish();
    // Keeps the first reply away for 300 ms, so that the second request certainly meets a call
    // still open.
    server->delay("/keepAlive", 300, 1);
    SlotSignals::keepAlive.dispatch(nullptr, true);
    EXPECT_TRUE(keepAlive.waiting());
    SlotSignals::keepAlive.dispatch(nullptr, true);
    // Waiting here leaves the manual clock where it is, so no timed call can mix with the forced
    // ones being counted.
    waitFor([&] { return !keepAlive.waiting(); });
    EXPECT_EQ(calls(), 1);

    server->fail("/keepAlive", 500, 1);
    SlotSignals::keepAlive.dispatch(nullptr, true);
    waitFor([&] { return !keepAlive.waiting(); });
    EXPECT_TRUE(alerts->open().empty()) << "a failed keep-alive shows no alert";
    SlotSignals::keepAlive.dispatch(nullptr, true);
    waitFor([&] { return !keepAlive.waiting(); });
    // Of the four requests since the login, one was dropped while another was open and one failed;
    // the server's count holds the other two.
    EXPECT_EQ(calls(), 2) << "the failure cleared the mark";

    SlotSignals::inactive.dispatch();
    // Two full periods without a call show that polling rests while the app is inactive; after
    // resume it takes one period to send the next.
    expectCallsAfter(KeepAlive::MOBILE_DELAY * 2, 2);
    SlotSignals::resume.dispatch();
    expectCallsAfter(KeepAlive::MOBILE_DELAY, 3);
}

}  // namespace
}  // namespace velloran::test
