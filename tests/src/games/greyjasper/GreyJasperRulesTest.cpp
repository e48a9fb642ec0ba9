// GreyJasper's spin rules without a stage: the pay of every kind of centre line, the stop draw
// over every draw value, the near-miss gate and pick, the win bands, and the long-run return by
// enumeration and by a seeded simulation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "games/greyjasper/GreyJasperRules.h"
#include "games/handbuilt/StopDraw.h"
#include "platform/core/Random.h"
#include "tests/src/games/handbuilt/HandBuiltTestSupport.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {
namespace {

using R = GreyJasperRules;

// Symbol indices (strip value + 1).
enum Index : int32_t { WILD = 1, SEVEN = 2, BAR3 = 3, BAR2 = 4, BAR1 = 5, CHERRY = 6, BLANK = 7 };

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

class GreyJasperLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(GreyJasperLines, PayTheFirstRuleThatPaysInTheirBand) {
    const LineCase& c = GetParam();
    pf::core::Random random(1);
    R rules(random);
    const LineResult result = rules.evaluateLine(c.line);
    EXPECT_DOUBLE_EQ(result.winFactor, c.factor);
    EXPECT_EQ(result.winningPositions, c.positions);
    EXPECT_EQ(rules.winBand(result.winFactor).name, c.band);
}

INSTANTIATE_TEST_SUITE_P(
    CentreLine, GreyJasperLines,
    ::testing::Values(
        LineCase{"ThreeWildsPayTheTopPrize", {WILD, WILD, WILD}, 800, {0, 1, 2}, "jackpot"},
        LineCase{"TwoWildsAndASevenQuadrupleIt", {WILD, WILD, SEVEN}, 320, {0, 1, 2}, "4"},
        LineCase{"ThreeSevens", {SEVEN, SEVEN, SEVEN}, 80, {0, 1, 2}, "4"},
        LineCase{"AWildBetweenSevens", {SEVEN, WILD, SEVEN}, 160, {0, 1, 2}, "4"},
        LineCase{"ThreeThreeBars", {BAR3, BAR3, BAR3}, 40, {0, 1, 2}, "3"},
        LineCase{"ThreeTwoBars", {BAR2, BAR2, BAR2}, 25, {0, 1, 2}, "3"},
        LineCase{"ThreeOneBarsPayTenInBand2", {BAR1, BAR1, BAR1}, 10, {0, 1, 2}, "2"},
        LineCase{"ThreeCherries", {CHERRY, CHERRY, CHERRY}, 10, {0, 1, 2}, "2"},
        LineCase{"MixedBars", {BAR3, BAR1, BAR2}, 5, {0, 1, 2}, "1"},
        LineCase{"AWildWithTwoMixedBarsDoublesAnyBar", {WILD, BAR3, BAR2}, 10, {0, 1, 2}, "2"},
        LineCase{"TwoCherries", {CHERRY, CHERRY, BLANK}, 5, {0, 1}, "1"},
        LineCase{"AWildAndACherryDoubleTwoCherries", {WILD, CHERRY, BLANK}, 10, {0, 1}, "2"},
        LineCase{"TwoWildsAndACherryQuadrupleThreeCherries", {WILD, CHERRY, WILD}, 40, {0, 1, 2}, "3"},
        LineCase{"OneCherry", {BLANK, BLANK, CHERRY}, 2, {2}, "1"},
        LineCase{"TwoWildsAndABlankPayNothing", {WILD, WILD, BLANK}, 0, {}, "no win"},
        LineCase{"AWildAlone", {BLANK, WILD, BLANK}, 0, {}, "no win"},
        LineCase{"SevensAndABar", {SEVEN, SEVEN, BAR1}, 0, {}, "no win"},
        LineCase{"ThreeBlanks", {BLANK, BLANK, BLANK}, 0, {}, "no win"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(GreyJasperRulesTest, TheBandsSplitAtTheirBounds) {
    const std::map<double, std::string> expected = {{0, "no win"}, {2, "1"},        {9, "1"},  {10, "2"},
                                                    {24, "2"},     {25, "3"},       {79, "3"}, {80, "4"},
                                                    {799, "4"},    {800, "jackpot"}};
    pf::core::Random random(1);
    R rules(random);
    for (const auto& [factor, band] : expected) {
        EXPECT_EQ(rules.winBand(factor).name, band) << factor;
    }
    EXPECT_TRUE(rules.winBand(800).jackpot);
    EXPECT_EQ(rules.winBand(800).sound, "playKnackSound");
}

TEST(GreyJasperRulesTest, EachReelLandsItsSymbolsAsOftenAsItsWeightsSay) {
    // Out of 600 per reel: symbol indices 1 to 7 on reels 1, 2 and 3; the blanks take half.
    const int32_t expected[7][3] = {{12, 12, 12},  {72, 12, 72}, {48, 48, 48},   {60, 60, 48},
                                    {84, 144, 60}, {24, 24, 60}, {300, 300, 300}};
    for (std::size_t reel = 0; reel < 3; ++reel) {
        ASSERT_EQ(tables().reelWeights[reel].size(), 30u);
        std::vector<double> draws;
        for (int r = 0; r < R::DRAW_RANGE; ++r) {
            draws.push_back(uniformFor(r, R::DRAW_RANGE));
        }
        ScriptedRandom scripted(draws);
        R rules(scripted);
        std::vector<int32_t> byStop(30, 0);
        std::map<int32_t, int32_t> bySymbol;
        for (int r = 0; r < R::DRAW_RANGE; ++r) {
            const int32_t stop = rules.getWeightedStop(reel);
            ++byStop[static_cast<std::size_t>(stop)];
            ++bySymbol[tables().reelLayouts[reel][static_cast<std::size_t>(stop)] + 1];
        }
        EXPECT_EQ(byStop, StopDraw::landingWeights(tables().reelWeights[reel])) << "reel " << reel + 1;
        for (int32_t index = 1; index <= 7; ++index) {
            EXPECT_EQ(bySymbol[index], expected[index - 1][reel])
                << "reel " << reel + 1 << " symbol " << index;
        }
    }
}

TEST(GreyJasperRulesTest, TheStopDrawLandsTheFirstDrawOnStop1AndTheLastOnStop0) {
    struct Case {
        int32_t r;
        int32_t stop;
    } cases[] = {{0, 1}, {5, 1}, {6, 2}, {579, 29}, {580, 0}, {599, 0}};
    for (const Case& c : cases) {
        ScriptedRandom scripted({uniformFor(c.r, R::DRAW_RANGE)});
        EXPECT_EQ(R(scripted).getWeightedStop(0), c.stop) << "r = " << c.r;
    }
}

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

TEST(GreyJasperRulesTest, TheNearMissGateWeighsALosingSpinBelowThreeInTen) {
    const std::array<int32_t, 3> losing = {0, 0, 1};   // blanks
    const std::array<int32_t, 3> winning = {5, 0, 1};  // a cherry on reel 1
    struct Case {
        const char* name;
        std::array<int32_t, 3> stops;
        int32_t gate;
        bool weighed;
    } cases[] = {
        {"a losing spin with gate 2", losing, 2, true},
        {"a losing spin with gate 3", losing, 3, false},
        {"a winning spin with gate 0", winning, 0, false},
    };
    for (const Case& c : cases) {
        // Bar A and bar B, then the combination: the single seven is not drawn, so the fourth
        // draw picks (seven, seven, blank).
        ScriptedRandom scripted(spinDraws(c.stops, c.gate, {0.0, 0.99, uniformFor(650000, 1000001)}));
        R rules(scripted);
        const HandBuiltOutcome outcome = rules.evaluateOutcome();
        EXPECT_EQ(outcome.nearMissCombination >= 0, c.weighed) << c.name;
        if (c.weighed) {
            EXPECT_EQ(outcome.nearMissCombination, 3);
            EXPECT_DOUBLE_EQ(outcome.winFactor, 0);
            EXPECT_EQ(rules.getLine(outcome.reelStops), (std::array<int32_t, 3>{SEVEN, SEVEN, BLANK}));
        } else {
            EXPECT_EQ(outcome.reelStops, c.stops) << c.name;
        }
    }
}

TEST(GreyJasperRulesTest, EveryNearMissShowsItsCombinationOnTheFirstPositionsAndPaysNothing) {
    const std::array<int32_t, 3> bars = {BAR3, BAR2, BAR1};
    const std::array<int64_t, 8> firstDraw = {0, 300001, 500001, 600001, 700001, 800001, 850001, 925001};
    for (int32_t combination = 0; combination < 8; ++combination) {
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                ScriptedRandom scripted(
                    {uniformFor(a, 3), uniformFor(b, 3), uniformFor(firstDraw[combination], 1000001)});
                R rules(scripted);
                const auto [stops, picked] = rules.weighStops({0, 0, 1});
                ASSERT_EQ(picked, combination);
                const std::array<int32_t, 3> line = rules.getLine(stops);
                const auto& wanted = tables().nearMissCombinations[static_cast<std::size_t>(combination)];
                for (std::size_t reel = 0; reel < 3; ++reel) {
                    int32_t symbol = BLANK;
                    switch (wanted.reels[reel]) {
                        case NearMissPick::BarA:
                            symbol = bars[a];
                            break;
                        case NearMissPick::BarB:
                            symbol = bars[b];
                            break;
                        case NearMissPick::SevenA:
                        case NearMissPick::SevenB:
                            symbol = SEVEN;
                            break;
                        case NearMissPick::Wild:
                            symbol = WILD;
                            break;
                        case NearMissPick::Blank:
                            break;
                    }
                    EXPECT_EQ(line[reel], symbol) << combination << " reel " << reel;
                    const auto& strip = tables().reelLayouts[reel];
                    EXPECT_EQ(stops[reel], std::find(strip.begin(), strip.end(), symbol - 1) - strip.begin());
                }
                EXPECT_DOUBLE_EQ(rules.evaluateLine(line).winFactor, 0) << combination;
            }
        }
    }
}

TEST(GreyJasperRulesTest, TheLongRunReturnIsItsEnumeratedValueAndASimulationAgrees) {
    constexpr double kExpectedReturn = 0.939952;
    pf::core::Random random(20261228);
    R rules(random);
    const LongRunReturn exact = enumerateReturn(
        tables().reelWeights,
        [&](const std::array<int32_t, 3>& stops) { return rules.evaluateStops(stops).winFactor; });
    EXPECT_DOUBLE_EQ(exact.total, 600.0 * 600 * 600);
    std::printf("grey_jasper: long-run return %.6f (standard deviation %.4f per spin)\n", exact.mean,
                exact.sigma);
    EXPECT_NEAR(exact.mean, kExpectedReturn, 5e-7);

    constexpr int kSpins = 1'000'000;
    const Simulated simulated = simulate(kSpins, [&] { return rules.evaluateOutcome(); });
    std::printf("grey_jasper: simulated return %.6f over %d spins in %.2f s\n", simulated.mean, kSpins,
                simulated.seconds);
    EXPECT_NEAR(simulated.mean, exact.mean, 4 * exact.sigma / std::sqrt(static_cast<double>(kSpins)));
}

}  // namespace
}  // namespace velloran::test
