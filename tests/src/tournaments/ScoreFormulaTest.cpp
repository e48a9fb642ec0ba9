/*
 * Pins down the formula language row by row: how operators group, which names and numbers are
 * read, how values are rounded, what is refused and where the caps lie. Each table row is a
 * FormulaCase that goes through one shared test, which compiles the text, checks the error state
 * and evaluates it with the same fixed variables. Small builders produce the long texts for the
 * caps. Two separate tests cover reuse and copying of a compiled formula and the
 * default-constructed one.
 */
#include "tournaments/ScoreFormula.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace velloran::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The values every row is evaluated with.
constexpr ScoreVariables kSpin{.betIndex = 3, .wager = 1000, .win = 2500, .betWinRatio = 0.5};

// A NaN value alone does not say why: a refused text and an empty one both evaluate to NaN, and
// only the refused flag tells them apart. It defaults to false, so rows name it only when they
// expect an error.
struct FormulaCase {
    std::string text;
    double value;          // NaN where the formula is refused or empty
    bool refused = false;  // compiled into an empty formula with a "Syntax error." text
};

// GoogleTest finds this function through the namespace of FormulaCase, so it must stay in the same
// one. Without it, a failing row would be shown as raw bytes instead of its formula.
void PrintTo(const FormulaCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class FormulaTableTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaTableTest, CompilesAndEvaluates) {
    const FormulaCase& c = GetParam();
    const ScoreFormula formula = ScoreFormula::compile(c.text);
    EXPECT_EQ(formula.hasError(), c.refused) << formula.getError();
    if (c.refused) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the rest of the message is left open.
        EXPECT_EQ(formula.getError().rfind("Syntax error. ", 0), 0U) << formula.getError();
        EXPECT_TRUE(formula.isEmpty());
    }
    const double value = formula.evaluate(kSpin);
    // NaN compares unequal to everything, so no equality check could pass here.
    if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(value)) << value;
    } else if (std::isinf(c.value)) {
        // Infinity is compared exactly, because the tolerant check below counts neighbouring
        // doubles and would accept the largest finite one in its place.
        EXPECT_EQ(value, c.value);
    } else {
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

// Most rows are chosen so that a wrong grouping changes the number. 2^3^2 is 2^9 = 512, where
// grouping from the left gives 8^2 = 64. 8/2/2 is 4/2 = 2, not 8/1 = 8. 10-4+3 is 6+3 = 9, while
// taking "+" first would give 10-7 = 3. In the last row the arguments are full expressions: max(1,
// 1+6) = 7.
INSTANTIATE_TEST_SUITE_P(
    Grouping, FormulaTableTest,
    ::testing::Values(
        // The power groups from the right and binds tightest; a "-" before the base negates the
        // whole power, one after "^" belongs to the exponent (and negates the rest of the chain).
        FormulaCase{.text = "-2^2", .value = -4}, FormulaCase{.text = "2^3^2", .value = 512},
        FormulaCase{.text = "2^-1", .value = 0.5}, FormulaCase{.text = "2^-3^2", .value = 1.0 / 512},
        FormulaCase{.text = "(-2)^2", .value = 4}, FormulaCase{.text = "-(2)", .value = -2},
        FormulaCase{.text = "--1", .value = 1}, FormulaCase{.text = "1--1", .value = 2},
        FormulaCase{.text = "2^--1", .value = 2},
        // A negation takes only the operand after it: (2*(-3))-4, not 2*(0-3-4).
        FormulaCase{.text = "2*-3-4", .value = -10}, FormulaCase{.text = "8/2/2", .value = 2},
        FormulaCase{.text = "10-4-3", .value = 3}, FormulaCase{.text = "10-4+3", .value = 9},
        // "/" before "*": a*(b/c), where (a*b)/c would overflow.
        FormulaCase{.text = "10^200*10^200/10^200", .value = 1e200},
        // "-" before "+": a+(b-c), where (a+b)-c would overflow.
        FormulaCase{.text = "10^308+10^308-10^308", .value = 1e308},
        FormulaCase{.text = "2+3*4", .value = 14}, FormulaCase{.text = "(2+3)*4", .value = 20},
        FormulaCase{.text = "max(1,2)", .value = 2}, FormulaCase{.text = "min(1,-2)", .value = -2},
        FormulaCase{.text = "max(min(1,5),1+2*3)", .value = 7}));

// With the fixed spin, win/wager is 2.5, so 10-win/wager is 7.5, and max(1000,2500)-min(1,3) is
// 2499. Names ignore case and spaces, even spaces within a name. The 1 with 400 zeros is past the
// double range, and reads as infinity without being refused. floor(-1.2) goes down to -2 and does
// not cut towards zero.
INSTANTIATE_TEST_SUITE_P(
    NamesAndNumbers, FormulaTableTest,
    ::testing::Values(
        FormulaCase{.text = "betIndex*1000+wager+win/betWinRatio", .value = 3000 + 1000 + 5000},
        FormulaCase{.text = "WIN", .value = 2500}, FormulaCase{.text = "  w I n ", .value = 2500},
        FormulaCase{.text = "BetWinRatio*Wager", .value = 500}, FormulaCase{.text = "2^betIndex", .value = 8},
        FormulaCase{.text = "10-win/wager", .value = 7.5},
        FormulaCase{.text = "max(wager,win)-min(1,betIndex)", .value = 2499},
        FormulaCase{.text = "betindex", .value = 3}, FormulaCase{.text = "pi", .value = 3.141592653589793},
        FormulaCase{.text = "E", .value = 2.718281828459045}, FormulaCase{.text = ".5", .value = 0.5},
        FormulaCase{.text = "5.", .value = 5},
        FormulaCase{.text = "2 3", .value = 23},  // spaces go before the text is read
        FormulaCase{.text = "007.250", .value = 7.25},
        FormulaCase{.text = "1" + std::string(400, '0'), .value = kInf},
        FormulaCase{.text = "sin(0)+cos(0)+tan(0)", .value = 1},
        FormulaCase{.text = "atan(1)*4", .value = 3.141592653589793},
        FormulaCase{.text = "asin(1)*2", .value = 3.141592653589793},
        FormulaCase{.text = "acos(1)", .value = 0}, FormulaCase{.text = "ln(e)", .value = 1},
        FormulaCase{.text = "sqrt(wager*10)", .value = 100}, FormulaCase{.text = "abs(-3)", .value = 3},
        FormulaCase{.text = "ceil(1.2)", .value = 2}, FormulaCase{.text = "floor(-1.2)", .value = -2}));

// Rounding has two traps. Rounding halves away from zero, as std::round does, would turn -2.5 into
// -3. Adding 0.5 and taking the floor would turn 0.49999999999999994 into 1, since that sum is
// already 1.0 as a double. The compile check runs with every name set to 1 and refuses a NaN:
// sqrt(wager-2) is sqrt(-1) there, although the spin would give sqrt(998). wager/(win-1) is 1/0
// there, an infinity, and passes.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, FormulaTableTest,
    ::testing::Values(
        // Halves round upwards, and a value just below a half stays down.
        FormulaCase{.text = "round(-2.5)", .value = -2}, FormulaCase{.text = "round(2.5)", .value = 3},
        FormulaCase{.text = "round(-2.6)", .value = -3},
        FormulaCase{.text = "round(0.49999999999999994)", .value = 0},
        // IEEE: ln(0) is minus infinity and a division by zero an infinity, both numbers that pass
        // the check; x^0 is 1 even for the NaN that a run with two points reads as.
        FormulaCase{.text = "ln(0)", .value = -kInf}, FormulaCase{.text = "1/0", .value = kInf},
        FormulaCase{.text = "-1/0", .value = -kInf}, FormulaCase{.text = "1..2^0", .value = 1},
        FormulaCase{.text = "0^0", .value = 1},
        // The check sets the constants to 1 too: ln(pi-1) is ln(0) there and passes ...
        FormulaCase{.text = "ln(pi-1)", .value = std::log(3.141592653589793 - 1)},
        // ... and the check's values decide even where the spin's would be fine.
        FormulaCase{.text = "sqrt(pi-2)", .value = kNaN, .refused = true},
        FormulaCase{.text = "sqrt(wager-2)", .value = kNaN, .refused = true},
        FormulaCase{.text = "wager/(win-1)", .value = 1000.0 / 2499}));

// The first rows parse but give NaN in the check, for example sqrt(-wager) as sqrt(-1). The others
// break the grammar: wrong argument counts, commas outside a call, three "-" in a row, operator
// words used as names, or two operands without an operator. Since spaces are dropped first, "win
// wager" becomes one unknown name. Two literals are split on purpose: a hex escape would swallow
// the 3 after it, and "\0" the 2. The NUL row passes its length, or the string would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Refused, FormulaTableTest,
    ::testing::Values(FormulaCase{.text = "sqrt(-wager)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "0/0", .value = kNaN, .refused = true},
                      FormulaCase{.text = "ln(-1)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "asin(2)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "(-8)^(1/3)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "1..2", .value = kNaN, .refused = true},
                      FormulaCase{.text = ".", .value = kNaN, .refused = true},
                      FormulaCase{.text = "max(1,2,3)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "max(1)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "sin(1,2)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "1,2", .value = kNaN, .refused = true},
                      FormulaCase{.text = "(1,2)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "max((1,2),3)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "max(,1)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "max(1,)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "---1", .value = kNaN, .refused = true},
                      FormulaCase{.text = "1---1", .value = kNaN, .refused = true},
                      FormulaCase{.text = "plus", .value = kNaN, .refused = true},
                      FormulaCase{.text = "1 plus 2", .value = kNaN, .refused = true},
                      FormulaCase{.text = "minus(1)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "mul(2,3)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "div(2,3)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "pow(2,3)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "2win", .value = kNaN, .refused = true},
                      FormulaCase{.text = "2(3)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "1e5", .value = kNaN, .refused = true},
                      FormulaCase{.text = "(2)(3)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "win wager", .value = kNaN, .refused = true},
                      FormulaCase{.text = "sin", .value = kNaN, .refused = true},
                      FormulaCase{.text = "sin 1", .value = kNaN, .refused = true},
                      FormulaCase{.text = "win+", .value = kNaN, .refused = true},
                      FormulaCase{.text = "*2", .value = kNaN, .refused = true},
                      FormulaCase{.text = "^2", .value = kNaN, .refused = true},
                      FormulaCase{.text = "2*+3", .value = kNaN, .refused = true},
                      FormulaCase{.text = "2-*3", .value = kNaN, .refused = true},
                      FormulaCase{.text = "(*2)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "(-)", .value = kNaN, .refused = true},
                      FormulaCase{.text = "()", .value = kNaN, .refused = true},
                      FormulaCase{.text = "(1))", .value = kNaN, .refused = true},
                      FormulaCase{.text = ")1(", .value = kNaN, .refused = true},
                      FormulaCase{.text = "((1)", .value = kNaN, .refused = true},
                      FormulaCase{.text = ",", .value = kNaN, .refused = true},
                      FormulaCase{.text = "win\t", .value = kNaN, .refused = true},
                      FormulaCase{.text = "win\n", .value = kNaN, .refused = true},
                      FormulaCase{.text = "1;2", .value = kNaN, .refused = true},
                      FormulaCase{.text = "2\xC3\x97"
                                          "3",
                                  .value = kNaN,
                                  .refused = true},
                      FormulaCase{.text = std::string("1\0"
                                                      "2",
                                                      3),
                                  .value = kNaN,
                                  .refused = true}));

// The empty text is no error: its formula is simply NaN.
INSTANTIATE_TEST_SUITE_P(Empty, FormulaTableTest,
                         ::testing::Values(FormulaCase{.text = "", .value = kNaN},
                                           FormulaCase{.text = "   ", .value = kNaN}));

// Returns exactly the given number of bytes, which must be at least 1: length 6 gives "1+1+1" and
// one space. The value equals the number of ones. The Caps table expects 512 for the full length,
// which holds for a cap of 1023 or 1024, so another cap needs another expected value.
std::string sumOfOnes(std::size_t length) {
    std::string text = "1";
    // The 2 is added on the left because length - 2 would wrap around for a length of 1.
    while (text.size() + 2 <= length) {
        text += "+1";
    }
    return text + std::string(length - text.size(), ' ');
}

// Each opening text must hold exactly one bracket, as one ")" is added per level: depth 2 with
// "abs(" gives "abs(abs(1))". That is 5 bytes per level, so the length cap must leave room for one
// level above the depth cap, or the refused row would no longer test the depth.
std::string nested(int depth, const std::string& open) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += "1";
    return text + std::string(static_cast<std::size_t>(depth), ')');
}

// Three operands give "1^1^1". Powers group from the right, so every operand has to wait on the
// stack until the last one is read. The text is only 2n - 1 bytes long for n operands, which has
// to stay within the length cap for the stack limit to be what refuses it.
std::string powerChain(std::size_t operands) {
    std::string text = "1";
    for (std::size_t i = 1; i < operands; ++i) {
        text += "^1";
    }
    return text;
}

// The caps on server input, each at its edge: the length counts the bytes as received, spaces
// included; the depth counts brackets, a call's included; the chain of powers is the one shape
// whose values pile up without brackets.
INSTANTIATE_TEST_SUITE_P(
    Caps, FormulaTableTest,
    ::testing::Values(
        FormulaCase{.text = sumOfOnes(ScoreFormula::kMaxLength), .value = 512},
        FormulaCase{.text = sumOfOnes(ScoreFormula::kMaxLength + 1), .value = kNaN, .refused = true},
        FormulaCase{.text = nested(ScoreFormula::kMaxDepth, "("), .value = 1},
        FormulaCase{.text = nested(ScoreFormula::kMaxDepth + 1, "("), .value = kNaN, .refused = true},
        FormulaCase{.text = nested(ScoreFormula::kMaxDepth, "abs("), .value = 1},
        FormulaCase{.text = nested(ScoreFormula::kMaxDepth + 1, "abs("), .value = kNaN, .refused = true},
        FormulaCase{.text = powerChain(ScoreFormula::kMaxStack), .value = 1},
        FormulaCase{.text = powerChain(ScoreFormula::kMaxStack + 1), .value = kNaN, .refused = true}));

TEST(ScoreFormulaTest, OneCompiledFormulaServesEverySpin) {
    const ScoreFormula formula = ScoreFormula::compile("betIndex + win/wager*betWinRatio");
    // Copied before any evaluation, and both are then used in turn, so the copy has to carry the
    // whole compiled formula.
    const ScoreFormula copy = formula;
    struct Spin {
        ScoreVariables variables;
        double score;
    };
    // The second row is 10 + 400000/200000*2 = 14, and the third is -1 + 150/300*0.5 = -0.75.
    // Changing every variable between rows would expose a value kept from an earlier spin.
    for (const Spin& spin : {Spin{{.betIndex = 0, .wager = 100, .win = 0, .betWinRatio = 2}, 0},
                             Spin{{.betIndex = 10, .wager = 200000, .win = 400000, .betWinRatio = 2}, 14},
                             Spin{{.betIndex = -1, .wager = 300, .win = 150, .betWinRatio = 0.5}, -0.75}}) {
        EXPECT_DOUBLE_EQ(formula.evaluate(spin.variables), spin.score);
        EXPECT_DOUBLE_EQ(copy.evaluate(spin.variables), spin.score);
    }
}

// A formula that was never compiled behaves like one compiled from an empty text: it is empty,
// reports no error and evaluates to NaN.
TEST(ScoreFormulaTest, TheDefaultFormulaIsEmptyAndNaN) {
    const ScoreFormula formula;
    EXPECT_TRUE(formula.isEmpty());
    EXPECT_FALSE(formula.hasError());
    EXPECT_TRUE(std::isnan(formula.evaluate(kSpin)));
}

}  // namespace
}  // namespace velloran::test
