/*
 * Feeds the formula compiler three kinds of random text and checks what every compiled result
 * promises. Inputs makes the texts: loose pieces in a row, damaged formulas, and formulas grown
 * from the grammar. Each text is compiled and evaluated with random variables, then written in
 * capitals with extra spaces and compiled again, and both results must agree. All draws come from
 * one seeded generator, so adding, removing or reordering a draw changes every input after it.
 */
#include "tournaments/ScoreFormula.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace velloran::test {
namespace {

// Pieces of formula text, good and bad: every token kind, names the language refuses, numbers
// with two points or past the double range, white space other than spaces, bytes outside ASCII.
constexpr std::array<std::string_view, 42> kPieces{"1",
                                                   "0",
                                                   ".5",
                                                   "2.",
                                                   "1..2",
                                                   "123456789012345678901234567890123456789",
                                                   "wager",
                                                   "WIN",
                                                   "Bet",
                                                   "Index",
                                                   "betIndex",
                                                   "betwinratio",
                                                   "pi",
                                                   "e",
                                                   "sin",
                                                   "cos",
                                                   "asin",
                                                   "max",
                                                   "min",
                                                   "ln",
                                                   "sqrt",
                                                   "round",
                                                   "plus",
                                                   "pow",
                                                   "x",
                                                   "(",
                                                   ")",
                                                   ",",
                                                   "^",
                                                   "*",
                                                   "+",
                                                   "-",
                                                   "/",
                                                   "-",
                                                   "(",
                                                   ")",
                                                   " ",
                                                   "\t",
                                                   "#",
                                                   "\xff",
                                                   std::string_view("\0", 1),
                                                   "1e5"};

// Starting points for mutant(): a few changes to a well-formed text reach deeper into the compiler
// than loose pieces do, because most of the structure survives.
constexpr std::array<std::string_view, 10> kValid{
    "win/wager*betWinRatio+betIndex",    "max(win,wager)/(1+betIndex)",
    "-2^-3^2+sqrt(abs(win-wager))",      "round(ln(win+1)*10)/10",
    "min(max(betIndex,0),10)*wager/100", "((win))^(1/2)-(wager)",
    "sin(pi*win)+cos(e)-tan(1)",         "--wager+floor(win/3)-ceil(.5)",
    "asin(1)*acos(0)/atan(1)",           "BetWinRatio * ( WIN - wager ) + 2 ^ betindex",
};

class Inputs {
public:
    explicit Inputs(uint64_t seed) : random_(seed) {}

    int upTo(int n) { return random_.intInclusive(0, n - 1); }

    std::string soup() {
        std::string text;
        const int count = 1 + upTo(40);
        for (int i = 0; i < count; ++i) {
            // Brackets and "-" stand twice in the table and so come up twice as often as other
            // pieces. Appending a string_view keeps the NUL piece, since its length is stored and
            // not searched for.
            text += kPieces[static_cast<std::size_t>(upTo(static_cast<int>(kPieces.size())))];
        }
        return text;
    }

    std::string mutant() {
        std::string text =
            upTo(2) == 0
                ? std::string(kValid[static_cast<std::size_t>(upTo(static_cast<int>(kValid.size())))])
                : grown();
        const int mutations = 1 + upTo(3);
        for (int m = 0; m < mutations; ++m) {
            // The position may be the end of the text, so insertions can append. Erasing and
            // replacing need an existing character and leave the text as it is when the end was
            // drawn. The range is worked out anew each time, as the length changes.
            const auto at = static_cast<std::size_t>(upTo(static_cast<int>(text.size()) + 1));
            switch (upTo(5)) {
                case 0:  // any byte at all
                    text.insert(at, 1, static_cast<char>(upTo(256)));
                    break;
                case 1:
                    if (at < text.size()) {
                        text.erase(at, 1);
                    }
                    break;
                case 2:
                    if (at < text.size()) {
                        // The 45 is the length of this literal: 9 signs, 10 digits and 26 letters.
                        // Change both together, or some characters are never drawn or the closing
                        // NUL is.
                        text[at] = "()^*+-/,.0123456789abcdefghijklmnopqrstuvwxyz"[upTo(45)];
                    }
                    break;
                case 3: {  // a slice of the text again, somewhere else
                    const auto from = static_cast<std::size_t>(upTo(static_cast<int>(text.size())));
                    const auto length = static_cast<std::size_t>(upTo(12));
                    text.insert(at, text.substr(from, length));
                    break;
                }
                default:
                    text.insert(at,
                                kPieces[static_cast<std::size_t>(upTo(static_cast<int>(kPieces.size())))]);
                    break;
            }
        }
        return text;
    }

    // A formula grown from the grammar (brackets, calls, negations, every operator), mostly
    // accepted; some are refused by the value check or by a third "-" in a row.
    std::string grown(int depth = 0) {
        static constexpr std::array<std::string_view, 8> kOperands{"win", "wager", "betIndex", "betWinRatio",
                                                                   "pi",  "e",     "2",        "0.5"};
        static constexpr std::array<std::string_view, 12> kFunctions{
            "sin", "cos", "tan", "asin", "acos", "atan", "ln", "sqrt", "abs", "ceil", "floor", "round"};
        // From depth 6 on only operands are drawn, which ends the recursion. At most two branches
        // per level give no more than 2^6 = 64 operands.
        switch (depth >= 6 ? 0 : upTo(6)) {
            case 0:
                return std::string(kOperands[static_cast<std::size_t>(upTo(8))]);
            case 1:
                return "-" + grown(depth + 1);
            case 2:
                return "(" + grown(depth + 1) + ")";
            case 3:
                return std::string(kFunctions[static_cast<std::size_t>(upTo(12))]) + "(" + grown(depth + 1) +
                       ")";
            case 4:
                return std::string(upTo(2) == 0 ? "max(" : "min(") + grown(depth + 1) + "," +
                       grown(depth + 1) + ")";
            default:
                // No brackets are put around the two halves, so the compiler may group them
                // differently from how they were grown: "win+e" and "2" joined by "*" read as
                // win+(e*2).
                return grown(depth + 1) + "^*+-/"[upTo(5)] + grown(depth + 1);
        }
    }

    // The same text in capitals with spaces strewn through it: it must mean the same.
    std::string shouted(const std::string& text) {
        std::string out;
        for (const char c : text) {
            // A space may land inside a name or a number, as in "W IN". That is harmless to the
            // meaning because the compiler drops spaces before it reads the text; a tab would be
            // refused.
            if (upTo(4) == 0) {
                out += ' ';
            }
            out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return out;
    }

    ScoreVariables variables() {
        constexpr std::array<double, 8> kValues{0, 1, -1, 0.5, 1e300, -1e-300, NAN, INFINITY};
        auto pick = [&] {
            // About one value in three is a special one, so NaN, infinities and extreme sizes also
            // reach evaluate(), alone or mixed with ordinary numbers.
            return upTo(3) == 0 ? kValues[static_cast<std::size_t>(upTo(8))] : random_.uniform() * 1e6;
        };
        // Braces evaluate their members from left to right, which ties each draw to a fixed
        // variable.
        return {.betIndex = pick(), .wager = pick(), .win = pick(), .betWinRatio = pick()};
    }

private:
    pf::core::Random random_;
};

// NaN is unequal even to itself, so two NaN results need their own test. Other values must match
// exactly, without a tolerance, because both texts should compile to the same calculation.
bool sameValue(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Server text of every shape must compile into a formula or a "Syntax error." and nothing else:
// no crash, no hang, no sanitizer report. The run is seeded, so a failure replays; its input is
// printed.
TEST(ScoreFormulaFuzzTest, EveryInputCompilesOrIsASyntaxError) {
    constexpr int kRounds = 6000;  // each round: a soup, a mutant and a grown formula, each also shouted
    Inputs inputs(20261228);
    int accepted = 0;
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The braced list also evaluates in order, so the three generators take their draws in the
        // same sequence in each round.
        for (const std::string& text : {inputs.soup(), inputs.mutant(), inputs.grown()}) {
            const ScoreFormula formula = ScoreFormula::compile(text);
            const ScoreVariables spin = inputs.variables();
            // Evaluated before the error check on purpose: a refused formula must also be able to
            // run, and then gives NaN.
            const double value = formula.evaluate(spin);
            if (formula.hasError()) {
                ++refused;
                ASSERT_EQ(formula.getError().rfind("Syntax error. ", 0), 0U) << '"' << text << '"';
                ASSERT_TRUE(formula.isEmpty()) << '"' << text << '"';
                ASSERT_TRUE(std::isnan(value)) << '"' << text << '"';
            } else {
                ++accepted;
            }
            const std::string loud = inputs.shouted(text);
            const ScoreFormula same = ScoreFormula::compile(loud);
            // The added spaces count towards the length cap, so a text that just fits can be
            // refused in its longer form. Nothing is left to compare then. A text that was too
            // long itself ends here as well, since shouted() never shortens.
            if (loud.size() > ScoreFormula::kMaxLength) {
                ASSERT_TRUE(same.hasError()) << '"' << loud << '"';
                continue;
            }
            ASSERT_EQ(same.hasError(), formula.hasError()) << '"' << text << "\" / \"" << loud << '"';
            ASSERT_TRUE(sameValue(same.evaluate(spin), value)) << '"' << text << "\" / \"" << loud << '"';
        }
    }
    // The counts go into the test report, where a shift in the generator's balance can be seen
    // before the limits below fail.
    RecordProperty("accepted", accepted);
    RecordProperty("refused", refused);
    // Both sides of the language were reached, or the generator proves nothing.
    EXPECT_GT(accepted, kRounds / 2);
    // Out of 18000 texts, more than 3000 must be accepted and more than 6000 refused; the shouted
    // copies are not counted.
    EXPECT_GT(refused, kRounds);
}

}  // namespace
}  // namespace velloran::test
