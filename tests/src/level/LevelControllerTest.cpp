/*
 * Drives the level controller with XP signals and checks what it sends back: level-ups, next-level
 * progress, discount updates and the values it writes to the player. The fixture installs small XP
 * and bonus tables and a player, collects the outgoing signals in lists, and resets the controller
 * last, so each test starts at level 1 with no XP. The amounts sent through updateXP add up, so
 * the expected numbers depend on the order of the dispatches. The calculation itself is also
 * tested alone, as static functions over a table of cases.
 */
#include "level/LevelController.h"

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/SlotSignals.h"
#include "network/requests/UpdateBalanceRequest.h"
#include "player/Player.h"
#include "tests/src/common/CoreServicesTestSupport.h"

namespace velloran::test {
namespace {

using NextLevelBonus = std::tuple<int32_t, double, double, double, double, double>;

// Level n is reached at entry n - 1 of xpLevels, so the thresholds 0, 100, 300 and 600 stand for
// levels 1 to 4, and the bonus at the same index belongs to the same level.
class LevelControllerTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        LevelController::resetInstance();
        UpdateBalanceRequest::resetForTests();
        // A loopback address, so a level-up report made during a test does not leave the machine.
        ClientConfig::serverUrl = "http://127.0.0.1:9";
        ClientConfig::xpLevels = {0, 100, 300, 600};
        ClientConfig::bonusAmounts = {0, 1000, 2000, 3000};
        player = std::make_shared<Player>();
        ClientConfig::player = player;

        SlotSignals::levelUp.add([this](double level, double bonus) { levelUps.emplace_back(level, bonus); });
        SlotSignals::updateNextLevelBonus.add(
            [this](int32_t level, double next, double progress, double xp, double threshold, double after) {
                published.emplace_back(level, next, progress, xp, threshold, after);
            });
        SlotSignals::updateDiscount.add([this] { ++discounts; });
        // Comes after the tables, the player and the listeners are in place. The reset also makes
        // the next calculation a quiet one that sets the level without announcing it.
        controller().reset();
    }
    void TearDown() override {
        LevelController::resetInstance();
        UpdateBalanceRequest::resetForTests();
        // The player has two owners, the global configuration and the fixture; both let go here,
        // so the next test does not find the old one.
        ClientConfig::player.reset();
        player.reset();
        CoreServicesTest::TearDown();
    }

    static LevelController& controller() { return LevelController::getInstance(); }

    std::shared_ptr<Player> player;
    std::vector<std::pair<double, double>> levelUps;
    std::vector<NextLevelBonus> published;
    int discounts = 0;
};

TEST_F(LevelControllerTest, FirstCalculationSetsTheLevelQuietlyAndLaterCrossingsAnnounceOnce) {
    SlotSignals::updateXP.dispatch(150);
    EXPECT_EQ(controller().geCurrentLevel(), 2);
    EXPECT_TRUE(levelUps.empty()) << "the first calculation after reset announces nothing";
    ASSERT_EQ(published.size(), 1u);
    // 150 XP lies between 100 and 300, so the progress is (150 - 100) / (300 - 100) = 0.25. The
    // two bonuses, 2000 and 3000, are those of levels 3 and 4.
    EXPECT_EQ(published.back(), (NextLevelBonus{2, 2000, 0.25, 150, 300, 3000}));

    // The total is now 650, which crosses 300 and 600 at once: one announcement, with 2000 + 3000
    // as its bonus.
    SlotSignals::updateXP.dispatch(500);
    EXPECT_EQ(controller().geCurrentLevel(), 4);
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_EQ(levelUps[0], std::make_pair(4.0, 5000.0)) << "the bonuses of levels 3 and 4";
    EXPECT_EQ(player->level, 4);
    EXPECT_FALSE(UpdateBalanceRequest::ready()) << "the level-up is reported to the server";

    // Checked field by field, because the threshold is NaN and NaN compares unequal to itself, so
    // a comparison of whole tuples would fail.
    const NextLevelBonus& last = published.back();
    EXPECT_EQ(std::get<0>(last), 4);
    EXPECT_EQ(std::get<2>(last), 1.0) << "past the last threshold the bar is full";
    EXPECT_EQ(std::get<3>(last), 650);
    EXPECT_TRUE(std::isnan(std::get<4>(last))) << "there is no next threshold";

    SlotSignals::updateXP.dispatch(10);
    EXPECT_EQ(levelUps.size(), 1u) << "no new threshold, no level-up";
    EXPECT_EQ(published.size(), 3u) << "but the progress is published again";

    // Publishes again without adding XP: the total stays 650 + 10 = 660.
    SlotSignals::syncNextLevelBonus.dispatch();
    ASSERT_EQ(published.size(), 4u);
    EXPECT_EQ(std::get<0>(published[3]), 4);
    EXPECT_EQ(std::get<3>(published[3]), 660) << "the same values again";
}

TEST_F(LevelControllerTest, TheLevelNeverGoesDownUntilReset) {
    SlotSignals::updateXP.dispatch(400);
    EXPECT_EQ(controller().geCurrentLevel(), 3);
    // reset() drops both the level and the XP. The 120 XP that follow therefore reach level 2 from
    // zero, and as the first calculation after a reset they announce nothing.
    controller().reset();
    EXPECT_EQ(controller().geCurrentLevel(), 1);
    EXPECT_EQ(controller().xp(), 0);
    SlotSignals::updateXP.dispatch(120);
    EXPECT_EQ(controller().geCurrentLevel(), 2);
    EXPECT_TRUE(levelUps.empty());
}

TEST(LevelCalculation, SumsTheBonusesOfTheLevelsNewlyReachedAndClampsTheProgress) {
    // Unlike the fixture's table this one does not start at 0, so XP below 100 gives level 0.
    const std::vector<double> thresholds = {100, 300, 600};
    const std::vector<double> bonuses = {500, 1000, 2000};
    struct Case {
        double xp;
        int32_t current;
        int32_t level;
        double bonus;
        double progress;
    };
    // The level depends on the XP alone, even when the current level is higher: 5000 XP from level
    // 5 still gives 3. The current level limits just the bonus: from level 1 to 3 it is 1000 +
    // 2000 = 3000. At 450 XP the progress is (450 - 300) / (600 - 300) = 0.5.
    const Case cases[] = {
        {0, 1, 0, 0, 0},         // below the first threshold: level 0, measured from nothing
        {50, 0, 0, 0, 0.5},      //
        {100, 0, 1, 500, 0},     // exactly on a threshold
        {450, 1, 2, 1000, 0.5},  // level 1 was reached before: only level 2 pays
        {450, 0, 2, 1500, 0.5},  //
        {5000, 1, 3, 3000, 1},   // past the last threshold
        {5000, 5, 3, 0, 1},      // a level above the table pays nothing more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "xp " << c.xp << " from level " << c.current);
        const LevelData data = LevelController::calculate(c.xp, c.current, thresholds, bonuses);
        EXPECT_EQ(data.getLevel(), c.level);
        EXPECT_EQ(data.getBonus(), c.bonus);
        const double progress = LevelController::progressOf(c.xp, data);
        EXPECT_DOUBLE_EQ(progress, c.progress);
    }
    const LevelData empty = LevelController::calculate(10, 1, {}, {});
    EXPECT_EQ(empty.getLevel(), 0);
    EXPECT_EQ(LevelController::progressOf(10, empty), 1) << "no table: nothing more to reach";
}

TEST_F(LevelControllerTest, CoinMultiplierFollowsTheLevelOnlyAboveOneAndOnlyWhenItChanges) {
    struct Case {
        double promotionValue;
        double multiplier;
        int discounts;
    };
    for (const Case& c : {Case{1, 1, 0}, Case{1.5, 1.5, 1}}) {
        SCOPED_TRACE(c.promotionValue);
        // The listener and the player live through both cases, so the counter and the multiplier
        // are put back by hand.
        discounts = 0;
        player->setCoinMultiplier(1);
        controller().reset();
        // 150 XP makes level 2: the promotion for level 50 is out of reach and the one for level 2
        // applies. A value of 1 changes nothing; 1.5 is set and announced once, and the further 10
        // XP leave it as it is.
        ClientConfig::coinPromotions = {{"coin", 50, 3}, {"coin", 2, c.promotionValue}};
        SlotSignals::updateXP.dispatch(150);
        SlotSignals::updateXP.dispatch(10);
        EXPECT_EQ(player->getCoinMultiplier(), c.multiplier);
        EXPECT_EQ(discounts, c.discounts) << "once, not again while it stays the same";
    }
}

TEST_F(LevelControllerTest, PickBaseLineIsTheFirstPickPromotionAtOrBelowTheLevel) {
    // The list runs from the highest level down, so the first match is also the highest one
    // reached. At level 2 that is the entry for level 1, giving 6; at 350 XP, level 3, the entry
    // for level 3 comes first and gives 9.
    ClientConfig::diamondPromotions = {{"pick", 20, 12}, {"pick", 3, 9}, {"pick", 1, 6}};
    SlotSignals::updateXP.dispatch(150);
    EXPECT_EQ(player->pickBaseLine, 6);
    SlotSignals::updateXP.dispatch(200);
    EXPECT_EQ(player->pickBaseLine, 9);
}

TEST_F(LevelControllerTest, WithoutAPublishedPlayerTheLevelIsKeptButNothingIsAnnounced) {
    // The second dispatch would be a level-up and the promotion would change the multiplier, but
    // both need a player. Progress is still published for each dispatch.
    ClientConfig::player.reset();
    ClientConfig::coinPromotions = {{"coin", 1, 2}};
    SlotSignals::updateXP.dispatch(150);
    SlotSignals::updateXP.dispatch(500);
    EXPECT_EQ(controller().geCurrentLevel(), 4);
    EXPECT_TRUE(levelUps.empty());
    EXPECT_EQ(discounts, 0);
    EXPECT_TRUE(UpdateBalanceRequest::ready()) << "nothing was reported";
    EXPECT_EQ(published.size(), 2u);
}

TEST_F(LevelControllerTest, IsASingleton) {
    // Makes sure that the shared instance exists; constructing another one beside it must throw.
    controller();
    EXPECT_THROW(LevelController(), std::logic_error);
}

}  // namespace
}  // namespace velloran::test
