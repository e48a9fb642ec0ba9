// NobleHues' spin rules without a stage: the pay of every kind of centre line (lines its strips
// cannot show included, on the evaluator alone), the stop draw over every draw value, the win
// bands, a spin's draws, and the long-run return by enumeration and by a seeded simulation.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "games/noblehues/NobleHuesRules.h"
#include "platform/core/Random.h"
#include "tests/src/games/handbuilt/HandBuiltTestSupport.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {
namespace {

using R = NobleHuesRules;

// Symbol indices (strip value + 1), named by their masks.
enum Index : int32_t {
    RED7 = 1,
    WHITE7 = 2,
    BLUE7 = 3,
    REDBAR = 4,
    WHITEBAR = 5,
    BLUEBAR = 6,
    BLANK = 7,
    D = 8,
    T = 9
};

struct LineCase {
    const char* name;
    std::array<int32_t, 3> line;
    double factor;
    int32_t doubles;
    int32_t triples;
    const char* band;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class NobleHuesLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(NobleHuesLines, PayTheFirstRuleThatPaysInTheirBand) {
    const LineCase& c = GetParam();
    const NobleHuesLineResult result = R::evaluateLine(c.line);
    EXPECT_DOUBLE_EQ(result.winFactor, c.factor);
    if (c.factor > 0) {
        EXPECT_EQ(result.doubles, c.doubles);
        EXPECT_EQ(result.triples, c.triples);
    }
    EXPECT_EQ(R::winBand(result.winFactor).name, c.band);
}

// Reel 1 holds no tripling wild and reel 2 no doubling one, so lines with a triple first or a
// double in the middle are told by the evaluator only.
INSTANTIATE_TEST_SUITE_P(
    CentreLine, NobleHuesLines,
    ::testing::Values(LineCase{"TwoDoublesAndATriplePayTheWildRule", {D, D, T}, 100, 2, 1, "jackpot"},
                      LineCase{"ThreeTriples", {T, T, T}, 100, 0, 3, "jackpot"},
                      LineCase{"ADoubleATripleAndADoubleAsTheStripsCanShow", {D, T, D}, 100, 2, 1, "jackpot"},
                      LineCase{
                          "ARedSevenWithADoubleAndATriplePaysTheLargestPrize", {D, T, RED7}, 120, 1, 1, "3"},
                      LineCase{"ARedSevenWithTwoTriples", {RED7, T, T}, 120, 0, 2, "3"},
                      LineCase{"TwoTriplesAndABlueBar", {T, T, BLUEBAR}, 30, 0, 2, "3"},
                      LineCase{"ARedSevenARedBarAndADoublePayAnyRed", {RED7, REDBAR, D}, 2, 1, 0, "1"},
                      LineCase{"AWhiteBarLineWithADouble", {WHITEBAR, D, WHITEBAR}, 14, 1, 0, "2"},
                      LineCase{"ThreeWhiteSevensPayFifteen", {WHITE7, WHITE7, WHITE7}, 15, 0, 0, "3"},
                      LineCase{"ThreeRedSevens", {RED7, RED7, RED7}, 20, 0, 0, "3"},
                      LineCase{"ThreeBlueSevens", {BLUE7, BLUE7, BLUE7}, 12, 0, 0, "2"},
                      LineCase{"ThreeRedBars", {REDBAR, REDBAR, REDBAR}, 10, 0, 0, "2"},
                      LineCase{"ThreeWhiteBars", {WHITEBAR, WHITEBAR, WHITEBAR}, 7, 0, 0, "2"},
                      LineCase{"ThreeBlueBars", {BLUEBAR, BLUEBAR, BLUEBAR}, 5, 0, 0, "1"},
                      LineCase{"TwoRedSevensAndADouble", {RED7, RED7, D}, 40, 1, 0, "3"},
                      LineCase{"ARedSevenAndTwoDoubles", {RED7, D, D}, 80, 2, 0, "3"},
                      LineCase{"SevensOfThreeColours", {RED7, WHITE7, BLUE7}, 10, 0, 0, "2"},
                      LineCase{"SevensOfTwoColoursAndATriple", {WHITE7, T, BLUE7}, 30, 0, 1, "3"},
                      LineCase{"BarsOfThreeColours", {REDBAR, WHITEBAR, BLUEBAR}, 2, 0, 0, "1"},
                      LineCase{"AWhiteSevenAndAWhiteBar", {WHITE7, WHITEBAR, WHITE7}, 1, 0, 0, "1"},
                      LineCase{"ABlueSevenAndABlueBar", {BLUEBAR, BLUE7, BLUEBAR}, 1, 0, 0, "1"},
                      LineCase{"ARedSevenAndAWhiteBarPayNothing", {RED7, WHITEBAR, D}, 0, 0, 0, "no win"},
                      LineCase{"ABlankBreaksTheLine", {D, BLANK, D}, 0, 0, 0, "no win"},
                      LineCase{"ThreeBlanks", {BLANK, BLANK, BLANK}, 0, 0, 0, "no win"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NobleHuesRulesTest, TheBandsSplitAtTheirBoundsAndTheJackpotIsExactlyOneHundred) {
    const std::map<double, std::string> expected = {{0, "no win"}, {1, "1"},         {5, "1"},
                                                    {6, "2"},      {14, "2"},        {15, "3"},
                                                    {99, "3"},     {100, "jackpot"}, {120, "3"}};
    for (const auto& [factor, band] : expected) {
        EXPECT_EQ(R::winBand(factor).name, band) << factor;
    }
    // No knack: the jackpot starts with its own sound.
    EXPECT_EQ(R::winBand(100).sound, "playJackpotSound");
}

TEST(NobleHuesRulesTest, EachReelLandsItsSymbolsAsOftenAsItsWeightsSay) {
    // Out of 630 per reel: symbol indices 1 to 9 on reels 1, 2 and 3. Reel 1 and reel 3 have no
    // tripling wild, reel 2 no doubling one.
    const int32_t expected[9][3] = {{30, 10, 20},    {30, 30, 40},  {60, 60, 70},
                                    {60, 90, 80},    {90, 90, 100}, {110, 100, 80},
                                    {210, 220, 210}, {40, 0, 30},   {0, 30, 0}};
    const auto& tables = R::definition();
    expectEveryDrawLandsByWeight<R>(tables.reelWeights, tables.reelLayouts, R::DRAW_RANGE, 30, expected);
}

TEST(NobleHuesRulesTest, TheStopDrawLandsTheFirstDrawOnStop1AndTheLastOnStop0) {
    const StopDrawCase cases[] = {{0, 1}, {11, 1}, {12, 2}, {612, 29}, {613, 0}, {629, 0}};
    expectFirstReelStops<R>(R::DRAW_RANGE, cases);
}

// Counts the draws a spin takes.
class CountingRandom : public pf::core::Random {
public:
    explicit CountingRandom(std::vector<double> values) : values_(std::move(values)) {}
    double uniform() override {
        ++count;
        return count <= values_.size() ? values_[count - 1] : 0.0;
    }
    std::size_t count = 0;

private:
    std::vector<double> values_;
};

TEST(NobleHuesRulesTest, ASpinDrawsItsThreeStopsOnlyAndALosingSpinKeepsThem) {
    const auto& weights = R::definition().reelWeights;
    // Blanks on the three reels: a losing line, which has no near miss to move it.
    const std::array<int32_t, 3> blanks = {0, 0, 1};
    CountingRandom counting({uniformFor(firstDrawOf(weights[0], 0), R::DRAW_RANGE),
                             uniformFor(firstDrawOf(weights[1], 0), R::DRAW_RANGE),
                             uniformFor(firstDrawOf(weights[2], 1), R::DRAW_RANGE)});
    R rules(counting);
    const HandBuiltOutcome outcome = rules.evaluateOutcome();
    EXPECT_EQ(counting.count, 3u);
    EXPECT_EQ(outcome.reelStops, blanks);
    EXPECT_DOUBLE_EQ(outcome.winFactor, 0);
    EXPECT_EQ(outcome.nearMissCombination, -1);

    // A win records no positions: (double, blue seven, red seven) is stops 1, 15, 12.
    CountingRandom winning({uniformFor(firstDrawOf(weights[0], 1), R::DRAW_RANGE),
                            uniformFor(firstDrawOf(weights[1], 15), R::DRAW_RANGE),
                            uniformFor(firstDrawOf(weights[2], 12), R::DRAW_RANGE)});
    R won(winning);
    const HandBuiltOutcome paid = won.evaluateOutcome();
    EXPECT_EQ(won.getLine(paid.reelStops), (std::array<int32_t, 3>{D, WHITE7, RED7}));
    EXPECT_DOUBLE_EQ(paid.winFactor, 20);  // any seven, doubled
    EXPECT_TRUE(paid.winningPositions.empty());
}

TEST(NobleHuesRulesTest, TheLongRunReturnIsItsEnumeratedValueAndASimulationAgrees) {
    constexpr double kExpectedReturn = 0.940539;
    expectLongRunReturn<R>(R::GAME_ID, R::definition().reelWeights, R::DRAW_RANGE, kExpectedReturn);
}

}  // namespace
}  // namespace velloran::test
