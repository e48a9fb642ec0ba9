// Gifts against the stand-in server, through the real main controller: a gift fetched by its id,
// claimed with COLLECT's claim, counted into the balance shown, and the free spins of a free-spin
// gift spent from the inventory's own record; the server's ledger is the judge.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BalanceUpdateCause.h"
#include "common/BetLevelConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "main/Main.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "platform/anim/FrameClock.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "reward/Reward.h"
#include "reward/RewardController.h"
#include "tests/integration/RealMainTest.h"
#include "tests/support/TestTitle.h"

namespace velloran::test {
namespace {

using nlohmann::json;

// Starts the real Main against the server and records the gift, game-switch and balance signals in
// vectors. A test puts a gift on the server, dispatches getReward as a link would, calls the shown
// gift's claimHandler() for COLLECT, and compares the client's balance with the server's ledger.
class GiftTest : public RealMainTest {
protected:
    void SetUp() override {
        RealMainTest::SetUp();
        // Registered before Main exists, since the free-spin test later switches to this game.
        TestTitle::registerQuiet("noble_hues");
        connections += SlotSignals::showReward.add(
            [this](const std::shared_ptr<Reward>& gift) { shown.push_back(gift); });
        connections += SlotSignals::claimRewardSuccess.add(
            [this](const std::shared_ptr<Reward>& gift) { claimed.push_back(gift); });
        connections +=
            SlotSignals::switchGame.add([this](const std::string& game) { switched.push_back(game); });
        // Balance updates arrive for several causes; keeping only those of a claimed reward lets a
        // test see exactly what the gift added.
        connections += SlotSignals::updateBalance.add([this](double balance, const std::string& cause) {
            if (cause == BalanceUpdateCause::CLAIMED_REWARD) counted.push_back(balance);
        });
        main = std::make_shared<Main>();
        // The player id is read after the start-up has finished. Without an id no gift could be
        // assigned, so set-up stops there.
        ASSERT_TRUE(run([] { return UpstartSignals::done.isDispatched(); })) << log->all();
        playerId = Player::myPlayerId.value_or("");
        ASSERT_FALSE(playerId.empty());
    }
    void TearDown() override {
        // The handlers capture the fixture, and some capture locals of a test body that has
        // already returned, so they are cut before the base tear-down can dispatch anything.
        connections.disconnectAll();
        TestTitle::unregister("noble_hues");
        RealMainTest::TearDown();
    }

    // Advances the frame clock by one sixtieth of a second before each check, so that work driven
    // by frames moves on together with the network.
    bool run(const std::function<bool()>& done) {
        return pumpUntil([&] {
            pf::anim::FrameClock::main().advanceTime(1.0 / 60);
            return done();
        });
    }
    // Both conditions are needed: an empty queue says nothing about a request still under way, and
    // a ready request says nothing about updates still waiting.
    bool settled() {
        return run([] { return UpdateBalanceRequest::ready() && UpdateBalanceRequest::queue().empty(); });
    }

    // Takes the JSON by value, so the player id is added to a copy. The id comes from the server's
    // answer, and at() throws if there is none.
    std::string putGift(json gift) {
        gift["playerId"] = playerId;
        return server->control("gifts", gift).at("id").get<std::string>();
    }
    // Asks the server anew on each call, so two calls in one test may differ when a claim or spin
    // lies between them.
    double ledger() { return server->control("player?playerId=" + playerId).at("balance").get<double>(); }
    static double balanceShown() { return Balance::currentBalance()->getValue(); }
    static RewardController& controller() { return *RewardController::getInstance(); }

    std::string playerId;
    std::vector<std::shared_ptr<Reward>> shown;
    std::vector<std::shared_ptr<Reward>> claimed;
    std::vector<std::string> switched;
    std::vector<double> counted;
    pf::core::ConnectionSet connections;
};

TEST_F(GiftTest, ACoinGiftFromALinkIsClaimedOnceAndCountedIn) {
    const std::string id = putGift({{"type", "COINS"}, {"value", 2500}, {"message", "A gift for you"}});
    const double before = ledger();
    SlotSignals::getReward.dispatch(id);
    ASSERT_TRUE(run([&] { return shown.size() == 1; })) << log->all();
    EXPECT_EQ(shown[0]->getId(), id);
    EXPECT_EQ(shown[0]->getMessage(), "A gift for you");
    // A gift that has only been fetched carries -1; the one delivered after the claim carries the
    // ledger's new balance.
    EXPECT_EQ(shown[0]->getBalance(), -1);

    shown[0]->claimHandler();
    ASSERT_TRUE(run([&] { return claimed.size() == 1; })) << log->all();
    EXPECT_EQ(ledger(), before + 2500);
    EXPECT_EQ(claimed[0]->getBalance(), ledger());
    EXPECT_EQ(balanceShown(), ledger());
    EXPECT_EQ(counted, std::vector<double>{ledger()}) << "the dialog counts the claimed balance in";
    // The dialog ends a second after the claim, and the gift display with it.
    ASSERT_TRUE(run([] { return !controller().rewardDialogShowing(); })) << log->all();

    // A second claim of the same gift is refused and changes nothing.
    shown[0]->claimHandler();
    ASSERT_TRUE(settled());
    EXPECT_EQ(claimed.size(), 1u);
    EXPECT_EQ(ledger(), before + 2500);
    EXPECT_EQ(balanceShown(), ledger());
}

TEST_F(GiftTest, AClaimThatFailsOnTheWayCanBeMadeAgain) {
    const std::string id = putGift({{"type", "COINS"}, {"value", 700}});
    std::vector<std::pair<std::string, bool>> failures;
    connections += controller().claimFailed.add(
        [&failures](const std::string& failed, bool refused) { failures.emplace_back(failed, refused); });
    const double before = ledger();
    SlotSignals::getReward.dispatch(id);
    ASSERT_TRUE(run([&] { return shown.size() == 1; })) << log->all();
    // The last argument limits the failure to one request, so the second COLLECT gets through.
    server->fail("/claimReward", 500, 1);
    shown[0]->claimHandler();
    ASSERT_TRUE(run([&] { return !failures.empty(); })) << log->all();
    // The `false` marks a claim that was lost on the way and not refused by the server, which is
    // why trying again makes sense.
    EXPECT_EQ(failures, (std::vector<std::pair<std::string, bool>>{{id, false}}));
    EXPECT_EQ(ledger(), before);
    EXPECT_EQ(controller().rewardDialogShowing(), id) << "the dialog stays for another COLLECT";

    shown[0]->claimHandler();
    ASSERT_TRUE(run([&] { return claimed.size() == 1; })) << log->all();
    EXPECT_EQ(ledger(), before + 700);
    EXPECT_EQ(balanceShown(), ledger());
}

TEST_F(GiftTest, AGiftIdFromALinkTravelsEncodedInTheQuery) {
    // Each special character would damage a raw query: "&" starts another parameter, "#" cuts off
    // the rest, and "%41" would be decoded to "A".
    const std::string id = putGift({{"id", "gift a&reward=other %41/#1"}, {"type", "COINS"}, {"value", 10}});
    SlotSignals::getReward.dispatch(id);
    ASSERT_TRUE(run([&] { return shown.size() == 1; })) << log->all();
    EXPECT_EQ(shown[0]->getId(), id);
}

TEST_F(GiftTest, AClaimedOrExpiredGiftFromALinkShowsNoDialog) {
    const std::string used = putGift({{"type", "COINS"}, {"value", 10}, {"status", "CLAIMED"}});
    const std::string old = putGift({{"type", "COINS"}, {"value", 10}});
    // Posting the same id again changes the existing gift, here to expired.
    server->control("gifts", {{"id", old}, {"status", "EXPIRED"}});
    int ends = 0;
    // With no dialog there is nothing in `shown` to wait for. This signal, seen twice, tells that
    // both gifts have been dealt with.
    connections += UpstartSignals::showSplashComplete.add([&ends] { ++ends; });
    SlotSignals::getReward.dispatch(used);
    SlotSignals::getReward.dispatch(old);
    ASSERT_TRUE(run([&] { return ends >= 2; })) << log->all();
    EXPECT_TRUE(shown.empty());
}

TEST_F(GiftTest, AFreeSpinGiftSwitchesToItsGameAndItsSpinsCostNoWager) {
    const std::string id = putGift({{"type", "FREESPINS"},
                                    {"value", 3},
                                    {"game", "noble_hues"},
                                    {"betLevel", 200},
                                    {"message", "3 spins"}});
    SlotSignals::getReward.dispatch(id);
    ASSERT_TRUE(run([&] { return shown.size() == 1; })) << log->all();
    EXPECT_EQ(shown[0]->getGame(), "noble_hues");
    const double before = ledger();

    // Waits for the inventory as well as the claim, because the spins below are taken from its
    // record.
    shown[0]->claimHandler();
    ASSERT_TRUE(run([&] { return claimed.size() == 1 && controller().hasFreespins("noble_hues"); }))
        << log->all();
    EXPECT_EQ(switched, std::vector<std::string>{"noble_hues"});
    EXPECT_EQ(BetLevelConfig::getBetLevelAmount(), 200) << "the bet moves to the free spins' bet";
    EXPECT_EQ(ledger(), before) << "claiming free spins pays nothing";

    // The slot machine spends the inventory's own record, one spin at a time, as it reports them.
    const std::shared_ptr<FreespinGrant> grant = controller().getFreespins("noble_hues", 200);
    // The grant is shared with the inventory, so lowering its value here is what hasFreespins()
    // sees afterwards.
    ASSERT_NE(grant, nullptr);
    EXPECT_EQ(grant->rewardId, id);
    // Factors of the bet of 200: the spins pay 0, 300 and 400, together 700.
    const double factors[] = {0, 1.5, 2};
    int32_t count = 0;
    for (const double factor : factors) {
        ++count;
        SlotSignals::freeSpin.dispatch("noble_hues", factor, 200, count, 3, grant->rewardId);
        // Three spins take the value from 3 to 0, after which the inventory reports no free spins
        // for the game.
        grant->value = *grant->value - 1;
        SlotSignals::postSpin.dispatch();
    }
    ASSERT_TRUE(settled());
    EXPECT_EQ(ledger(), before + 300 + 400) << "each spin pays its win and takes no wager";
    EXPECT_EQ(balanceShown(), ledger());
    EXPECT_FALSE(controller().hasFreespins("noble_hues"));

    // The server owes no more: a fourth free spin of the gift is refused, and the balance stays the
    // ledger's.
    SlotSignals::freeSpin.dispatch("noble_hues", 5, 200, 4, 3, grant->rewardId);
    // At factor 5 this spin would have paid 1000 had the server accepted it.
    SlotSignals::postSpin.dispatch();
    ASSERT_TRUE(settled());
    // Waits for the balance shown to meet the ledger instead of comparing at once, as the
    // correction may follow the refusal.
    ASSERT_TRUE(run([&] { return balanceShown() == ledger(); })) << log->all();
    EXPECT_EQ(ledger(), before + 700);
}

}  // namespace
}  // namespace velloran::test
