// The gift dialogs as the factory opens them for the controller's gifts, on offscreen GL: one
// dialog at a time, COLLECT, the end of a claim that succeeded, failed on the way or was refused.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/BalanceUpdateCause.h"
#include "common/ClientConfig.h"
#include "common/GameConfig.h"
#include "common/GameData.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "common/sound/SoundPlayer.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "player/Balance.h"
#include "player/Player.h"
#include "reward/CoinRewardDialog.h"
#include "reward/FreespinsRewardDialog.h"
#include "reward/Reward.h"
#include "reward/RewardController.h"
#include "reward/RewardDialogFactory.h"
#include "tests/src/ui/UiTestSupport.h"
#include "ui/AlignableLabel.h"
#include "ui/ThemedButton.h"

namespace velloran::test {
namespace {

using Json = pf::json::Value;

// A record the controller accepts and shows: status SUCCESS and a numeric value. Tests vary the id
// alone, because the queue and the claims tell gifts apart by it.
Json coinGift(const std::string& id) {
    return {{"id", id}, {"status", "SUCCESS"}, {"type", "COINS"}, {"value", 2500}, {"message", "gift " + id}};
}

class GiftDialogsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base set-up returns from that function but not from this one, so it is
        // asked for here. TearDown still runs after a skip, with the members set below still null.
        if (IsSkipped()) return;
        keepDialogs = startDialogs();
        Balance::currentBalance() = std::make_shared<ProtectedNumber>(10000);
        ClientConfig::player = std::make_shared<Player>();
        // Claims wait in the queue of balance calls: no server here.
        UpdateBalanceRequest::suspend();
        controller = RewardController::getInstance();
        factory = std::make_unique<RewardDialogFactory>(nullptr);
        connections += SlotSignals::claimReward.add(
            [this](const std::shared_ptr<Reward>& gift) { claims.push_back(gift->getId()); });
        connections += SlotSignals::stopAutoSpin.add([this] { ++autoSpinStops; });
    }
    // The listeners go first: they capture the fixture, or locals of a test body that has already
    // returned, so a signal sent while the rest is taken down must not reach them.
    void TearDown() override {
        connections.disconnectAll();
        factory.reset();
        controller.reset();
        keepDialogs.reset();
        ClientConfig::player.reset();
        UiTest::TearDown();
    }

    // Null when the factory has made no dialog yet, and also when its latest one is not a coin
    // dialog, because the cast then fails.
    std::shared_ptr<CoinRewardDialog> open() const {
        return std::dynamic_pointer_cast<CoinRewardDialog>(factory->lastDialog());
    }

    std::shared_ptr<AssetFactory> keepDialogs;
    std::shared_ptr<RewardController> controller;
    std::unique_ptr<RewardDialogFactory> factory;
    std::vector<std::string> claims;
    int autoSpinStops = 0;
    pf::core::ConnectionSet connections;
};

TEST_F(GiftDialogsTest, TheNextGiftsDialogOpensWhenOneEndsAndDoesNotHearThatEnd) {
    controller->showReward(coinGift("a"), false);
    controller->showReward(coinGift("b"), true);
    const std::shared_ptr<CoinRewardDialog> first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gift()->getId(), "a");
    EXPECT_TRUE(first->isShowing());

    // This one dispatch ends a's dialog and, before it returns, also shows b and builds its
    // dialog, so no time has to pass between the two.
    SlotSignals::closeRewardDialog.dispatch();
    const std::shared_ptr<CoinRewardDialog> second = open();
    ASSERT_NE(second, first);
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_EQ(second->gift()->getId(), "b");
    EXPECT_TRUE(second->isShowing()) << "made during the end of the first, it did not hear it";
}

TEST_F(GiftDialogsTest, AFreeSpinGiftForAGameOutsideTheCatalogueOpensNothingAndTheNextGiftFollows) {
    // The catalogue holds noble_hues alone, so the game of gift f below is not found in it.
    GameConfig::getInstance().games = {
        std::make_shared<GameData>("noble_hues", GameData::PRELOADED, "1.0", "1.0")};
    controller->showReward(coinGift("a"), false);
    controller->showReward(
        {{"id", "f"}, {"status", "SUCCESS"}, {"type", "FREESPINS"}, {"value", 5}, {"game", {"lost"}}}, true);
    controller->showReward(coinGift("c"), true);
    const std::shared_ptr<CoinRewardDialog> first = open();
    // Closing a once must lead past f to c. If f stayed the current gift with no dialog to close
    // it, the queue would stand still.
    SlotSignals::closeRewardDialog.dispatch();
    EXPECT_TRUE(first->isDestroyed());
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(open()->gift()->getId(), "c");
    EXPECT_TRUE(open()->isShowing());
    EXPECT_EQ(controller->rewardDialogShowing(), "c");
}

TEST_F(GiftDialogsTest, AFreeSpinGiftOpensItsDialogWithTheCountAlsoWhenTheIconDoesNotCome) {
    GameConfig::getInstance().games = {
        std::make_shared<GameData>("noble_hues", GameData::PRELOADED, "1.0", "1.0")};
    controller->showReward(
        {{"id", "f"}, {"status", "SUCCESS"}, {"type", "FREESPINS"}, {"value", 10}, {"game", {"noble_hues"}}},
        false);
    const auto dialog = std::dynamic_pointer_cast<FreespinsRewardDialog>(factory->lastDialog());
    ASSERT_NE(dialog, nullptr);
    // The dialog exists at once but may still be waiting for the game's icon. Time moves in steps
    // of 100 ms, for 4000 ms at most, and stops as soon as the dialog shows.
    for (int ms = 0; ms < 4000 && !dialog->isShowing(); ms += 100) advance(100);
    ASSERT_TRUE(dialog->isShowing());
    EXPECT_TRUE(dialog->isLaidOut());
    EXPECT_EQ(dialog->countLabel()->text(), "1  0  X");
    ASSERT_NE(dialog->collectButton(), nullptr);
    dialog->collectButton()->onTriggered.dispatch();
    EXPECT_EQ(claims, std::vector<std::string>{"f"});
}

TEST_F(GiftDialogsTest, CollectClaimsOnceAndAClaimThatEndsWithoutABalanceLetsThePlayerGoOn) {
    struct Case {
        const char* name;
        bool refused;
        bool collectEnabled;
        bool ended;
    };
    const Case cases[] = {
        {.name = "failed on the way: COLLECT again",
         .refused = false,
         .collectEnabled = true,
         .ended = false},
        {.name = "refused by the server: the dialog ends",
         .refused = true,
         .collectEnabled = false,
         .ended = true},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string giftId = "g" + std::to_string(++id);
        claims.clear();
        controller->showReward(coinGift(giftId), false);
        const std::shared_ptr<CoinRewardDialog> dialog = open();
        ASSERT_NE(dialog, nullptr);
        // Balance calls are suspended, so the claim stays unanswered after the press and the
        // failures below are sent by hand.
        dialog->collectButton()->onTriggered.dispatch();
        EXPECT_FALSE(dialog->collectButton()->isEnabled());
        EXPECT_EQ(claims, std::vector<std::string>{giftId});
        controller->claimFailed.dispatch("another gift", c.refused);
        EXPECT_FALSE(dialog->collectButton()->isEnabled()) << "another gift's failure is not this one's";
        controller->claimFailed.dispatch(giftId, c.refused);
        EXPECT_EQ(dialog->isDestroyed(), c.ended);
        // A refused claim has already ended the dialog, so its button is not looked at. After a
        // failure on the way the dialog is still open and is closed by hand, or the next case's
        // gift would wait behind it.
        if (!c.ended) {
            EXPECT_EQ(dialog->collectButton()->isEnabled(), c.collectEnabled);
            SlotSignals::closeRewardDialog.dispatch();
        }
        EXPECT_FALSE(controller->rewardDialogShowing());
    }
    EXPECT_EQ(autoSpinStops, 2);
}

TEST_F(GiftDialogsTest, AClaimedCoinGiftIsCountedInAndTheDialogEndsASecondLater) {
    std::vector<std::pair<double, std::string>> balances;
    connections += SlotSignals::updateBalance.add(
        [&balances](double balance, const std::string& cause) { balances.emplace_back(balance, cause); });
    int ends = 0;
    connections += UpstartSignals::showSplashComplete.add([&ends] { ++ends; });
    controller->showReward(coinGift("a"), false);
    const std::shared_ptr<CoinRewardDialog> dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The answer comes in directly, without a press on COLLECT. It carries the balance after the
    // gift, 12500: the 10000 of SetUp plus 2500.
    SlotSignals::claimRewardSuccess.dispatch(
        std::make_shared<Reward>("a", 2500, Reward::COINS, 12500, "gift a"));
    EXPECT_EQ(Balance::currentBalance()->getValue(), 12500);
    EXPECT_EQ(balances,
              (std::vector<std::pair<double, std::string>>{{12500, BalanceUpdateCause::CLAIMED_REWARD}}));
    advance(900);
    EXPECT_FALSE(dialog->isDestroyed());
    // 900 ms and 200 more make 1100, so the end is pinned between 0.9 and 1.1 seconds. No gift
    // waits behind this one, hence the single showSplashComplete.
    advance(200);
    EXPECT_TRUE(dialog->isDestroyed());
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace velloran::test
