// What each balance-changing call puts on the wire, read back from the stand-in server's log of
// decoded session calls, and how the queue orders calls of different kinds.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/SlotSignals.h"
#include "network/requests/ClaimJackpotRequest.h"
#include "network/requests/ClaimRewardRequest.h"
#include "network/requests/CrossLink.h"
#include "network/requests/FreeSpinRequest.h"
#include "network/requests/HourlyBonusRequest.h"
#include "network/requests/PickResultRequest.h"
#include "network/requests/RatingRequest.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "network/requests/UpdateLevelRequest.h"
#include "player/Balance.h"
#include "tests/integration/StateServicesFixture.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// Turns a masked text field back into its number. The tests compare the result with == because
// whole numbers in the range used here are held exactly by a double, so one lost digit shows.
double valueOf(const json& maskedText) {
    return ProtectedNumber(maskedText.get<std::string>()).getValue();
}

// Calls are issued through the app's request classes and then judged by the content the server
// decoded. The server masks nothing away here: amounts still arrive in their masked text form and
// go through valueOf.
class BalanceRequestFieldsTest : public StateServicesTest {
protected:
    // The session number the server gave the published player.
    double sessionNumber() const { return ProtectedNumber(*player->sessionID()).getValue(); }
    // The content of the newest decoded call on that path.
    json lastContent(const std::string& path) {
        // EXPECT_FALSE reports a missing call but does not stop the function, so the empty case is
        // handled again below: a null json comes back instead of calling back() on an empty
        // vector.
        const std::vector<json> calls = sessionCalls(path);
        EXPECT_FALSE(calls.empty()) << "no " << path << " call reached the server";
        return calls.empty() ? json() : calls.back()["content"];
    }
    // Starts a balance-changing call that the server holds for a while, so that the calls issued
    // next wait in the queue.
    void lockQueueFor(int ms) {
        // The delay has to be in place before the call goes out, and its count of 1 limits it to
        // this call. Choose ms longer than the test needs to issue its next calls, or the queue
        // unlocks early and batches differ.
        server->delay("/updateLevel", ms, 1);
        UpdateLevelRequest().exec(1, 0);
        // ASSERT_ returns from this helper alone; the calling test continues after a failure here.
        ASSERT_FALSE(UpdateBalanceRequest::ready());
    }
};

// Amounts past 2^31 keep every digit on the way out and are applied by the server as they are.
TEST_F(BalanceRequestFieldsTest, AmountsFromTwoToTheThirtyOneToTwoToTheFiftyOneTravelWhole) {
    // 2^50 is 1,125,899,906,842,624. The starting balance is set before the login because the
    // player's record takes it from there, which the check on appBalance() confirms.
    const double start = std::ldexp(1, 50);
    server->control("player", {{"startingBalance", static_cast<int64_t>(start)}});
    loginAndPublish();
    ASSERT_EQ(appBalance(), start);

    // The factor is in hundredths, so 200 stands for a win of twice the wager. Fractions are
    // allowed here to show that they are cut off before sending.
    struct Report {
        double wager;
        double win;
        double factorHundredths;
    };
    // 2^31 is one past the largest signed 32-bit number. The odd wager 2^41 + 1 would lose its
    // last digit if it were rounded, and the win 2^42 + 3.75 has to leave as 2^42 + 3.
    const std::vector<Report> paid = {
        {.wager = std::ldexp(1, 31), .win = 0, .factorHundredths = 0},
        {.wager = 100, .win = 3'000'000'000, .factorHundredths = 3'000'000'000},
        {.wager = std::ldexp(1, 41) + 1, .win = std::ldexp(1, 42) + 3.75, .factorHundredths = 200.9},
    };
    // With the queue held, the three reports below pile up and can leave together as one batch.
    lockQueueFor(300);
    double expected = start;
    for (const Report& report : paid) {
        // A reference to the shared balance, so the changes below are seen by the next report. The
        // wager is taken off before exec and the win added after it: each report is handed the
        // balance between the two.
        std::shared_ptr<ProtectedNumber>& balance = Balance::currentBalance();
        balance->subtract(report.wager);
        reports->exec(*balance, {.wager = report.wager,
                                 .winAmount = report.win,
                                 .winFactor = report.factorHundredths,
                                 .sessionID = player->sessionID(),
                                 .stops = nullptr,
                                 .game = "noble_hues",
                                 .gameSequence = static_cast<double>(++gameSequence)});
        balance->add(std::trunc(report.win));
        // Follows what the server should hold. After the three reports that is 2^50 +
        // 2,199,875,771,806, the wins being cut to whole numbers just as they are on the wire.
        expected += std::trunc(report.win) - report.wager;
    }
    // A free spin that lifts the balance to the very top of the range.
    FreeSpinRequest freeSpins;
    // Whatever is missing up to 2^51, here 1,123,700,031,070,818. The 500 wager of the free spin
    // is left out of the sum since the server does not charge it.
    const double topWin = std::ldexp(1, 51) - expected;
    freeSpins.exec(*Balance::currentBalance(), {.wager = 500,
                                                .winAmount = topWin,
                                                .winFactor = 100,
                                                .sessionID = player->sessionID(),
                                                .game = "noble_hues",
                                                .gameSequence = static_cast<double>(++gameSequence),
                                                .rewardId = std::nullopt});
    // The batch of three answers with a single cross update. The free spin behind it does not
    // count there, hence the second wait for an empty, unlocked queue before the server's balance
    // is read.
    ASSERT_TRUE(waitFor([&] { return crossUpdates == 1 && UpdateBalanceRequest::ready(); })) << log->all();
    ASSERT_TRUE(
        waitFor([&] { return UpdateBalanceRequest::ready() && UpdateBalanceRequest::queue().empty(); }));

    const json batch = lastContent("v2/crossUpdate");
    ASSERT_EQ(batch["data"].size(), paid.size()) << "the reports left as one batch";
    // Fields are matched by index, so this also checks that the batch keeps the order in which the
    // reports were issued. The third factor, 200.9, arrives as 200.
    for (std::size_t i = 0; i < paid.size(); ++i) {
        const json& fields = batch["data"][i];
        EXPECT_EQ(valueOf(fields["idle"]), paid[i].wager) << i;
        EXPECT_EQ(valueOf(fields["partition"]), std::trunc(paid[i].win)) << i;
        EXPECT_EQ(valueOf(fields["xcom"]), std::trunc(paid[i].factorHundredths)) << i;
    }
    EXPECT_EQ(valueOf(lastContent("v2/freeSpin")["data"][0]["partition"]), topWin);
    EXPECT_EQ(serverBalance(), std::ldexp(1, 51)) << "the server applied every amount whole";

    // Bonus amounts: the hourly bonus and a progressive jackpot.
    server->control("player", {{"playerId", player->getId()}, {"balance", 0}, {"lastBonusMs", 0}});
    server->control("stateBlock",
                    {{"block", {{"keepAliveEnabled", true}, {"jackpotsV2", {{"noble_hues", "400000"}}}}}});
    std::vector<json> bonusReplies;
    // 2^33 + 0.9 is sent as 8,589,934,592. The continuation runs although the server refuses the
    // amount: a reply whose result is ERROR still completes the call.
    HourlyBonusRequest().exec(std::ldexp(1, 33) + 0.9, player->sessionID()).then([&](const json& reply) {
        bonusReplies.push_back(reply);
    });
    ClaimJackpotRequest().exec(3'999'999'999.5, player->sessionID(), "noble_hues");
    // The jackpot claim's answer is the second cross update of this test, the batch having been
    // the first.
    ASSERT_TRUE(waitFor([&] { return bonusReplies.size() == 1 && crossUpdates == 2; })) << log->all();
    EXPECT_EQ(valueOf(lastContent("qBundle")["bundleId"]), std::ldexp(1, 33));
    // The option field is the truncated amount plus the session number, so it has to be built from
    // the amount after the cut, not from the one with the fraction.
    EXPECT_EQ(valueOf(lastContent("qBundle")["option"]), std::ldexp(1, 33) + sessionNumber());
    EXPECT_EQ(bonusReplies[0]["result"], "ERROR")
        << "the server owes 800 at most: " << bonusReplies[0].dump();
    EXPECT_EQ(valueOf(lastContent("claimJackpot")["bundleId"]), 3'999'999'999);
    EXPECT_EQ(serverBalance(), 0) << "a claim informs the server and credits nothing";
}

TEST_F(BalanceRequestFieldsTest, AFreeSpinReportCarriesItsFieldsAndAGiftIdOnlyWhenGiven) {
    loginAndPublish();
    // The server hands out the id of a new gift worth 3 free spins; the claim and the second
    // report below both refer to it.
    const std::string gift = server->control(
        "gifts",
        {{"playerId", player->getId()}, {"type", "FREESPINS"}, {"value", 3}, {"game", "noble_hues"}})["id"];
    bool claimed = false;
    // The gift is claimed and answered before a spin is reported against it, so that the later
    // report finds spins still owed.
    ClaimRewardRequest()
        .exec(gift, ClaimRewardRequest::FREESPINS, *Balance::currentBalance())
        .then([&](const json&) { claimed = true; });
    ASSERT_TRUE(waitFor([&] { return claimed; })) << log->all();

    FreeSpinRequest freeSpins;
    std::vector<json> replies;
    // One listener collects the replies of both reports. The waits between them keep replies[0]
    // and calls[0] belonging to the report without a gift.
    freeSpins.completed.add([&](const json& reply) { replies.push_back(reply); });
    // A fixed balance, not the app's own, so the expected seq and ccap are known: 50000 and 50000
    // plus the session number.
    const ProtectedNumber balance(50000);
    freeSpins.exec(balance, {.wager = 200,
                             .winAmount = 450,
                             .winFactor = 225,
                             .sessionID = player->sessionID(),
                             .game = "noble_hues",
                             .gameSequence = 7,
                             .rewardId = std::nullopt});
    ASSERT_TRUE(waitFor([&] { return replies.size() == 1; })) << log->all();
    freeSpins.exec(balance, {.wager = 200,
                             .winAmount = 0,
                             .winFactor = 0,
                             .sessionID = player->sessionID(),
                             .game = "noble_hues",
                             .gameSequence = 8,
                             .rewardId = gift});
    ASSERT_TRUE(waitFor([&] { return replies.size() == 2; })) << log->all();

    const std::vector<json> calls = sessionCalls("v2/freeSpin");
    ASSERT_EQ(calls.size(), 2u);
    const json& plain = calls[0]["content"]["data"][0];
    // Compared as text: the report carries the masked form of the balance passed to exec, while
    // the amounts below are compared by value.
    EXPECT_EQ(plain["seq"], balance.get());
    EXPECT_EQ(valueOf(plain["idle"]), 200);
    EXPECT_EQ(valueOf(plain["partition"]), 450);
    EXPECT_EQ(valueOf(plain["xcom"]), 225);
    // The sum uses the balance as handed in, before the 450 win.
    EXPECT_EQ(valueOf(plain["ccap"]), 50000 + sessionNumber());
    EXPECT_EQ(plain["game"], "noble_hues");
    EXPECT_EQ(plain["gseq"], 7);
    EXPECT_EQ(plain["playerId"], player->getId());
    EXPECT_FALSE(plain.contains("rewardId")) << "no gift, no rewardId";
    EXPECT_EQ(calls[0]["content"]["playerId"], player->getId());

    EXPECT_EQ(calls[1]["content"]["data"][0]["rewardId"], gift);
    EXPECT_EQ(replies[0]["result"], "OK");
    EXPECT_EQ(replies[1]["result"], "OK") << "the gift still owed spins";
    EXPECT_EQ(valueOf(replies[0]["qack"]), 0) << "free spins wager nothing";
    // Both wagers of 200 stay uncharged, and the second report's seq of 50000 does not reset the
    // balance: the server adds the wins, 450 and 0.
    EXPECT_EQ(serverBalance(), 50000 + 450);
}

TEST_F(BalanceRequestFieldsTest, APickResultMasksTheWinningsWithTheSession) {
    loginAndPublish();
    // Ten picks can give 12345.
    server->control("player", {{"playerId", player->getId()}, {"nextPickMs", 0}, {"pickCount", 10}});
    const ProtectedNumber winnings(12345);
    const ProtectedNumber nextPicks(4);
    // Starts as null and doubles as the flag that the answer has come.
    json reply;
    PickResultRequest().exec(winnings, player->sessionID(), nextPicks).then([&](const json& answer) {
        reply = answer;
    });
    ASSERT_TRUE(waitFor([&] { return !reply.is_null(); })) << log->all();

    const json content = lastContent("pickResult");
    // The winnings and the next picks travel as the masked texts they already have, while ccap is
    // a new number: 12345 plus the session number.
    EXPECT_EQ(content["seq"], winnings.get());
    EXPECT_EQ(valueOf(content["ccap"]), 12345 + sessionNumber());
    EXPECT_EQ(content["ctx"], nextPicks.get());
    EXPECT_EQ(content["playerId"], player->getId());
    EXPECT_EQ(reply["result"], "OK");
    // The reply gives the new balance, 50000 + 12345 = 62345.
    EXPECT_EQ(valueOf(reply["xbal"]), 50000 + 12345);
}

TEST_F(BalanceRequestFieldsTest, AJackpotClaimGoesToTheCrossUpdateSignal) {
    server->control("stateBlock",
                    {{"block", {{"keepAliveEnabled", true}, {"jackpotsV2", {{"noble_hues", "2.5"}}}}}});
    loginAndPublish();
    // Declared before the connection, so it is still alive when the connection, whose listener
    // writes to it, is destroyed.
    json reply;
    pf::core::ScopedConnection heard =
        SlotSignals::crossUpdate.add([&](const json& answer) { reply = answer; });
    // The listener above must be connected first, as the claim's answer is awaited through the
    // signal and not through a continuation.
    ClaimJackpotRequest().exec(25000, player->sessionID(), "noble_hues");
    ASSERT_TRUE(waitFor([&] { return !reply.is_null(); })) << log->all();

    const json content = lastContent("claimJackpot");
    EXPECT_EQ(valueOf(content["bundleId"]), 25000);
    EXPECT_EQ(valueOf(content["option"]), 25000 + sessionNumber());
    EXPECT_EQ(content["game"], "noble_hues");
    EXPECT_EQ(content["playerId"], player->getId());
    EXPECT_EQ(content["jackpotVersion"], 2);
    EXPECT_EQ(reply["result"], "OK");
    // The reply's qack repeats the claimed 25000, although the balance checked below does not
    // move.
    EXPECT_EQ(valueOf(reply["qack"]), 25000);
    EXPECT_EQ(serverBalance(), 50000) << "the jackpot reaches the ledger through the spin's report";
}

// Rating and cross-link belong to the family but leave at once, even while the queue is locked.
TEST_F(BalanceRequestFieldsTest, RatingAndCrossLinkLeaveOutsideTheQueue) {
    loginAndPublish();
    // The 400 ms have to outlast both calls below; the check that the queue is still locked after
    // their answers depends on it.
    lockQueueFor(400);
    RatingRequest rating;
    int rated = 0;
    rating.completed.add([&] { ++rated; });
    rating.exec(4.7, "after_big_win");
    CrossLink link;
    json linked;
    link.completed.add([&](const json& reply) { linked = reply; });
    // The fraction is cut, so the server should see 3,000,000,000, a number that no longer fits 32
    // signed bits.
    link.exec(3'000'000'000.9, player->sessionID());
    EXPECT_TRUE(UpdateBalanceRequest::queue().empty()) << "neither waits";
    ASSERT_TRUE(waitFor([&] { return rated == 1 && !linked.is_null(); })) << log->all();
    EXPECT_FALSE(UpdateBalanceRequest::ready()) << "both answered while the held call was still on its way";

    const json stars = lastContent("rating");
    // The rating goes out as a plain number, unlike the masked amounts, and 4.7 is cut to 4 and
    // not rounded to 5.
    EXPECT_EQ(stars["rating"], 4);
    EXPECT_EQ(stars["context"], "after_big_win");
    EXPECT_EQ(stars["playerId"], player->getId());
    EXPECT_EQ(serverRecord()["rating"], 4);
    EXPECT_EQ(serverRecord()["rating_context"], "after_big_win") << "the context is stored with the rating";

    const json cross = lastContent("crossLink");
    EXPECT_EQ(valueOf(cross["partition"]), 3'000'000'000);
    EXPECT_EQ(valueOf(cross["ccap"]), 3'000'000'000 + sessionNumber());
    EXPECT_EQ(cross["playerId"], player->getId());
    // The presence of xfeed shows the reply itself reached the listener; its value is not checked.
    EXPECT_TRUE(linked.contains("xfeed")) << linked.dump();
}

// A qBundle waiting between two spin reports ends the first one's batch.
TEST_F(BalanceRequestFieldsTest, AReportAQBundleAndAReportWaitingLeaveInThatOrder) {
    loginAndPublish();
    // Clearing the time of the last bonus makes one due, so the 800 asked for below is accepted.
    server->control("player", {{"playerId", player->getId()}, {"lastBonusMs", 0}});
    lockQueueFor(300);
    spin(100, 0);
    bool bonusAnswered = false;
    // Four hours and more since the last one: the 800 owed.
    HourlyBonusRequest().exec(800, player->sessionID()).then([&](const json&) { bonusAnswered = true; });
    spin(200, 2);
    // The two reports and the bonus; the level call holding the lock has already left and is not
    // counted.
    ASSERT_EQ(UpdateBalanceRequest::queue().size(), 3u);
    ASSERT_TRUE(waitFor([&] { return crossUpdates == 2 && bonusAnswered && UpdateBalanceRequest::ready(); }))
        << log->all();

    // Taken from the server's log of calls, so it shows the order of arrival across paths. The
    // first entry is the call that locked the queue.
    std::vector<std::string> order;
    const json log = server->control("sessionCalls");
    for (const json& call : log["calls"]) {
        order.push_back(call["path"]);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"updateLevel", "v2/crossUpdate", "qBundle", "v2/crossUpdate"}));
    const std::vector<json> spins = sessionCalls("v2/crossUpdate");
    ASSERT_EQ(spins.size(), 2u);
    EXPECT_EQ(spins[0]["content"]["data"].size(), 1u) << "the qBundle ended the first batch";
    EXPECT_EQ(spins[0]["content"]["data"][0]["gseq"], 1);
    EXPECT_EQ(spins[1]["content"]["data"][0]["gseq"], 2);
    // The second spin wins twice its wager of 200, which makes 50,900 with the bonus.
    EXPECT_EQ(serverBalance(), 50000 - 100 - 200 + 400 + 800);
}

}  // namespace
}  // namespace velloran::test
