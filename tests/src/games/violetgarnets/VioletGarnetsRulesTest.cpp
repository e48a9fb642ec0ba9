// VioletGarnets' spin rules without a stage: the pay of every kind of centre line, the stop draw
// over every draw value, the near-miss gate and pick, the win bands, and the long-run return by
// enumeration and by a seeded simulation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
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

struct LineCase {
    const char* name;
    std::array<int32_t, 3> line;
    double factor;
    std::vector<int32_t> positions;
    const char* band;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class VioletGarnetsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(VioletGarnetsLines, PayTheFirstRuleThatPaysInTheirBand) {
    const LineCase& c = GetParam();
    pf::core::Random random(1);
    R rules(random);
    const LineResult result = rules.evaluateLine(c.line);
    EXPECT_DOUBLE_EQ(result.winFactor, c.factor);
    EXPECT_EQ(result.winningPositions, c.positions);
    EXPECT_EQ(rules.winBand(result.winFactor).name, c.band);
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
    for (std::size_t reel = 0; reel < 3; ++reel) {
        const auto& weights = tables().reelWeights[reel];
        ASSERT_EQ(weights.size(), 36u);
        // Every draw value from 0 to 699 once, through the title's own draw.
        std::vector<double> draws;
        for (int r = 0; r < R::DRAW_RANGE; ++r) {
            draws.push_back(uniformFor(r, R::DRAW_RANGE));
        }
        ScriptedRandom scripted(draws);
        R rules(scripted);
        std::vector<int32_t> byStop(36, 0);
        std::map<int32_t, int32_t> bySymbol;
        for (int r = 0; r < R::DRAW_RANGE; ++r) {
            const int32_t stop = rules.getWeightedStop(reel);
            ++byStop[static_cast<std::size_t>(stop)];
            ++bySymbol[tables().reelLayouts[reel][static_cast<std::size_t>(stop)] + 1];
        }
        EXPECT_EQ(byStop, StopDraw::landingWeights(weights)) << "reel " << reel + 1;
        for (int32_t index = 1; index <= 9; ++index) {
            EXPECT_EQ(bySymbol[index], expected[index - 1][reel])
                << "reel " << reel + 1 << " symbol " << index;
        }
    }
    // Reel 1's two weights of 5 are its two gems, at positions 16 and 0.
    const auto landing = StopDraw::landingWeights(tables().reelWeights[0]);
    EXPECT_EQ(landing[16], 5);
    EXPECT_EQ(landing[0], 5);
    EXPECT_EQ(tables().reelLayouts[0][16] + 1, GEM);
    EXPECT_EQ(tables().reelLayouts[0][0] + 1, GEM);
}

TEST(VioletGarnetsRulesTest, TheStopDrawLandsTheFirstDrawOnStop1AndTheLastOnStop0) {
    struct Case {
        int32_t r;
        int32_t stop;
    } cases[] = {{0, 1}, {19, 1}, {20, 2}, {49, 2}, {50, 3}, {694, 35}, {695, 0}, {699, 0}};
    for (const Case& c : cases) {
        ScriptedRandom scripted({uniformFor(c.r, R::DRAW_RANGE)});
        R rules(scripted);
        EXPECT_EQ(rules.getWeightedStop(0), c.stop) << "r = " << c.r;
        EXPECT_EQ(StopDraw::weightedStop(tables().reelWeights[0], c.r), c.stop) << "r = " << c.r;
    }
}

// A spin scripted draw by draw: the three stops, the gate, then the near miss's draws.
std::vector<double> spinDraws(const std::array<int32_t, 3>& stops, int32_t gate,
                              std::vector<double> more = {}) {
    std::vector<double> draws;
    for (std::size_t r = 0; r < 3; ++r) {
        draws.push_back(uniformFor(firstDrawOf(tables().reelWeights[r], stops[r]), R::DRAW_RANGE));
    }
    draws.push_back(uniformFor(gate, 10));
    draws.insert(draws.end(), more.begin(), more.end());
    return draws;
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
        ScriptedRandom scripted(spinDraws(c.stops, c.gate, {0.5, 0.5, 0.5, 0.5, 0.0}));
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
    ScriptedRandom scripted(spinDraws(winning, 0));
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
    const std::array<int32_t, 3> bars = {BAR3, BAR2, BAR1};
    const std::array<int32_t, 3> sevens = {VIOLET7, BLACK7, BLUE7};
    const std::array<int64_t, 8> firstDraw = {0, 300001, 500001, 600001, 700001, 800001, 850001, 925001};
    int shown = 0;
    for (int32_t combination = 0; combination < 8; ++combination) {
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                for (int sa = 0; sa < 3; ++sa) {
                    for (int sb = 0; sb < 3; ++sb) {
                        ScriptedRandom scripted({uniformFor(a, 3), uniformFor(b, 3), uniformFor(sa, 3),
                                                 uniformFor(sb, 3),
                                                 uniformFor(firstDraw[combination], 1000001)});
                        R rules(scripted);
                        const auto [stops, picked] = rules.weighStops({1, 0, 0});
                        ASSERT_EQ(picked, combination);
                        const std::array<int32_t, 3> line = rules.getLine(stops);
                        const auto pick = [&](NearMissPick p) {
                            switch (p) {
                                case NearMissPick::BarA:
                                    return bars[a];
                                case NearMissPick::BarB:
                                    return bars[b];
                                case NearMissPick::SevenA:
                                    return sevens[sa];
                                case NearMissPick::SevenB:
                                    return sevens[sb];
                                case NearMissPick::Wild:
                                    return int32_t{GEM};
                                case NearMissPick::Blank:
                                    return int32_t{BLANK};
                            }
                            return int32_t{0};
                        };
                        const auto& wanted =
                            tables().nearMissCombinations[static_cast<std::size_t>(combination)];
                        for (std::size_t reel = 0; reel < 3; ++reel) {
                            EXPECT_EQ(line[reel], pick(wanted.reels[reel]))
                                << combination << " reel " << reel;
                            // The first position of the strip that holds the symbol.
                            const auto& strip = tables().reelLayouts[reel];
                            EXPECT_EQ(stops[reel],
                                      std::find(strip.begin(), strip.end(), line[reel] - 1) - strip.begin());
                        }
                        EXPECT_DOUBLE_EQ(rules.evaluateLine(line).winFactor, 0) << combination;
                        ++shown;
                    }
                }
            }
        }
    }
    EXPECT_EQ(shown, 8 * 81);
}

TEST(VioletGarnetsRulesTest, TheLongRunReturnIsItsEnumeratedValueAndASimulationAgrees) {
    // The return to player that the tables give, printed below.
    constexpr double kExpectedReturn = 0.939562;
    pf::core::Random random(20261228);
    R rules(random);
    const LongRunReturn exact = enumerateReturn(
        tables().reelWeights,
        [&](const std::array<int32_t, 3>& stops) { return rules.evaluateStops(stops).winFactor; });
    EXPECT_DOUBLE_EQ(exact.total, 700.0 * 700 * 700);
    std::printf("violet_garnets: long-run return %.6f (standard deviation %.4f per spin)\n", exact.mean,
                exact.sigma);
    EXPECT_NEAR(exact.mean, kExpectedReturn, 5e-7);

    // A million seeded spins through the whole spin, near-miss gate included (a near miss never pays).
    constexpr int kSpins = 1'000'000;
    const Simulated simulated = simulate(kSpins, [&] { return rules.evaluateOutcome(); });
    std::printf("violet_garnets: simulated return %.6f over %d spins in %.2f s\n", simulated.mean, kSpins,
                simulated.seconds);
    EXPECT_NEAR(simulated.mean, exact.mean, 4 * exact.sigma / std::sqrt(static_cast<double>(kSpins)));
}

}  // namespace
}  // namespace velloran::test
