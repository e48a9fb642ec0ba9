#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "network/requests/ClaimTournamentPrize.h"
#include "network/requests/FreeSpinRequest.h"
#include "platform/net/HttpClient.h"
#include "player/Balance.h"
#include "tests/integration/StateServicesFixture.h"
#include "tests/support/DevServer.h"
#include "tournaments/ScoreFormula.h"

namespace velloran::test {
namespace {

using json = nlohmann::json;

// The stand-in server's tournaments, driven through its HTTP interface and the app's own calls:
// the spin reports the shell sends, the claim, the state block of every reply.
class TournamentServerTest : public StateServicesTest {
protected:
    void SetUp() override {
        StateServicesTest::SetUp();
        // The block is copied, so a test can still read it after the dispatch has returned.
        SlotSignals::tournamentResults.add([this](const json& block) { blocks.push_back(block); });
    }

    json script(const json& change) { return server->control("tournaments", change); }
    // The query names the player whose score each track reports as playerScore; it is null, not 0,
    // where that player has not scored.
    json tracks() { return server->control("tournaments?playerId=" + player->getId())["tracks"]; }
    // The state block of a keep-alive answer, as any player's client reads it.
    json keepAliveBlock() {
        // A client of its own keeps this answer out of the app's request layer, so reading the
        // standings here adds nothing to blocks.
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Get("/keepAlive?playerId=" + player->getId());
        EXPECT_TRUE(reply && reply->status == 200);
        // An answer without a v2 member gives a null json, on which contains() is false.
        return reply ? json::parse(reply->body).value("v2", json()) : json();
    }
    // Searches the standings from the top for the player's entry. The pointer leads into the
    // record passed in, so that record must outlive it; nullptr means the player is not in the
    // standings.
    static const json* entryOf(const json& record, const std::string& playerId) {
        for (const json& entry : record["list"]) {
            if (entry["playerId"] == playerId) return &entry;
        }
        return nullptr;
    }
    // Plays a free spin without the slot machine: the win goes onto the app's balance first, so
    // the report carries the balance with the win in it, and no wager is taken off. The win is cut
    // to whole coins and the factor is sent in hundredths: 250 at factor 40 reports a win of 10000
    // and a factor of 4000. Each call takes the next game sequence.
    void freeSpin(double wager, double winFactor) {
        const double win = std::trunc(wager * winFactor);
        Balance::currentBalance()->add(win);
        FreeSpinRequest().exec(*Balance::currentBalance(),
                               {.wager = wager,
                                .winAmount = win,
                                .winFactor = std::trunc(winFactor * 100),
                                .sessionID = player->sessionID(),
                                .game = "noble_hues",
                                .gameSequence = static_cast<double>(++gameSequence),
                                .rewardId = std::nullopt});
    }
    // The count runs over the reports of the whole test, paid and free alike. It must be met
    // exactly, so a server that has already gone past it lets the wait run out and fail.
    bool reportsApplied(int count) {
        return waitFor([&] { return serverRecord()["appliedReports"].get<int>() == count; });
    }

    std::vector<json> blocks;  // tournamentResults blocks the app's request layer handed on
};

// Goes through the switch in order: off, on with the whole shape of a block checked, overridden by
// a scripted block, and off again.
TEST_F(TournamentServerTest, TheStateBlockCarriesTheThreeTracksOnlyWhileSwitchedOn) {
    loginAndPublish();
    EXPECT_FALSE(keepAliveBlock().contains("tournamentsEnabled")) << "off until scripted on";

    script({{"enabled", true}});
    const json block = keepAliveBlock();
    EXPECT_EQ(block["tournamentsEnabled"], true);
    const json& results = block["tournamentResults"];
    ASSERT_TRUE(results.contains("timestamp"));
    for (const char* track : {"low", "mid", "high"}) {
        SCOPED_TRACE(track);
        const json& record = results[track];
        EXPECT_EQ(record["track"], track);
        EXPECT_EQ(record["finished"], false);
        EXPECT_GT(record["endTime"].get<int64_t>(), results["timestamp"].get<int64_t>());
        EXPECT_EQ(record["betLimits"].size(), 2U);
        EXPECT_FALSE(record["scoreFormula"].get<std::string>().empty());
        EXPECT_FALSE(ScoreFormula::compile(record["scoreFormula"].get<std::string>()).isEmpty());
        // Seven characters are the length of a colour written like #ffffff.
        EXPECT_EQ(record["color"].get<std::string>().size(), 7U);
        ASSERT_FALSE(record["list"].empty());
        // Comparing each entry with the one before it shows the list runs from the highest score
        // down; equal scores may stand side by side.
        for (std::size_t i = 1; i < record["list"].size(); ++i) {
            EXPECT_GE(record["list"][i - 1]["score"].get<double>(), record["list"][i]["score"].get<double>());
        }
    }
    // The default tracks follow each other: no bet plays on two of them.
    EXPECT_LT(results["low"]["betLimits"][1], results["mid"]["betLimits"][0]);
    EXPECT_LT(results["mid"]["betLimits"][1], results["high"]["betLimits"][0]);

    // A block that the script sets itself wins over the tournaments.
    server->control("stateBlock", {{"block", {{"tournamentsEnabled", false}}}});
    EXPECT_EQ(keepAliveBlock()["tournamentsEnabled"], false);
    server->control("stateBlock", {{"block", {{"keepAliveEnabled", true}}}});
    script({{"enabled", false}});
    // Neither scripted block names tournamentResults, so this looks at what the server itself adds
    // once the tournaments are off.
    EXPECT_FALSE(keepAliveBlock().contains("tournamentResults"));
}

// Started with --tournaments on, the server runs them from the start and again after a reset.
TEST(TournamentServerStartTest, TournamentsSwitchedOnAtTheStartStayOnAcrossAReset) {
    // Builds its own server instead of using the fixture's, because the switch is given at
    // construction.
    DevServer server({.tournaments = true});
    httplib::Client client("127.0.0.1", server.port());
    // No player has logged in here, so the keep-alive is asked for an arbitrary id. No answer, or
    // a block without the member, counts as switched off.
    const auto enabled = [&] {
        auto reply = client.Get("/keepAlive?playerId=nobody");
        return reply && json::parse(reply->body)["v2"].value("tournamentsEnabled", false);
    };
    EXPECT_TRUE(enabled());
    // Switching off first gives the reset something to undo; without it the last check would pass
    // even if a reset left the switch alone.
    server.control("tournaments", {{"enabled", false}});
    EXPECT_FALSE(enabled());
    server.reset();
    EXPECT_TRUE(enabled());
}

TEST_F(TournamentServerTest, CompetitorsScoresGrowWithTheServersClock) {
    loginAndPublish();
    script({{"enabled", true},
            {"tracks",
             {{"low", {{"competitors", {{{"playerId", "rival_fast"}, {"pointsPerSecond", 1000}}}}}}}}});
    // The script leaves one competitor on the low track and the player never spins, so the first
    // entry is the rival's.
    const auto rivalScore = [&] {
        return keepAliveBlock()["tournamentResults"]["low"]["list"][0]["score"].get<double>();
    };
    const double first = rivalScore();
    // At 1000 points a second even 10 ms are worth 10 points, so a growing score shows long before
    // the wait runs out.
    EXPECT_TRUE(waitFor([&] { return rivalScore() > first; }, 3000));
}

// Scores the app's own reports as the shell sends them: the server's score follows what the
// app's evaluator makes of the spin (win = wager x factor) within the rounding of the report,
// which carries whole coins and the factor in hundredths.
TEST_F(TournamentServerTest, PaidSpinsScoreByTheirTracksFormulaAndFreeSpinsScoreNothing) {
    loginAndPublish();
    constexpr const char* kLow = "win/wager*betWinRatio + betIndex";
    constexpr const char* kMid = "wager*2";
    // The limits leave a gap between 500 and 1000, which the spin of 700 falls into. The two
    // tracks get different formulas and ratios, so a spin scored on the wrong one would show in
    // the totals.
    script({{"enabled", true},
            {"tracks",
             {{"low", {{"scoreFormula", kLow}, {"betWinRatio", 10}, {"betLimits", {100, 500}}}},
              {"mid", {{"scoreFormula", kMid}, {"betWinRatio", 3}, {"betLimits", {1000, 2500}}}}}}});
    struct Spin {
        double wager;
        double factor;
        bool free = false;
    };
    const Spin spins[] = {
        {.wager = 100, .factor = 2.5},               // low: 25 + betIndex 0
        {.wager = 250, .factor = 1.23},              // low: win 307.5 reported as 307 coins
        {.wager = 250, .factor = 40, .free = true},  // a free spin scores nothing
        {.wager = 1000, .factor = 0},                // mid: the wager's formula, whatever it wins
        {.wager = 700, .factor = 3},                 // no track holds 700: scores nowhere
        {.wager = 2500, .factor = 1},                // mid
    };
    // Compiled from the same text the server was given, so both sides work from one formula.
    const ScoreFormula low = ScoreFormula::compile(kLow);
    const ScoreFormula mid = ScoreFormula::compile(kMid);
    // Gives the wager's place in the bet table, counted from 0: 100 is 0, 250 is 1, 1000 is 3. A
    // wager that is not in it gives -1; here that is 700, which is added to neither total below.
    const auto betIndex = [](double wager) {
        const double table[] = {100, 250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000, 200000};
        for (int i = 0; i < 11; ++i) {
            if (table[i] == wager) return static_cast<double>(i);
        }
        return -1.0;
    };
    double appLow = 0;
    double appMid = 0;
    int applied = 0;
    for (const Spin& s : spins) {
        if (s.free) {
            freeSpin(s.wager, s.factor);
        } else {
            spin(s.wager, s.factor);
            // Uses the win before the report rounds it. For 250 at 1.23 the app gets 307.5 / 250 *
            // 10 + 1 = 13.3, and the 307 coins reported make 13.28.
            const ScoreVariables v{.betIndex = betIndex(s.wager),
                                   .wager = s.wager,
                                   .win = s.wager * s.factor,
                                   .betWinRatio = s.wager <= 500 ? 10.0 : 3.0};
            // These bounds repeat the scripted bet limits by hand and must change with them. No
            // spin here is below 100, so the low track needs no lower bound.
            if (s.wager <= 500) appLow += low.evaluate(v);
            if (s.wager >= 1000 && s.wager <= 2500) appMid += mid.evaluate(v);
        }
        // Free spins and the spin of 700 are reported and applied too, so the count rises on each
        // round even when no score does.
        ASSERT_TRUE(reportsApplied(++applied));
    }
    const json scores = tracks();
    // One coin of win moves the low score by betWinRatio / wager: 10/250 for the rounded spin.
    EXPECT_NEAR(scores["low"]["playerScore"].get<double>(), appLow, 10.0 / 250);
    EXPECT_NE(scores["low"]["playerScore"].get<double>(), appLow) << "the report rounds the win of 307.5";
    EXPECT_DOUBLE_EQ(scores["mid"]["playerScore"].get<double>(), appMid);
    // Worked by hand: 1000 * 2 + 2500 * 2. It ties the app's total to a known number, so two
    // equally wrong evaluators could not pass by agreeing.
    EXPECT_DOUBLE_EQ(appMid, 7000);
    EXPECT_TRUE(scores["high"]["playerScore"].is_null());

    // The app's replies carry the standings with the player's score in them.
    ASSERT_FALSE(blocks.empty());
    const json* mine = entryOf(blocks.back()["low"], player->getId());
    ASSERT_NE(mine, nullptr) << blocks.back().dump();
    EXPECT_DOUBLE_EQ((*mine)["score"].get<double>(), scores["low"]["playerScore"].get<double>());
    EXPECT_EQ(appBalance(), serverBalance());
}

// A report whose reply is lost comes again with the retry: applied once, and scored once.
TEST_F(TournamentServerTest, AReportSentAgainScoresOnce) {
    loginAndPublish();
    // Scoring the wager makes a repeat visible: once gives 100, twice would give 200. The spin
    // wins nothing, so a formula on the win would give 0 either way.
    script({{"enabled", true}, {"tracks", {{"low", {{"scoreFormula", "wager"}}}}}});
    server->delay("/v2/crossUpdate", 400, 1);
    spin(100, 0);
    // The attempt on its way times out while the server still holds it; the retry repeats it.
    ASSERT_TRUE(waitFor([] { return pf::net::HttpClient::instance().inFlight() == 1; }));
    // Gives the request time to reach the server before the clock moves, so that the first attempt
    // is applied and the retry is a true duplicate.
    settle(50);
    // Moves the app's clock past the request's timeout in one step, while the server's delay of
    // 400 ms goes on in real time.
    clock->advance(15000);
    // Must come before the score is read: until the repeat has arrived, a score of 100 proves
    // nothing about it.
    ASSERT_TRUE(waitFor([&] { return serverRecord()["duplicateReports"].get<int>() == 1; }));
    ASSERT_TRUE(reportsApplied(1));
    EXPECT_DOUBLE_EQ(tracks()["low"]["playerScore"].get<double>(), 100);
}

TEST_F(TournamentServerTest, AFinishedTournamentPaysEachWinnerOnceAndTheNextStartsAfterTheCoolDown) {
    loginAndPublish();
    script({{"enabled", true},
            {"tracks",
             {{"low",
               {{"scoreFormula", "win"},
                {"pricePool", 1000},
                {"priceDistribution", {5, 3, 2}},
                {"cooldownMinutes", 0.005},
                {"competitors", {{{"playerId", "rival_slow"}, {"pointsPerSecond", 0}}}}}}}}});
    // A win of 300 puts the player ahead of the rival, who gains no points.
    spin(100, 3);
    ASSERT_TRUE(reportsApplied(1));
    // Taken once the spin is applied, so the prize is the one change the later balances can show.
    const double before = serverBalance();
    const std::string id = tracks()["low"]["id"];

    script({{"finish", "low"}});
    const json finished = keepAliveBlock()["tournamentResults"]["low"];
    EXPECT_EQ(finished["id"], id);
    EXPECT_EQ(finished["finished"], true);
    // The weights 5, 3 and 2 share the pool of 1000 as 500, 300 and 200. Two players took part, so
    // the last 200 go to nobody.
    ASSERT_EQ(finished["winners"].size(), 2U) << "a prize per place taken, the weights beyond go unawarded";
    EXPECT_EQ(finished["winners"][0], json({{"playerId", player->getId()}, {"price", 500}}));
    EXPECT_EQ(finished["winners"][1], json({{"playerId", "rival_slow"}, {"price", 300}}));

    httplib::Client client("127.0.0.1", server->port());
    auto unclaimed = client.Get("/getUnClaimedTournamentPrices?playerId=" + player->getId());
    ASSERT_TRUE(unclaimed && unclaimed->status == 200);
    const json owed = json::parse(unclaimed->body);
    ASSERT_EQ(owed.size(), 1U) << owed.dump();
    EXPECT_EQ(owed[0]["tournamentId"], id);
    EXPECT_EQ(owed[0]["price"], 500);
    EXPECT_EQ(owed[0]["position"], 1);

    // Claimed twice through the app's queue, and once more after a server restart: paid once.
    std::vector<json> replies;
    // Both claims are issued before either is answered. The answers are collected in the order
    // they arrive, and the checks below rely on the first one being the payment.
    ClaimTournamentPrize().exec(id).then([&](const json& reply) { replies.push_back(reply); });
    ClaimTournamentPrize().exec(id).then([&](const json& reply) { replies.push_back(reply); });
    ASSERT_TRUE(waitFor([&] { return replies.size() == 2; }));
    // In an answer, claimed says the prize had already been paid before this request, so the claim
    // that gets the money reads false.
    EXPECT_EQ(replies[0]["claimed"], false);
    EXPECT_EQ(replies[0]["status"], "paid");
    EXPECT_EQ(replies[0]["price"], 500);
    EXPECT_EQ(replies[0]["position"], 1);
    EXPECT_EQ(replies[0]["track"], "low");
    EXPECT_EQ(ProtectedNumber(replies[0]["xfeed"].get<std::string>()).getValue(), before + 500);
    EXPECT_EQ(replies[1]["claimed"], true);
    // The restart shows that the record of the payment outlives the server's run: the same id
    // claimed afterwards is still known as paid.
    server->restart();
    ClaimTournamentPrize().exec(id).then([&](const json& reply) { replies.push_back(reply); });
    ASSERT_TRUE(waitFor([&] { return replies.size() == 3; }));
    EXPECT_EQ(replies[2]["claimed"], true);
    EXPECT_EQ(serverBalance(), before + 500);
    unclaimed = client.Get("/getUnClaimedTournamentPrices?playerId=" + player->getId());
    ASSERT_TRUE(unclaimed);
    EXPECT_EQ(json::parse(unclaimed->body), json::array());

    // The restart began the tournaments anew; on the clock, a finished one is followed by the
    // next after its cool-down of 0.3 s, with a new id and nobody's score.
    script({{"enabled", true}, {"tracks", {{"low", {{"cooldownMinutes", 0.005}}}}}});
    const std::string second = tracks()["low"]["id"];
    script({{"finish", "low"}});
    // Read straight after the finish, because once the cool-down is over this record is the next
    // tournament's.
    EXPECT_EQ(keepAliveBlock()["tournamentResults"]["low"]["finished"], true);
    ASSERT_TRUE(waitFor([&] { return keepAliveBlock()["tournamentResults"]["low"]["id"] != second; }, 5000));
    const json next = keepAliveBlock()["tournamentResults"]["low"];
    EXPECT_EQ(next["finished"], false);
    EXPECT_EQ(entryOf(next, player->getId()), nullptr);
}

// Claims that reach the server at the same moment, as from two devices of one player: each prize
// is paid by exactly one of them, the others answer that it was claimed, and no payment is lost to
// another one made beside it.
TEST_F(TournamentServerTest, ClaimsAtOnceOfOnePrizePayItOnceAndClaimsOfTwoPrizesPayBoth) {
    loginAndPublish();
    const std::string id = player->getId();
    // Puts two owed prizes on the player's account directly, with no tournament played. Different
    // amounts let a payment be told from its balance.
    server->control("tournamentPrizes", {{"playerId", id}, {"tournamentId", "t1"}, {"price", 700}});
    server->control("tournamentPrizes", {{"playerId", id}, {"tournamentId", "t2"}, {"price", 300}});
    const double before = serverBalance();

    constexpr int kClaims = 16;  // eight of each prize
    // Sized before the threads start: each one writes its own element, so no lock is needed as
    // long as the vector is not resized.
    std::vector<json> answers(kClaims);
    std::atomic<int> ready = 0;
    std::vector<std::thread> claims;
    for (int i = 0; i < kClaims; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        claims.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server->port());
            const std::string path =
                "/claimTournamentPrice?playerId=" + id + "&tournamentId=" + (i % 2 ? "t2" : "t1");
            // A starting gate: each thread counts itself in and then waits for the other fifteen,
            // so the claims leave together. Nothing that can return early may come before the
            // count, or the rest would wait for ever.
            ++ready;
            while (ready.load() < kClaims) std::this_thread::yield();
            auto reply = client.Get(path);
            // A failed request leaves a null json, which the test's own thread reports below once
            // all the threads have been joined.
            answers[i] = reply && reply->status == 200 ? json::parse(reply->body) : json();
        });
    }
    for (std::thread& claim : claims) claim.join();

    std::map<std::string, std::vector<std::string>> statuses;
    for (const json& answer : answers) {
        ASSERT_TRUE(answer.is_object()) << "every claim is answered";
        statuses[answer["tournamentId"]].push_back(answer["status"]);
        if (answer["status"] == "paid") {
            EXPECT_EQ(answer["claimed"], false);
            const double after = ProtectedNumber(answer["xfeed"].get<std::string>()).getValue();
            // The first payment leaves before + 700 or before + 300, depending on which prize it
            // was, and the second leaves before + 1000. Any other balance means one payment
            // overwrote the other.
            EXPECT_TRUE(after == before + answer["price"].get<double>() || after == before + 1000) << after;
        } else {
            EXPECT_EQ(answer["claimed"], true) << answer.dump();
        }
    }
    for (auto& [prize, seen] : statuses) {
        SCOPED_TRACE(prize);
        ASSERT_EQ(seen.size(), kClaims / 2U);
        // Of the eight claims on each prize one is paid and the other seven are told it was
        // claimed.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "paid"), 1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "claimed"), kClaims / 2 - 1);
    }
    EXPECT_EQ(serverBalance(), before + 1000);
}

// A tournament of a few seconds ends by the clock alone.
TEST_F(TournamentServerTest, AShortTournamentEndsByTheClock) {
    loginAndPublish();
    // 0.01 minutes are 600 ms. The cool-down of a whole minute keeps the finished tournament in
    // place, so the spin below cannot fall into the next one.
    script({{"enabled", true}, {"tracks", {{"low", {{"durationMinutes", 0.01}, {"cooldownMinutes", 1}}}}}});
    const json running = keepAliveBlock()["tournamentResults"]["low"];
    // Measures the time left, not the full length, since some of the 600 ms may be gone when the
    // block is made.
    EXPECT_LE(running["endTime"].get<int64_t>() - running["timestamp"].get<int64_t>(), 600);
    EXPECT_TRUE(
        waitFor([&] { return keepAliveBlock()["tournamentResults"]["low"]["finished"] == true; }, 5000));
    spin(100, 1);
    ASSERT_TRUE(reportsApplied(1));
    EXPECT_TRUE(tracks()["low"]["playerScore"].is_null()) << "a spin after the end scores nothing";
}

TEST_F(TournamentServerTest, ScriptsOutOfBoundsAreRefusedWithNothingChanged) {
    loginAndPublish();
    // The whole control record serves as the reference; it is compared once after all the cases,
    // so a change let through by any of them shows.
    const json before = server->control("tournaments");
    struct Case {
        json change;
        std::string error;
    };
    // Each error is a piece the refusal must contain, not its full text. The numeric cases sit
    // just outside a limit: 10081 minutes against 10080, 51 entries against 50, 4097 bytes against
    // 4096. json(51, 1) in round brackets is an array of 51 ones; in braces it would be the pair
    // [51, 1].
    const Case cases[] = {
        {.change = {{"enabled", "yes"}}, .error = "enabled must be true or false"},
        {.change = {{"tracks", {{"vip", json::object()}}}}, .error = "tracks.vip is not a track"},
        {.change = {{"tracks", {{"low", {{"durationMinutes", 0}}}}}}, .error = "tracks.low.durationMinutes"},
        {.change = {{"tracks", {{"low", {{"durationMinutes", 10081}}}}}},
         .error = "tracks.low.durationMinutes"},
        {.change = {{"tracks", {{"low", {{"cooldownMinutes", -1}}}}}}, .error = "tracks.low.cooldownMinutes"},
        {.change = {{"tracks", {{"mid", {{"betLimits", {500, 100}}}}}}}, .error = "tracks.mid.betLimits"},
        {.change = {{"tracks", {{"mid", {{"pricePool", -5}}}}}}, .error = "tracks.mid.pricePool"},
        {.change = {{"tracks", {{"mid", {{"pricePool", int64_t{1} << 52}}}}}},
         .error = "pricePool must be a whole"},
        {.change = {{"tracks", {{"high", {{"priceDistribution", json(51, 1)}}}}}},
         .error = "tracks.high.priceDistribution"},
        {.change = {{"tracks", {{"high", {{"scoreFormula", std::string(4097, '1')}}}}}},
         .error = "tracks.high.scoreFormula must be at most 4096 bytes"},
        {.change = {{"tracks", {{"high", {{"competitors", json(51, {{"playerId", "x"}})}}}}}},
         .error = "tracks.high.competitors"},
        {.change = {{"tracks", {{"high", {{"competitors", {{{"playerId", ""}}}}}}}}},
         .error = "tracks.high.competitors"},
        {.change = {{"tracks", {{"low", {{"colour", "#ffffff"}}}}}},
         .error = "tracks.low.colour is not a setting"},
        {.change = {{"finish", "vip"}}, .error = "finish must name tracks"},
        // The valid part of a script is not applied when another part is wrong.
        {.change = {{"enabled", true}, {"tracks", {{"low", {{"name", "Changed"}}}}}, {"finish", 3}},
         .error = "finish must name tracks"},
        {.change = {{"restart", 1}}, .error = "restart must be true or false"},
        {.change = {{"pause", true}}, .error = "pause is not a member of the script"},
    };
    httplib::Client client("127.0.0.1", server->port());
    for (const Case& c : cases) {
        // Cut short because one of the scripts carries a formula of over 4000 characters.
        SCOPED_TRACE(c.change.dump().substr(0, 200));
        // Posted by a plain client so that the status and the text of the refusal can be read.
        auto reply = client.Post("/_control/tournaments", c.change.dump(), "application/json");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400);
        EXPECT_NE(reply->body.find(c.error), std::string::npos) << reply->body;
    }
    EXPECT_EQ(server->control("tournaments"), before);
    // The edges themselves are taken: a formula of 4096 bytes, 50 competitors, a week.
    EXPECT_NO_THROW(script({{"tracks",
                             {{"high",
                               {{"scoreFormula", std::string(4096, '1')},
                                {"competitors", json(50, {{"playerId", "x"}})},
                                {"durationMinutes", 10080}}}}}}));
}

TEST_F(TournamentServerTest, PicturesArePlaceholdersOfTheAskedSize) {
    httplib::Client client("127.0.0.1", server->port());
    const auto get = [&](const std::string& path) { return client.Get(path); };
    auto picture = get("/rival_ada_low/picture?width=70&height=35");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // A reference into the first reply, so picture must stay untouched until the comparison with
    // the second one.
    const std::string& png = picture->body;
    // The height is the last field read and ends at byte 24, so this check keeps the reads below
    // within the body.
    ASSERT_GT(png.size(), 24U);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Reads the four bytes of a PNG integer, highest first. Each goes through uint8_t because char
    // may be signed, and a byte of 0x80 or more would otherwise spread its sign over the higher
    // bits.
    const auto bigEndian = [&](std::size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<uint8_t>(png[at + 3]));
    };
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian(16), 70U);
    EXPECT_EQ(bigEndian(20), 35U);
    // Asked in the same size, so a difference in the bytes cannot come from the dimensions.
    auto other = get("/rival_ben_low/picture?width=70&height=35");
    ASSERT_TRUE(other);
    EXPECT_NE(other->body, png) << "each player has a colour of their own";
    auto plain = get("/1000234/picture");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200) << "70 x 70 without a size";

    // A side may be 1 to 512: 0 and 513 lie just outside. The others are no number, a negative
    // one, and one too large for 32 bits.
    for (const char* query : {"width=0&height=70", "width=513&height=70", "width=70&height=abc",
                              "width=-1&height=70", "width=70&height=99999999999"}) {
        SCOPED_TRACE(query);
        auto refused = get(std::string("/rival_ada_low/picture?") + query);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
    }
    // Takes both ends of the range in one request, the largest width with the smallest height.
    auto edge = get("/rival_ada_low/picture?width=512&height=1");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->status, 200);
}

}  // namespace
}  // namespace velloran::test
