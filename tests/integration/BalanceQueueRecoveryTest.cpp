// Every balance-changing call that is issued ends in its completion or its error path, so the
// queue never waits for ever: not when the session number cannot be read, and not when a listener
// of the answer's state block throws.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/SlotSignals.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "network/requests/UpdateLevelRequest.h"
#include "platform/core/CallbackGuard.h"
#include "player/Balance.h"
#include "tests/integration/StateServicesFixture.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// The text form of a masked number whose magnitude is past what a double holds exactly.
constexpr const char* UNREADABLE_SESSION = "AAAAAAAAgAAAAAAA";

class BalanceQueueRecoveryTest : public StateServicesTest {
protected:
    void SetUp() override {
        StateServicesTest::SetUp();
        pf::core::setUncaughtHandler(
            [this](const pf::core::UncaughtError& error) { uncaught.push_back(error.message); });
    }
    void TearDown() override {
        pf::core::setUncaughtHandler(nullptr);
        StateServicesTest::TearDown();
    }

    std::vector<std::string> uncaught;
};

TEST_F(BalanceQueueRecoveryTest, AnUnreadableSessionNumberEndsTheCallInItsErrorPath) {
    loginAndPublish();
    const std::optional<std::string> good = player->sessionID();
    ASSERT_TRUE(ProtectedNumber::looksLikeTextForm(UNREADABLE_SESSION));
    EXPECT_THROW(ProtectedNumber(UNREADABLE_SESSION).getValue(), std::range_error);

    // Given as the argument, it is read before the queue is touched: the caller hears the range
    // error and nothing is issued.
    std::shared_ptr<ProtectedNumber>& balance = Balance::currentBalance();
    EXPECT_THROW(reports->exec(*balance, {.wager = 100,
                                          .winAmount = 0,
                                          .winFactor = 0,
                                          .sessionID = std::string(UNREADABLE_SESSION),
                                          .stops = nullptr,
                                          .game = "noble_hues",
                                          .gameSequence = 1}),
                 std::range_error);
    EXPECT_TRUE(UpdateBalanceRequest::ready());
    EXPECT_TRUE(UpdateBalanceRequest::queue().empty());

    // Held by the published player, it is read as each attempt is made: a non-fatal call ends in
    // its error path and the queue is unlocked.
    player->setSessionID(std::string(UNREADABLE_SESSION));
    bool levelAnswered = false;
    EXPECT_NO_THROW(UpdateLevelRequest().exec(1, 0).then([&](const json&) { levelAnswered = true; }));
    EXPECT_TRUE(UpdateBalanceRequest::ready()) << log->all();
    EXPECT_TRUE(log->has("WARN", "3014")) << log->all();

    // A fatal one does the same and puts up the error alert, whose OK sends it again.
    EXPECT_NO_THROW(reports->exec(*balance, {.wager = 100,
                                             .winAmount = 0,
                                             .winFactor = 0,
                                             .sessionID = good,
                                             .stops = nullptr,
                                             .game = "noble_hues",
                                             .gameSequence = 1}));
    EXPECT_TRUE(UpdateBalanceRequest::ready());
    EXPECT_TRUE(log->has("ERROR", "FATAL error: 3004")) << log->all();
    ASSERT_EQ(alerts->open().size(), 1u);
    settle(100);
    EXPECT_TRUE(sessionCalls("updateLevel").empty()) << "nothing unreadable went out";
    EXPECT_TRUE(sessionCalls("v2/crossUpdate").empty());

    player->setSessionID(good);
    alerts->press(0, "OK");
    ASSERT_TRUE(waitFor([&] { return crossUpdates == 1 && UpdateBalanceRequest::ready(); })) << log->all();
    EXPECT_FALSE(levelAnswered) << "a failed call's continuation never runs";
    EXPECT_EQ(log->all().find(UNREADABLE_SESSION), std::string::npos) << "session texts stay out of the log";
}

TEST_F(BalanceQueueRecoveryTest, AThrowingStateBlockListenerLeavesTheCallToComplete) {
    server->control("stateBlock",
                    {{"block", {{"keepAliveEnabled", true}, {"jackpotsV2", {{"noble_hues", "3"}}}}}});
    loginAndPublish();
    pf::core::ScopedConnection broken =
        SlotSignals::enableKeepAlive.add([] { throw std::runtime_error("keep-alive listener broke"); });
    int jackpotBlocks = 0;
    pf::core::ScopedConnection jackpots = SlotSignals::jackpotData.add([&](const json&) { ++jackpotBlocks; });

    server->delay("/v2/crossUpdate", 200, 1);
    spin(100, 0);
    spin(100, 2);
    ASSERT_EQ(UpdateBalanceRequest::queue().size(), 1u);
    ASSERT_TRUE(waitFor([&] { return crossUpdates == 2 && UpdateBalanceRequest::ready(); })) << log->all();
    EXPECT_TRUE(UpdateBalanceRequest::queue().empty()) << "the queue moved on";
    EXPECT_EQ(jackpotBlocks, 2) << "the rest of each block was applied";
    ASSERT_EQ(uncaught.size(), 2u);
    EXPECT_NE(uncaught[0].find("keep-alive listener broke"), std::string::npos);
    EXPECT_EQ(serverBalance(), appBalance());
}

}  // namespace
}  // namespace velloran::test
