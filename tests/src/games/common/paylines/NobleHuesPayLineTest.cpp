/*
 * Checks the line rules that multiply a base factor by the wilds on the line: one rule with a
 * doubling and a tripling wild, and one with a doubling wild only. Lines are written as symbol
 * indices while the rules are built from bit masks, so the two sets of constants have to agree. A
 * table of cases runs through the first rule, and the plain tests cover the cell count, mask 0 and
 * a result object used twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/common/paylines/DoubleWildPayLine.h"
#include "games/common/paylines/NobleHuesPayLine.h"

namespace velloran {
namespace {

// Symbol indices and their masks: two kinds, a blank and the two wilds.
constexpr int32_t A = 1, B = 2, BLANK = 3, D = 4, T = 5;
// The mask of index n is bit n - 1, so D = 4 gives 8 and T = 5 gives 16. A symbol added here has
// to follow this.
constexpr int32_t MASK_A = 1, MASK_B = 2, MASK_D = 8, MASK_T = 16;

struct NobleCase {
    const char* name;
    int32_t symbol;
    std::vector<int32_t> line;
    double winFactor;
    int32_t doubles;
    int32_t triples;
};

class NobleHuesPayLineTest : public ::testing::TestWithParam<NobleCase> {};

// A win pays the factor times 2 per double and 3 per triple: {D, T, A} gives 10 * 2 * 3 = 60.
// Three wilds pay the bare 10, yet the counts still report them.
TEST_P(NobleHuesPayLineTest, MultipliesByEachWildUnlessAllThreeAreWild) {
    const NobleCase& c = GetParam();
    NobleHuesPayLine rule(c.symbol, 3, MASK_D, MASK_T, 10);
    const NobleHuesLineResult result = rule.evaluateLine(c.line);
    EXPECT_DOUBLE_EQ(result.winFactor, c.winFactor);
    EXPECT_EQ(result.doubles, c.doubles);
    EXPECT_EQ(result.triples, c.triples);
    EXPECT_DOUBLE_EQ(rule.winFactor(), 10);
    EXPECT_EQ(rule.numSymbols(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, NobleHuesPayLineTest,
    ::testing::Values(NobleCase{"three_matches", MASK_A, {A, A, A}, 10, 0, 0},
                      NobleCase{"one_double", MASK_A, {A, D, A}, 20, 1, 0},
                      NobleCase{"two_doubles", MASK_A, {D, A, D}, 40, 2, 0},
                      NobleCase{"one_triple", MASK_A, {A, A, T}, 30, 0, 1},
                      NobleCase{"two_triples", MASK_A, {T, T, A}, 60, 0, 2},
                      NobleCase{"a_double_and_a_triple", MASK_A, {D, T, A}, 60, 1, 1},
                      NobleCase{"three_wilds_keep_the_factor_for_any_rule", MASK_A, {D, T, T}, 10, 1, 2},
                      NobleCase{"no_real_match_needed", MASK_A | MASK_B, {A, B, D}, 20, 1, 0},
                      NobleCase{"a_miss_stops_at_once", MASK_A, {A, B, D}, 0, 0, 0},
                      NobleCase{"a_blank_pays_nothing", MASK_A, {BLANK, A, A}, 0, 0, 0},
                      NobleCase{"a_short_line_pays_nothing", MASK_A, {A, A}, 0, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NobleHuesPayLineMaskTest, OnlyTheFirstCountCellsAreTested) {
    NobleHuesPayLine two(MASK_A, 2, MASK_D, MASK_T, 5);
    // The blank lies outside the count of 2, so the pair still pays 5 * 2 = 10.
    EXPECT_DOUBLE_EQ(two.evaluateLine(std::vector<int32_t>{A, D, BLANK}).winFactor, 10);
    // An index past the symbol table has mask 0: it is neither a match nor a wild of mask 0.
    NobleHuesPayLine noWilds(MASK_A, 3, 0, 0, 5);
    EXPECT_DOUBLE_EQ(noWilds.evaluateLine(std::vector<int32_t>{A, 0, A}).winFactor, 0);
}

TEST(DoubleWildPayLineTest, IsTheDoubleWildAnyRule) {
    // The same record under GreyJasper's name: one wild doubles, two quadruple, the count is exact.
    DoubleWildPayLine rule(MASK_A, 3, MASK_D, 10);
    EXPECT_DOUBLE_EQ(rule.evaluateLine(std::vector<int32_t>{A, D, A}).winFactor, 20);
    EXPECT_DOUBLE_EQ(rule.evaluateLine(std::vector<int32_t>{D, D, A}).winFactor, 40);
    // Three doubling wilds pay nothing here, while NobleHuesPayLine keeps its factor for three
    // wilds.
    EXPECT_DOUBLE_EQ(rule.evaluateLine(std::vector<int32_t>{D, D, D}).winFactor, 0);
    EXPECT_EQ(rule.evaluateLine(std::vector<int32_t>{A, D, A}).winningPositions,
              (std::vector<int32_t>{0, 1, 2}));
}

TEST(DoubleWildPayLineTest, AReusedResultIsResetBeforeEachEvaluation) {
    DoubleWildPayLine rule(MASK_A, 3, MASK_D, 10);
    LineResult result;
    rule.evaluateLine(std::vector<int32_t>{A, A, A}, result);
    EXPECT_DOUBLE_EQ(result.winFactor, 10);
    // This line misses, so what the win left in the object has to go: kept positions or a kept
    // factor would show a loss as a win.
    rule.evaluateLine(std::vector<int32_t>{A, BLANK, A}, result);
    EXPECT_DOUBLE_EQ(result.winFactor, 0);
    EXPECT_FALSE(result.detailed);
    EXPECT_TRUE(result.winningPositions.empty());
}

}  // namespace
}  // namespace velloran
