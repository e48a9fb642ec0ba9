// GreyJasper's spin rules without a stage: the pay of every kind of centre line, the stop draw
// over every draw value, the near-miss gate and pick, the win bands, and the long-run return by
// enumeration and by a seeded simulation.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/greyjasper/GreyJasperRules.h"
#include "platform/core/Random.h"
#include "tests/src/games/handbuilt/HandBuiltTestSupport.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {
namespace {

using R = GreyJasperRules;

// Symbol indices (strip value + 1).
enum Index : int32_t { WILD = 1, SEVEN = 2, BAR3 = 3, BAR2 = 4, BAR1 = 5, CHERRY = 6, BLANK = 7 };

// The tests take weights, layouts and near-miss data from the title's own definition, but the
// results they expect are written out by hand, so a change to the definition shows up as a failure
// here.
const DoubleWildTables& tables() {
    return R::definition();
}

using LineCase = DoubleWildLineCase;

class GreyJasperLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(GreyJasperLines, PayTheFirstRuleThatPaysInTheirBand) {
    pf::core::Random random(1);
    expectLinePays(R(random), GetParam());
}

// Each case gives the line, its pay, the reels that win and the band. One wild doubles a pay and
// two quadruple it: sevens pay 80, 160 with one wild and 320 with two; three cherries pay 10, and
// 40 when two of them are wilds. Wilds need a paying symbol beside them unless all three are wild,
// so two wilds and a blank pay 0.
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
    // The values stand in pairs on both sides of a bound: 9 and 10, 24 and 25, 79 and 80, 799 and
    // 800. Each bound belongs to the upper band, so 10 is already band 2.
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
    // Each column adds up to the full 600. A wild takes 12 of 600 on every reel, one in 50, so
    // three wilds on the centre line come once in 125,000 spins on average.
    expectEveryDrawLandsByWeight<R>(tables().reelWeights, tables().reelLayouts, R::DRAW_RANGE, 30, expected);
}

TEST(GreyJasperRulesTest, TheStopDrawLandsTheFirstDrawOnStop1AndTheLastOnStop0) {
    // Each stop takes a run of draws as long as its weight, beginning with stop 1. Its run is 0 to
    // 5, so 6 is the first draw of stop 2; stop 29 ends at 579, and the last 20 draws, 580 to 599,
    // fall to stop 0.
    const StopDrawCase cases[] = {{0, 1}, {5, 1}, {6, 2}, {579, 29}, {580, 0}, {599, 0}};
    expectFirstReelStops<R>(R::DRAW_RANGE, cases);
}

TEST(GreyJasperRulesTest, TheNearMissGateWeighsALosingSpinBelowThreeInTen) {
    const std::array<int32_t, 3> losing = {0, 0, 1};   // blanks
    const std::array<int32_t, 3> winning = {5, 0, 1};  // a cherry on reel 1
    // Gates 2 and 3 lie on both sides of the bound. The winning spin gets gate 0, which would open
    // for a losing one, so it is the win alone that keeps the near miss away.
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
        ScriptedRandom scripted(
            spinDraws(tables(), c.stops, c.gate, {0.0, 0.99, uniformFor(650000, 1000001)}));
        R rules(scripted);
        const HandBuiltOutcome outcome = rules.evaluateOutcome();
        // A negative combination means that no near miss was chosen.
        EXPECT_EQ(outcome.nearMissCombination >= 0, c.weighed) << c.name;
        if (c.weighed) {
            // Combinations count from 0, so the fourth one is 3.
            EXPECT_EQ(outcome.nearMissCombination, 3);
            EXPECT_DOUBLE_EQ(outcome.winFactor, 0);
            // The near miss replaces the stops that were drawn: the blanks of `losing` are gone
            // and the line shows two sevens and a blank, still with a pay of 0.
            EXPECT_EQ(rules.getLine(outcome.reelStops), (std::array<int32_t, 3>{SEVEN, SEVEN, BLANK}));
        } else {
            EXPECT_EQ(outcome.reelStops, c.stops) << c.name;
        }
    }
}

TEST(GreyJasperRulesTest, EveryNearMissShowsItsCombinationOnTheFirstPositionsAndPaysNothing) {
    // The single seven is never drawn: both sevens of a combination show it.
    const NearMissSymbols symbols = {
        .bars = {BAR3, BAR2, BAR1}, .sevens = {SEVEN}, .wild = WILD, .blank = BLANK};
    // Entry k is the lowest draw that picks combination k. The 650000 used in the gate test lies
    // between 600001 and 700001, which is why it picks combination 3 there.
    const std::array<int64_t, 8> firstDraw = {0, 300001, 500001, 600001, 700001, 800001, 850001, 925001};
    // The returned count must be 72, nine for each of the eight combinations, so a combination
    // that was passed over would not go unnoticed.
    EXPECT_EQ(expectEveryNearMissShown<R>(tables(), {0, 0, 1}, symbols, firstDraw), 8 * 9);
}

TEST(GreyJasperRulesTest, TheLongRunReturnIsItsEnumeratedValueAndASimulationAgrees) {
    // About 94 percent of the stake comes back. The figure depends on the reel weights and the
    // line pays, so a change to either one has to be matched here.
    constexpr double kExpectedReturn = 0.939952;
    expectLongRunReturn<R>(R::GAME_ID, tables().reelWeights, R::DRAW_RANGE, kExpectedReturn);
}

}  // namespace
}  // namespace velloran::test
