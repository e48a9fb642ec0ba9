// VioletGarnets' spin rules without a stage: the pay of every kind of centre line, the stop draw
// over every draw value, the near-miss gate and pick, the win bands, and the long-run return by
// enumeration and by a seeded simulation.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/handbuilt/StopDraw.h"
#include "games/violetgarnets/VioletGarnetsRules.h"
#include "platform/core/Random.h"
#include "tests/src/games/handbuilt/HandBuiltTestSupport.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {
namespace {

using R = VioletGarnetsRules;

// Symbol indices (strip value + 1).
enum Index : int32_t {
    GEM = 1,
    VIOLET7 = 2,
    BLACK7 = 3,
    BLUE7 = 4,
    BAR3 = 5,
    BAR2 = 6,
    BAR1 = 7,
    CHERRY = 8,
    BLANK = 9
};

const DoubleWildTables& tables() {
    return R::definition();
}

using LineCase = DoubleWildLineCase;

class VioletGarnetsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(VioletGarnetsLines, PayTheFirstRuleThatPaysInTheirBand) {
    pf::core::Random random(1);
    expectLinePays(R(random), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    CentreLine, VioletGarnetsLines,
    ::testing::Values(
        // The lines the rules are told by.
        LineCase{"ThreeGemsPayTheTopPrize", {GEM, GEM, GEM}, 2000, {0, 1, 2}, "jackpot"},
        LineCase{"TwoGemsAndAVioletSevenQuadrupleIt", {GEM, GEM, VIOLET7}, 800, {0, 1, 2}, "4"},
        LineCase{"AGemAndACherryDoubleTwoCherries", {GEM, CHERRY, BLANK}, 10, {0, 1}, "2"},
        LineCase{"TwoGemsAndABlankPayNothing", {GEM, GEM, BLANK}, 0, {}, "no win"},
        LineCase{"OneCherryPaysTwo", {CHERRY, BLANK, BLANK}, 2, {0}, "1"},
        LineCase{"ThreeDifferentSevensPayAnySeven", {VIOLET7, BLACK7, BLUE7}, 20, {0, 1, 2}, "3"},
        LineCase{"TwoBarsAndAGemDoubleAnyBar", {BAR3, BAR2, GEM}, 10, {0, 1, 2}, "2"},
        // Each three of a kind.
        LineCase{"ThreeVioletSevens", {VIOLET7, VIOLET7, VIOLET7}, 200, {0, 1, 2}, "4"},
        LineCase{"ThreeBlackSevens", {BLACK7, BLACK7, BLACK7}, 100, {0, 1, 2}, "4"},
        LineCase{"ThreeBlueSevens", {BLUE7, BLUE7, BLUE7}, 40, {0, 1, 2}, "3"},
        LineCase{"ThreeThreeBars", {BAR3, BAR3, BAR3}, 20, {0, 1, 2}, "3"},
        LineCase{"ThreeTwoBars", {BAR2, BAR2, BAR2}, 15, {0, 1, 2}, "2"},
        LineCase{"ThreeOneBars", {BAR1, BAR1, BAR1}, 10, {0, 1, 2}, "2"},
        LineCase{"ThreeCherries", {CHERRY, CHERRY, CHERRY}, 10, {0, 1, 2}, "2"},
        LineCase{"MixedBars", {BAR1, BAR3, BAR2}, 5, {0, 1, 2}, "1"},
        LineCase{"TwoCherries", {CHERRY, BLANK, CHERRY}, 5, {0, 2}, "1"},
        // Wilds standing in: one doubles, two quadruple, the first rule the rest matches pays.
        LineCase{"AGemWithTwoBlackSevens", {BLACK7, GEM, BLACK7}, 200, {0, 1, 2}, "4"},
        LineCase{"AGemWithTwoSevensOfTwoColoursDoublesAnySeven", {GEM, VIOLET7, BLACK7}, 40, {0, 1, 2}, "3"},
        LineCase{"TwoGemsAndACherryQuadrupleThreeCherries", {GEM, GEM, CHERRY}, 40, {0, 1, 2}, "3"},
        LineCase{"AGemBetweenOneBars", {BAR1, GEM, BAR1}, 20, {0, 1, 2}, "3"},
        LineCase{"TwoGemsAndABlueSeven", {GEM, BLUE7, GEM}, 160, {0, 1, 2}, "4"},
        // A cherry beside other symbols counts exactly.
        LineCase{"ACherryAmongSevensPaysTheOneCherryRule", {VIOLET7, BAR1, CHERRY}, 2, {2}, "1"},
        // Lines that pay nothing.
        LineCase{"AGemAlone", {GEM, BLANK, BLANK}, 0, {}, "no win"},
        LineCase{"GemsAroundABlank", {GEM, BLANK, GEM}, 0, {}, "no win"},
        LineCase{"ThreeBlanks", {BLANK, BLANK, BLANK}, 0, {}, "no win"},
        LineCase{"TwoBarsAndABlank", {BAR2, BAR2, BLANK}, 0, {}, "no win"},
        LineCase{"SevensAndABar", {VIOLET7, VIOLET7, BAR3}, 0, {}, "no win"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(VioletGarnetsRulesTest, TheBandsSplitAtTheirBounds) {
    const std::map<double, std::string> expected = {{0, "no win"}, {2, "1"},   {5, "1"},         {10, "2"},
                                                    {15, "2"},     {19, "2"},  {20, "3"},        {40, "3"},
                                                    {80, "4"},     {800, "4"}, {2000, "jackpot"}};
    for (const auto& [factor, band] : expected) {
        pf::core::Random random(1);
        EXPECT_EQ(R(random).winBand(factor).name, band) << factor;
    }
    pf::core::Random random(1);
    const WinBand& jackpot = R(random).winBand(2000);
    EXPECT_TRUE(jackpot.jackpot);
    EXPECT_EQ(jackpot.sound, "playKnackSound");
    EXPECT_FALSE(R(random).winBand(1999).jackpot);
}

TEST(VioletGarnetsRulesTest, EachReelLandsItsSymbolsAsOftenAsItsWeightsSay) {
    // Out of 700 per reel: symbol indices 1 to 9 on reels 1, 2 and 3; the blanks take half.
    const int32_t expected[9][3] = {{10, 20, 10}, {30, 20, 30}, {40, 40, 40}, {48, 50, 40},   {58, 58, 50},
                                    {56, 70, 60}, {64, 68, 60}, {44, 24, 60}, {350, 350, 350}};
    // Every draw value from 0 to 699 once, through the title's own draw.
    expectEveryDrawLandsByWeight<R>(tables().reelWeights, tables().reelLayouts, R::DRAW_RANGE, 36, expected);
    // Reel 1's two weights of 5 are its two gems, at positions 16 and 0.
    const auto landing = StopDraw::landingWeights(tables().reelWeights[0]);
    EXPECT_EQ(landing[16], 5);
    EXPECT_EQ(landing[0], 5);
    EXPECT_EQ(tables().reelLayouts[0][16] + 1, GEM);
    EXPECT_EQ(tables().reelLayouts[0][0] + 1, GEM);
}

TEST(VioletGarnetsRulesTest, TheStopDrawLandsTheFirstDrawOnStop1AndTheLastOnStop0) {
    const StopDrawCase cases[] = {{0, 1}, {19, 1}, {20, 2}, {49, 2}, {50, 3}, {694, 35}, {695, 0}, {699, 0}};
    expectFirstReelStops<R>(R::DRAW_RANGE, cases);
    // The same through the shared draw on the weights alone.
    for (const StopDrawCase& c : cases) {
        EXPECT_EQ(StopDraw::weightedStop(tables().reelWeights[0], c.r), c.stop) << "r = " << c.r;
    }
}

TEST(VioletGarnetsRulesTest, TheNearMissGateWeighsALosingSpinBelowFiveInTen) {
    const std::array<int32_t, 3> losing = {1, 0, 0};   // blanks on the three reels
    const std::array<int32_t, 3> winning = {8, 0, 0};  // a cherry on reel 1
    struct Case {
        const char* name;
        std::array<int32_t, 3> stops;
        int32_t gate;
        bool weighed;
    } cases[] = {
        {"a losing spin with gate 0", losing, 0, true},    {"a losing spin with gate 4", losing, 4, true},
        {"a losing spin with gate 5", losing, 5, false},   {"a losing spin with gate 9", losing, 9, false},
        {"a winning spin with gate 0", winning, 0, false},
    };
    for (const Case& c : cases) {
        // The near miss's draws: bar A, bar B, seven A, seven B and the combination (the first).
        ScriptedRandom scripted(spinDraws(tables(), c.stops, c.gate, {0.5, 0.5, 0.5, 0.5, 0.0}));
        R rules(scripted);
        const HandBuiltOutcome outcome = rules.evaluateOutcome();
        EXPECT_EQ(outcome.nearMissCombination >= 0, c.weighed) << c.name;
        if (c.weighed) {
            EXPECT_DOUBLE_EQ(outcome.winFactor, 0) << c.name;
            EXPECT_TRUE(outcome.winningPositions.empty()) << c.name;
            // Combination 1 with the middle bar of both draws: (two bar, two bar, blank).
            EXPECT_EQ(rules.getLine(outcome.reelStops), (std::array<int32_t, 3>{BAR2, BAR2, BLANK}))
                << c.name;
        } else {
            EXPECT_EQ(outcome.reelStops, c.stops) << c.name;
        }
    }
    ScriptedRandom scripted(spinDraws(tables(), winning, 0));
    const HandBuiltOutcome won = R(scripted).evaluateOutcome();
    EXPECT_DOUBLE_EQ(won.winFactor, 2);
    EXPECT_EQ(won.winningPositions, (std::vector<int32_t>{0}));
}

TEST(VioletGarnetsRulesTest, TheCombinationDrawTakesTheFirstRunningTotalThatReachesIt) {
    const auto& combinations = tables().nearMissCombinations;
    EXPECT_EQ(DoubleWildRules::combinationsTotal(combinations), 1000000);
    struct Case {
        int64_t r;
        int32_t combination;
    } cases[] = {{0, 0},      {300000, 0}, {300001, 1}, {500000, 1}, {500001, 2},
                 {600000, 2}, {600001, 3}, {800000, 4}, {800001, 5}, {850000, 5},
                 {850001, 6}, {925000, 6}, {925001, 7}, {999999, 7}, {1000000, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(DoubleWildRules::pickCombination(combinations, c.r), c.combination) << "r = " << c.r;
        // The same through a weighed spin: the draw covers 0 to 1000000, both included.
        ScriptedRandom scripted({0.5, 0.5, 0.5, 0.5, uniformFor(c.r, 1000001)});
        EXPECT_EQ(R(scripted).weighStops({1, 0, 0}).second, c.combination) << "r = " << c.r;
    }
}

TEST(VioletGarnetsRulesTest, EveryNearMissShowsItsCombinationOnTheFirstPositionsAndPaysNothing) {
    // Every combination with every bar and seven of each draw.
    const NearMissSymbols symbols = {
        .bars = {BAR3, BAR2, BAR1}, .sevens = {VIOLET7, BLACK7, BLUE7}, .wild = GEM, .blank = BLANK};
    const std::array<int64_t, 8> firstDraw = {0, 300001, 500001, 600001, 700001, 800001, 850001, 925001};
    EXPECT_EQ(expectEveryNearMissShown<R>(tables(), {1, 0, 0}, symbols, firstDraw), 8 * 81);
}

TEST(VioletGarnetsRulesTest, TheLongRunReturnIsItsEnumeratedValueAndASimulationAgrees) {
    // The return to player that the tables give, printed by the check; a million seeded spins go
    // through the whole spin, near-miss gate included (a near miss never pays).
    constexpr double kExpectedReturn = 0.939562;
    expectLongRunReturn<R>(R::GAME_ID, tables().reelWeights, R::DRAW_RANGE, kExpectedReturn);
}

}  // namespace
}  // namespace velloran::test
