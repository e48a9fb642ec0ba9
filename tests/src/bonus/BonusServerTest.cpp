// The hourly bonus collected by the real main controller against the stand-in server, whose clock
// the test moves on: the server works the amount out itself, so only what the time owes is
// credited, once, and the balance shown stays the ledger's.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bonus/BonusController.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "main/Main.h"
#include "network/requests/HourlyBonusRequest.h"
#include "network/requests/PickResultRequest.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/anim/FrameClock.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "tests/integration/RealMainTest.h"
#include "tests/support/TestTitle.h"

namespace velloran::test {
namespace {

using nlohmann::json;

constexpr int64_t kHour = 3600000;

class BonusServerTest : public RealMainTest {
protected:
    void SetUp() override {
        RealMainTest::SetUp();
        TestTitle::registerQuiet("noble_hues");
        connections += SlotSignals::hourlyBonusCollected.add([this](const json&) { ++collected; });
        connections += SlotSignals::showPickingGame.add(
            [this](double picks, const std::vector<double>&, const json& bags, double) {
                shownPicks = picks;
                drawn = 0;
                for (const json& bag : bags) drawn += bag["value"].get<double>();
            });
        connections +=
            SlotSignals::pickResult.add([this](const json& answer) { pickAnswers.push_back(answer); });
    }
    void TearDown() override {
        connections.disconnectAll();
        RealMainTest::TearDown();
    }

    bool run(const std::function<bool()>& done) {
        return pumpUntil([&] {
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
            return done();
        });
    }

    // The controller started to `done`, its hourly bonus last collected at the server's now.
    void start() {
        main = std::make_shared<Main>();
        ASSERT_TRUE(run([] { return UpstartSignals::done.isDispatched(); })) << log->all();
        const int64_t now = server->control("clock", json::object())["nowMs"].get<int64_t>();
        server->control("player", {{"playerId", main->player->getId()}, {"lastBonusMs", now}});
        main->player->timeSinceLastBonus = static_cast<double>(now);
    }

    // The server's clock and the app's view of it (as a fresh configuration would give) move on.
    void moveClocks(int64_t ms) {
        const auto serverNow = server->control("clock", {{"advanceMs", ms}})["nowMs"].get<double>();
        ClientConfig::serverTimeDiff = static_cast<double>(clock->wallMs()) - serverNow;
        BonusController::getInstance().start(main->player);
    }

    void settle() {
        ASSERT_TRUE(
            run([] { return UpdateBalanceRequest::ready() && UpdateBalanceRequest::queue().empty(); }));
    }

    double serverBalance() {
        return server->control("player?playerId=" + main->player->getId())["balance"].get<double>();
    }
    double appBalance() const { return Balance::currentBalance()->getValue(); }

    // The player's pick of `count` picks opened an hour ago (a pick open for more than a day would
    // have lost the run of pick days).
    void openPickAnHourAgo(int count) {
        const int64_t now = server->control("clock", json::object())["nowMs"].get<int64_t>();
        server->control(
            "player",
            {{"playerId", main->player->getId()}, {"nextPickMs", now - kHour}, {"pickCount", count}});
    }

    json serverRecord() { return server->control("player?playerId=" + main->player->getId()); }

    pf::core::ConnectionSet connections;
    int collected = 0;
    double shownPicks = 0;
    double drawn = 0;
    std::vector<json> pickAnswers;
};

TEST_F(BonusServerTest, TwoHoursLaterTheBonusCreditsSixHundredOnce) {
    start();
    const double before = serverBalance();
    moveClocks(2 * kHour);
    ASSERT_EQ(BonusController::getInstance().bonusAmount(), 600);

    SlotSignals::collectHourlyBonus.dispatch();
    ASSERT_TRUE(run([this] { return collected == 1; })) << log->all();
    settle();
    EXPECT_EQ(serverBalance(), before + 600);
    EXPECT_EQ(appBalance(), serverBalance());
    EXPECT_EQ(BonusController::getInstance().bonusAmount(), 0);

    // Asking again at once finds nothing owed, on either side.
    SlotSignals::collectHourlyBonus.dispatch();
    settle();
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(serverBalance(), before + 600);
    EXPECT_EQ(appBalance(), serverBalance());
}

TEST_F(BonusServerTest, AForgedAmountIsRefusedAndAClockAMinuteOffIsNot) {
    start();
    const double before = serverBalance();
    moveClocks(2 * kHour);
    struct Case {
        const char* name;
        double amount;
        bool credited;
    };
    // Two hours and a few ms after the last one: 600 is owed, 400 was owed a minute earlier.
    for (const Case& c :
         {Case{.name = "more than owed", .amount = 800, .credited = false},
          Case{.name = "far more than owed", .amount = std::ldexp(1, 40), .credited = false},
          Case{.name = "what a clock a minute behind sees", .amount = 400, .credited = true}}) {
        json answer;
        HourlyBonusRequest().exec(c.amount, main->player->sessionID()).then([&](const json& reply) {
            answer = reply;
        });
        ASSERT_TRUE(run([&] { return !answer.is_null(); })) << log->all();
        EXPECT_EQ(answer["result"] == "OK", c.credited) << c.name << " " << answer.dump();
        EXPECT_EQ(serverBalance(), before + (c.credited ? c.amount : 0)) << c.name;
    }
}

TEST_F(BonusServerTest, TheDailyPickCreditsItsTotalOnceAndKeepsTheNextCount) {
    start();
    openPickAnHourAgo(4);
    const double before = serverBalance();
    main->player->dailyBonusAvailable = true;
    SlotSignals::checkPickingGame.dispatch();
    ASSERT_TRUE(run([this] { return shownPicks > 0; })) << log->all();
    EXPECT_EQ(shownPicks, 4);

    SlotSignals::pickingsPerformed.dispatch();
    ASSERT_TRUE(run([this] { return pickAnswers.size() == 1; })) << log->all();
    settle();
    EXPECT_EQ(pickAnswers[0]["result"], "OK") << pickAnswers[0].dump();
    EXPECT_EQ(serverBalance(), before + drawn);
    EXPECT_EQ(appBalance(), serverBalance());
    EXPECT_EQ(serverRecord()["pick_count"], 5);
    EXPECT_EQ(main->player->nextNumberOfPicks, 5);

    // The same day again: nothing more is credited, and the balance stays the ledger's.
    SlotSignals::pickingsPerformed.dispatch();
    settle();
    EXPECT_EQ(serverBalance(), before + drawn);
    EXPECT_EQ(appBalance(), serverBalance());
}

TEST_F(BonusServerTest, APickTotalTheDaysPicksCannotGiveIsRefused) {
    start();
    openPickAnHourAgo(4);
    const double before = serverBalance();
    struct Case {
        const char* name;
        double total;
        bool credited;
    };
    // Four picks give 400 to 6000; the stand-in's account has a creation date after the prize date.
    for (const Case& c : {Case{.name = "below the fewest", .total = 399, .credited = false},
                          Case{.name = "above the most", .total = 6001, .credited = false},
                          Case{.name = "the big prize", .total = 100000, .credited = false},
                          Case{.name = "within", .total = 6000, .credited = true}}) {
        json answer;
        PickResultRequest()
            .exec(ProtectedNumber(c.total), main->player->sessionID(), ProtectedNumber(5.0))
            .then([&](const json& reply) { answer = reply; });
        ASSERT_TRUE(run([&] { return !answer.is_null(); })) << log->all();
        EXPECT_EQ(answer["result"] == "OK", c.credited) << c.name << " " << answer.dump();
        EXPECT_EQ(serverBalance(), before + (c.credited ? c.total : 0)) << c.name;
    }
}

// A bonus answered while a spin's report still waits behind it: the spin's wager, already taken
// from the balance shown, stays taken, and the balance ends as the ledger's.
TEST_F(BonusServerTest, AnHourlyBonusAnsweredWhileASpinReportWaitsKeepsTheSpinsWager) {
    start();
    moveClocks(2 * kHour);
    server->control("rules", {{"path", "/qBundle"}, {"action", "delay"}, {"delayMs", 300}, {"times", 1}});
    SlotSignals::collectHourlyBonus.dispatch();
    SlotSignals::gameResult.dispatch("noble_hues", 0, 100);
    SlotSignals::postSpin.dispatch();
    ASSERT_TRUE(run([this] { return collected == 1; })) << log->all();
    settle();
    EXPECT_EQ(appBalance(), serverBalance());
}

TEST_F(BonusServerTest, APickResultAnsweredWhileASpinReportWaitsKeepsTheSpinsWager) {
    start();
    openPickAnHourAgo(4);
    main->player->dailyBonusAvailable = true;
    SlotSignals::checkPickingGame.dispatch();
    ASSERT_TRUE(run([this] { return shownPicks > 0; })) << log->all();
    server->control("rules", {{"path", "/pickResult"}, {"action", "delay"}, {"delayMs", 300}, {"times", 1}});
    SlotSignals::pickingsPerformed.dispatch();
    SlotSignals::gameResult.dispatch("noble_hues", 0, 100);
    SlotSignals::postSpin.dispatch();
    ASSERT_TRUE(run([this] { return pickAnswers.size() == 1; })) << log->all();
    settle();
    EXPECT_EQ(appBalance(), serverBalance());
}

// A pick result whose first attempts fail is sent again until the server applies it: the
// winnings are not lost, and they are credited once.
TEST_F(BonusServerTest, AFailedPickResultIsSentAgainUntilItIsApplied) {
    start();
    openPickAnHourAgo(4);
    const double before = serverBalance();
    server->control("rules", {{"path", "/pickResult"}, {"action", "fail"}, {"status", 500}, {"times", 2}});
    json answer;
    PickResultRequest()
        .exec(ProtectedNumber(2400.0), main->player->sessionID(), ProtectedNumber(5.0))
        .then([&](const json& reply) { answer = reply; });
    ASSERT_TRUE(run([&] { return !answer.is_null(); })) << log->all();
    EXPECT_EQ(answer["result"], "OK") << answer.dump();
    EXPECT_EQ(serverBalance(), before + 2400);
}

}  // namespace
}  // namespace velloran::test
