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
        server->control("clock", {{"advanceMs", ms}});
        ClientConfig::serverTimeDiff -= static_cast<double>(ms);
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

    pf::core::ConnectionSet connections;
    int collected = 0;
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

}  // namespace
}  // namespace velloran::test
