/*
 * Checks how the picking game is worked out and started: first the static rules for picks, next
 * count, big prize and drawn values, then a live controller driven by a server answer or by
 * signals. The rule tests pass in scripted or seeded random numbers, so bands and cuts can be
 * checked against exact values. The controller tests use a fixture that listens on the shared
 * signals and records which games would be shown and how often start-up was told to go on. In the
 * cases here, a usable count leads to a shown game, and a missing or useless one leads to start-up
 * going on.
 */
#include "pickinggame/PickingGameController.h"

#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ClientConfig.h"
#include "common/ProtectedNumber.h"
#include "common/SlotSignals.h"
#include "common/UpstartSignal.h"
#include "network/requests/PickingGameRequest.h"
#include "platform/core/Random.h"
#include "player/Player.h"
#include "tests/src/common/CoreServicesTestSupport.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {
namespace {

using PGC = PickingGameController;
using Json = pf::json::Value;

TEST(PickingGameRules, PicksNextCountAndBigPrize) {
    struct Picks {
        int32_t count;
        double baseline;
        int32_t picks;
        int32_t next;
    };
    // Count 1 stands for the baseline, 4 and 15 are taken as they are, and 16 or 40 fall back to
    // the baseline. A baseline of 20 is more than the fifteen picks a game can have and gives a
    // single pick.
    for (const Picks& c : {Picks{.count = 1, .baseline = 3, .picks = 3, .next = 4},
                           Picks{.count = 4, .baseline = 3, .picks = 4, .next = 5},
                           Picks{.count = 15, .baseline = 3, .picks = 15, .next = 3},
                           Picks{.count = 16, .baseline = 5, .picks = 5, .next = 6},
                           Picks{.count = 40, .baseline = 1, .picks = 1, .next = 2},
                           Picks{.count = 1, .baseline = 20, .picks = 1, .next = 2}}) {
        EXPECT_EQ(PGC::picksFor(c.count, c.baseline), c.picks) << c.count << " " << c.baseline;
        // The next count builds on the picks, not on the server's count: count 16 with baseline 5
        // gives 5 picks, so 6 comes next. After 15 picks it starts again at the baseline.
        EXPECT_EQ(PGC::nextCountAfter(c.picks, c.baseline), c.next) << c.count << " " << c.baseline;
    }
    EXPECT_EQ(PGC::bigDiamondValueFor(std::nullopt), 100000) << "no creation date";
    // The boundary belongs to the higher prize: created at exactly this millisecond still means
    // 100000, one millisecond later means 50000.
    EXPECT_EQ(PGC::bigDiamondValueFor(1434463200000), 100000);
    EXPECT_EQ(PGC::bigDiamondValueFor(1434463200001), 50000);
}

TEST(PickingGameRules, LoweringTheDraw) {
    struct Case {
        const char* name;
        int32_t sessions;
        std::vector<double> bags;
        // The extra 100 is taken when the draw lies below its chance: with a chance of 0.25, a
        // draw of 0.1 takes it and 0.5 does not.
        double extraDraw;  // the draw of the chance of 100 more
        std::vector<double> lowered;
    };
    // The cut comes off in steps of 100, going round the values from the first, and no value sinks
    // below 100. A cut of 2000 is twenty steps over three values: seven, seven and six, which
    // leaves 800, 800 and 900. At 165 sessions the share is half as large: 22.5 % of 4000 is
    // exactly 900, so there is no remainder to draw for, and nine steps over four values lower the
    // first once more than the others.
    for (const Case& c : {
             Case{.name = "no sessions",
            .sessions = 0,
            .bags = {1500, 1500, 1500},
            .extraDraw = 0,
            .lowered = {1500, 1500, 1500}},
             // 45 % of 4500 is 2025: a cut of 2000, and 100 more with a chance of 25 in 100.
             Case{.name = "330 sessions, no extra",
             .sessions = 330,
             .bags = {1500, 1500, 1500},
             .extraDraw = 0.5,
             .lowered = {800, 800, 900}},
             Case{.name = "330 sessions, extra",
             .sessions = 330,
             .bags = {1500, 1500, 1500},
             .extraDraw = 0.1,
             .lowered = {800, 800, 800}},
             Case{.name = "more sessions cut no more",
             .sessions = 5000,
             .bags = {1500, 1500, 1500},
             .extraDraw = 0.5,
             .lowered = {800, 800, 900}},
             Case{.name = "half the sessions",
             .sessions = 165,
             .bags = {1000, 1000, 1000, 1000},
             .extraDraw = 0.5,
             .lowered = {700, 800, 800, 800}},
             Case{.name = "two values are never lowered",
             .sessions = 330,
             .bags = {1500, 1500},
             .extraDraw = 0,
             .lowered = {1500, 1500}},
             // A cut of 200 where only 100 can go: every value ends at 100 and the walk ends.
             Case{.name = "oversized cut",
             .sessions = 330,
             .bags = {100, 100, 200},
             .extraDraw = 0.1,
             .lowered = {100, 100, 100}},
         }) {
        ScriptedRandom random({c.extraDraw});
        EXPECT_EQ(PGC::adjustBags(c.sessions, c.bags, random), c.lowered) << c.name;
    }
}

TEST(PickingGameRules, ASeededDrawFollowsThePositionsBands) {
    // The drawn values differ from seed to seed, so only the limits that hold for every draw are
    // checked: 100 to 1500, in whole hundreds.
    for (uint64_t seed : {1u, 2u, 3u, 42u, 1000u}) {
        pf::core::Random random(seed);
        const std::vector<double> bags = PGC::getBags(15, 0, random);
        ASSERT_EQ(bags.size(), 15u);
        EXPECT_GE(bags[0], 1100) << "the first pick always draws from the high band, seed " << seed;
        for (double value : bags) {
            EXPECT_GE(value, 100);
            EXPECT_LE(value, 1500);
            EXPECT_EQ(static_cast<int>(value) % 100, 0);
        }
    }
    // Position 2 never draws the mid band (its weight is 0): 0.5 draws r = 50, the high band.
    ScriptedRandom second({0.99, 0.0, 0.5, 0.0});
    // Each value uses two numbers, one for the band and one for the place within it. A place of
    // 0.0 gives the bottom of the high band, 1100.
    EXPECT_EQ(PGC::getBags(2, 0, second), (std::vector<double>{1100, 1100}));
    ScriptedRandom low({0.99, 0.0, 0.49, 0.99});
    // 0.49 stays just under the limit of 50 and falls into the low band, where 0.99 picks the top
    // value, 500.
    EXPECT_EQ(PGC::getBags(2, 0, low), (std::vector<double>{1100, 500}));
    EXPECT_EQ(PGC::getBags(40, 0, second).size(), 15u) << "never more than fifteen values";
}

class PickingGameControllerTest : public CoreServicesTest {
protected:
    void SetUp() override {
        CoreServicesTest::SetUp();
        player = std::make_shared<Player>();
        player->firstName = "Ada";
        ClientConfig::player = player;
        heard += SlotSignals::showPickingGame.add(
            [this](double picks, const std::vector<double>&, const Json& bags, double bigValue) {
                shown.push_back({picks, bags, bigValue});
            });
        heard += UpstartSignals::pickingGameComplete.add([this] { ++completed; });
    }
    void TearDown() override {
        // The signals are static and the listeners capture this fixture, so they must be cut
        // before it is destroyed; a later dispatch would otherwise call into a dead object.
        heard.disconnectAll();
        // The random source is global as well. Without this, a seeded one set by a test would go
        // on serving the tests after it.
        pf::core::Random::setInstance(nullptr);
        ClientConfig::player.reset();
        CoreServicesTest::TearDown();
    }

    struct Shown {
        double picks;
        Json bags;
        double bigValue;
    };
    std::shared_ptr<Player> player;
    pf::core::ConnectionSet heard;
    std::vector<Shown> shown;
    int completed = 0;
};

TEST_F(PickingGameControllerTest, ACountOfOneIsTheBaselineAndTheNextDayHasOneMore) {
    player->pickBaseLine = 3;
    pf::core::Random::setInstance(std::make_shared<pf::core::Random>(7));
    PickingGameController controller;
    controller.request().loadComplete({{"result", "OK"}, {"xcount", ProtectedNumber(1.0).get()}});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].picks, 3);
    ASSERT_EQ(shown[0].bags.size(), 3u);
    double sum = 0;
    for (const Json& bag : shown[0].bags) sum += bag["value"].get<double>();
    // The sum is compared with what was shown instead of a fixed number, so the check does not
    // depend on what seed 7 draws.
    EXPECT_EQ(controller.total(), sum);
    // The next count moves only when the picks have been made: 1 before the signal, then 3 picks +
    // 1 = 4.
    EXPECT_EQ(player->nextNumberOfPicks, 1);
    SlotSignals::pickingsPerformed.dispatch();
    EXPECT_EQ(player->nextNumberOfPicks, 4);
}

TEST_F(PickingGameControllerTest, FifteenPicksAreWorthTheBigPrize) {
    struct Case {
        std::optional<double> createdDate;
        double prize;
    };
    for (const Case& c : {Case{std::nullopt, 100000}, Case{1600000000000, 50000}}) {
        shown.clear();
        player->createdDate = c.createdDate;
        PickingGameController controller;
        controller.startPickingGame(15);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].picks, 15);
        EXPECT_EQ(shown[0].bigValue, c.prize);
        // The total is the prize itself and not the sum of the bags, which could reach at most 15
        // * 1500 = 22500.
        EXPECT_EQ(controller.total(), c.prize);
    }
}

TEST_F(PickingGameControllerTest, NoGameStillLetsStartUpGoOn) {
    struct Case {
        const char* name;
        Json answer;
    };
    for (const Case& c : {Case{"no count", {{"result", "OK"}}},
                          Case{"zero", {{"result", "OK"}, {"xcount", ProtectedNumber(0.0).get()}}},
                          Case{"negative", {{"result", "OK"}, {"xcount", ProtectedNumber(-3.0).get()}}},
                          Case{"not an object", Json("SESSION")}}) {
        // The signal remembers that it was dispatched, and it outlives each case, so the flag is
        // cleared along with the counter.
        UpstartSignals::pickingGameComplete.setIsDispatched(false);
        completed = 0;
        PickingGameController controller;
        controller.request().loadComplete(c.answer);
        EXPECT_TRUE(shown.empty()) << c.name;
        EXPECT_EQ(completed, 1) << c.name;
    }
    UpstartSignals::pickingGameComplete.setIsDispatched(false);
    completed = 0;
    PickingGameController controller;
    controller.request().failed.dispatch();
    EXPECT_EQ(completed, 1) << "a failed request";
}

TEST_F(PickingGameControllerTest, ThePickIsOfferedOnlyWhenItIsOpen) {
    PickingGameController controller;
    // One minute ahead on the server's clock: the local time is shifted by serverTimeDiff before
    // the 60000 ms are added.
    player->timeToNextFreeSpin = static_cast<double>(clock->wallMs()) - ClientConfig::serverTimeDiff + 60000;
    SlotSignals::checkPickingGame.dispatch();
    EXPECT_EQ(completed, 1) << "not due: start-up goes on at once";
    EXPECT_FALSE(player->dailyBonusAvailable);
    // The flag alone opens the pick, although the time set above is still a minute away. It is
    // cleared on asking, so one flag leads to one request.
    player->dailyBonusAvailable = true;
    SlotSignals::checkPickingGame.dispatch();
    EXPECT_FALSE(player->dailyBonusAvailable) << "asked for: the server's count is on its way";
}

}  // namespace
}  // namespace velloran::test
