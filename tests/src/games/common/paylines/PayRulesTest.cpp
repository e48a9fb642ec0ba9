/*
 * Exercises the pay rules on hand-built input: rules that read one pay line, the filter that lets
 * callers drop lines early, the scatter search over the whole matrix, and the rule that doubles
 * per wild. The first group gets pointers to cells, because it also marks the winning cells, while
 * the doubling rule takes bare symbol indices. Tables of named cases feed parameterised tests, and
 * each run builds its own rule and compares the result with its row. Masks decide the matches;
 * they are combined with a bitwise or when an entry accepts several symbols, and mask 0 matches
 * nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/common/paylines/DoubleWildAnyPayLine.h"
#include "games/common/paylines/MultipleWildMultiplierPayLine.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/reels/ReelMatrix.h"
#include "games/common/reels/Symbol.h"
#include "tests/support/ProcessState.h"
#include "tests/support/SampleSlotConfig.h"

namespace velloran {
namespace {

using test::BAR;
using test::BLANK;
using test::CHERRY;
using test::maskOf;
using test::SEVEN;
using test::STAR;
using test::WILD;

// Together with BAR these form the ANYBAR set below, so each needs an index that no other symbol
// in the tables uses.
constexpr int32_t BAR2 = 7;  // two more bars, for "any bar"
constexpr int32_t BAR3 = 8;
constexpr int32_t NONE = 0;  // a symbol of index 0: mask 0
constexpr int32_t RESPIN = 9;

// Cells for a line of symbol indices (each symbol's id is its index).
class Line {
public:
    // The line handed to a rule consists of raw pointers into cells_, so cells_ gets its full size
    // before the first address is taken. Growing it later could move the cells and leave the
    // pointers dangling.
    explicit Line(const std::vector<int32_t>& indices) {
        for (int32_t index : indices) {
            symbols_.push_back(std::make_unique<Symbol>(1, 1, "", "", index));
        }
        cells_.resize(indices.size());
        for (std::size_t i = 0; i < indices.size(); ++i) {
            cells_[i].col = static_cast<int32_t>(i);
            cells_[i].symbol = symbols_[i].get();
            pointers_.push_back(&cells_[i]);
        }
    }
    // The pointers lead into this object, so the returned line must not be used once the Line is
    // gone.
    ReelLine line() const { return pointers_; }
    // Rules set isWinning through the pointers, so this reads back what an evaluation wrote into
    // the cells. Marks would carry over to a second evaluation on the same object unless the rule
    // cleared them, which is why the tests build a new Line for each one.
    std::vector<bool> winning() const {
        std::vector<bool> marks;
        for (const ReelCell& c : cells_) {
            marks.push_back(c.isWinning);
        }
        return marks;
    }

private:
    std::vector<std::unique_ptr<Symbol>> symbols_;
    std::vector<ReelCell> cells_;
    std::vector<ReelCell*> pointers_;
};

// Builds a list with one entry: each wild of this symbol on a winning line multiplies the pay by
// factor, so times(WILD, 6) turns 40 into 240 for one wild and 1440 for two. A test that keeps the
// shared pointer can look at the counter after the rule has run.
std::shared_ptr<MultipleWildMultiplierPayLine::Multipliers> times(int32_t symbol, int32_t factor) {
    auto list = std::make_shared<MultipleWildMultiplierPayLine::Multipliers>();
    list->emplace_back(symbol, factor);
    return list;
}

// One row mixes the settings of the rule, the line and the expected outcome. The defaults describe
// a rule of factor 10 that loses, so a losing case names no outcome. Designated initialisers must
// follow the order of declaration, so moving a field here means reordering the rows that name it.
struct LineCase {
    std::string name;
    std::vector<int32_t> entries;
    int32_t wild = 0;
    bool multiplierValid = false;
    double factor = 10;
    std::vector<int32_t> line;
    double winFactor = 0;
    std::vector<int32_t> positions = {};
    bool detailed = false;
    bool respin = false;
    int32_t respinSymbol = -1;
    bool respinOnWin = false;
    std::shared_ptr<MultipleWildMultiplierPayLine::Multipliers> multipliers = nullptr;
    bool jackpot = false;
    // A rule of factor 0 on three blanks gives winFactor 0 but still reports positions 0 to 2,
    // asks for a respin and marks the cells. The pay alone cannot tell this from a loss, so such a
    // case sets the flag itself.
    bool met = false;  // the condition holds without pay
};

// WithParamInterface adds the parameter without a second ::testing::Test base. TestWithParam would
// bring one along and clash with the one behind ProcessStateTest.
class EvaluateLineTest : public ::velloran::test::ProcessStateTest,
                         public ::testing::WithParamInterface<LineCase> {};

TEST_P(EvaluateLineTest, PaysMarksAndAsksForRespinsAsTheRuleSays) {
    const LineCase& c = GetParam();
    MultipleWildMultiplierPayLine rule(c.multipliers, c.entries, c.wild, c.factor, c.multiplierValid,
                                       c.respinOnWin, c.respinSymbol, 7, c.jackpot);
    Line line(c.line);
    // The evaluation has two outputs: the returned result, and the marks written into the cells of
    // the line. Both are checked, the marks last.
    const LineResult result = rule.evaluateLine(line.line());
    EXPECT_DOUBLE_EQ(result.winFactor, c.winFactor);
    EXPECT_EQ(result.winningPositions, c.positions);
    EXPECT_EQ(result.detailed, c.detailed);
    EXPECT_EQ(result.respin, c.respin);
    // The jackpot flag comes with a met condition only; so do the marks, on the taken cells.
    const bool met = c.met || c.winFactor > 0;
    EXPECT_EQ(result.jackpot.has_value(), met);
    // In a losing case the optional is empty and value_or gives false, which matches because
    // losing rows leave jackpot at its default.
    EXPECT_EQ(result.jackpot.value_or(false), c.jackpot);
    std::vector<bool> marks(c.line.size(), false);
    // Positions can be filled without a win: SEVEN, RESPIN, BAR reports position 0 together with
    // the respin, yet that cell must stay unmarked. Marks are therefore expected only when the
    // condition was met.
    if (met) {
        for (int32_t p : c.positions) {
            marks[static_cast<std::size_t>(p)] = true;
        }
    }
    EXPECT_EQ(line.winning(), marks);
}

const int32_t S7 = maskOf(SEVEN);
const int32_t W = maskOf(WILD);
// An entry with several bits accepts a symbol if its bit is among them, so three ANYBAR entries
// pay on three different bars.
const int32_t ANYBAR = maskOf(BAR) | maskOf(BAR2) | maskOf(BAR3);

// Rules of three or five entries are read by position from the first cell, so two extra bars
// behind three sevens do no harm, while the cherry rules of one or two entries search the whole
// line. In a seven rule each wild multiplies, 40 * 6 * 6 = 1440 for two, but at least one real
// seven is needed. The same holds for WILD, CHERRY, BLANK: the wild fills the only entry, so
// nothing is paid although a cherry is there. With respinSymbol 0, a cell of mask 0 must not ask
// for a respin.
INSTANTIATE_TEST_SUITE_P(Rules, EvaluateLineTest,
                         ::testing::Values(LineCase{.name = "three_sevens",
                                                    .entries = {S7, S7, S7},
                                                    .line = {SEVEN, SEVEN, SEVEN},
                                                    .winFactor = 10,
                                                    .positions = {0, 1, 2},
                                                    .detailed = true},
                                           LineCase{.name = "any_bar_pays_three_different_bars",
                                                    .entries = {ANYBAR, ANYBAR, ANYBAR},
                                                    .line = {BAR, BAR2, BAR3},
                                                    .winFactor = 10,
                                                    .positions = {0, 1, 2},
                                                    .detailed = true},
                                           LineCase{.name = "one_wild_multiplies",
                                                    .entries = {S7, S7, S7},
                                                    .wild = W,
                                                    .multiplierValid = true,
                                                    .factor = 40,
                                                    .line = {SEVEN, WILD, SEVEN},
                                                    .winFactor = 240,
                                                    .positions = {0, 1, 2},
                                                    .detailed = true,
                                                    .multipliers = times(WILD, 6)},
                                           LineCase{.name = "two_wilds_multiply_twice",
                                                    .entries = {S7, S7, S7},
                                                    .wild = W,
                                                    .multiplierValid = true,
                                                    .factor = 40,
                                                    .line = {SEVEN, WILD, WILD},
                                                    .winFactor = 40 * 6 * 6,
                                                    .positions = {0, 1, 2},
                                                    .detailed = true,
                                                    .multipliers = times(WILD, 6)},
                                           LineCase{.name = "wilds_alone_never_win",
                                                    .entries = {S7, S7, S7},
                                                    .wild = W,
                                                    .multiplierValid = true,
                                                    .factor = 40,
                                                    .line = {WILD, WILD, WILD},
                                                    .multipliers = times(WILD, 6)},
                                           LineCase{.name = "no_stand_in_without_multiplier_valid",
                                                    .entries = {S7, S7, S7},
                                                    .wild = W,
                                                    .factor = 40,
                                                    .line = {SEVEN, WILD, SEVEN},
                                                    .multipliers = times(WILD, 6)},
                                           LineCase{.name = "wild_rule_pays_flat",
                                                    .entries = {W, W, W},
                                                    .wild = W,
                                                    .factor = 2000,
                                                    .line = {WILD, WILD, WILD},
                                                    .winFactor = 2000,
                                                    .positions = {0, 1, 2},
                                                    .detailed = true,
                                                    .multipliers = times(WILD, 6)},
                                           LineCase{.name = "anywhere_single_cherry",
                                                    .entries = {maskOf(CHERRY)},
                                                    .factor = 2,
                                                    .line = {CHERRY, BLANK, BLANK},
                                                    .winFactor = 2,
                                                    .positions = {0},
                                                    .detailed = true},
                                           LineCase{.name = "anywhere_takes_the_wild_first",
                                                    .entries = {maskOf(CHERRY)},
                                                    .wild = W,
                                                    .multiplierValid = true,
                                                    .factor = 2,
                                                    .line = {WILD, CHERRY, BLANK}},
                                           LineCase{.name = "anywhere_pair_on_any_reels",
                                                    .entries = {maskOf(CHERRY), maskOf(CHERRY)},
                                                    .factor = 5,
                                                    .line = {BLANK, CHERRY, CHERRY},
                                                    .winFactor = 5,
                                                    .positions = {1, 2},
                                                    .detailed = true},
                                           LineCase{.name = "mask_zero_matches_nothing",
                                                    .entries = {S7, S7, S7},
                                                    .wild = W,
                                                    .multiplierValid = true,
                                                    .line = {SEVEN, NONE, SEVEN},
                                                    .respinSymbol = 0},
                                           LineCase{.name = "respin_symbol_without_win",
                                                    .entries = {S7, S7, S7},
                                                    .line = {SEVEN, RESPIN, BAR},
                                                    .positions = {0},
                                                    .detailed = true,
                                                    .respin = true,
                                                    .respinSymbol = maskOf(RESPIN)},
                                           LineCase{.name = "factor_zero_rule_meets_its_condition",
                                                    .entries = {maskOf(BLANK), maskOf(BLANK), maskOf(BLANK)},
                                                    .factor = 0,
                                                    .line = {BLANK, BLANK, BLANK},
                                                    .positions = {0, 1, 2},
                                                    .detailed = true,
                                                    .respin = true,
                                                    .respinOnWin = true,
                                                    .met = true},
                                           LineCase{.name = "jackpot_flag_on_a_win",
                                                    .entries = {S7, S7, S7},
                                                    .factor = 100,
                                                    .line = {SEVEN, SEVEN, SEVEN},
                                                    .winFactor = 100,
                                                    .positions = {0, 1, 2},
                                                    .detailed = true,
                                                    .jackpot = true},
                                           LineCase{
                                               .name = "position_rule_reads_its_own_length_of_a_longer_line",
                                               .entries = {S7, S7, S7},
                                               .line = {SEVEN, SEVEN, SEVEN, BAR, BAR},
                                               .winFactor = 10,
                                               .positions = {0, 1, 2},
                                               .detailed = true},
                                           LineCase{.name = "rule_longer_than_the_line_never_pays",
                                                    .entries = {S7, S7, S7, S7, S7},
                                                    .line = {SEVEN, SEVEN, SEVEN}}),
                         [](const auto& p) { return p.param.name; });

// TEST uses plain ::testing::Test here, not the fixture class of the same name. The table cases
// run as Rules/EvaluateLineTest, so a name filter has to cover both. The three stars match the
// three entries, so only the scatter flag, the last argument, keeps the pay at 0.
TEST(EvaluateLineTest, ScatterFlaggedRuleNeverPaysAsALine) {
    MultipleWildMultiplierPayLine rule(nullptr, {maskOf(STAR), maskOf(STAR), maskOf(STAR)}, W, 3, true, false,
                                       -1, -1, false, true);
    Line line({STAR, STAR, STAR});
    EXPECT_EQ(rule.evaluateLine(line.line()).winFactor, 0);
}

// Several rules can hold the same list, so a count left by one evaluation must not leak into the
// next. The stale 5 has no effect on the pay, which is 10 * 2 = 20 for the single wild, and the
// counter is back at 0 afterwards.
TEST(EvaluateLineTest, ResetsSharedMultiplierCounters) {
    auto shared = times(WILD, 2);
    (*shared)[0].counter = 5;
    MultipleWildMultiplierPayLine rule(shared, {S7, S7, S7}, W, 10, true, false);
    Line line({SEVEN, WILD, SEVEN});
    EXPECT_EQ(rule.evaluateLine(line.line()).winFactor, 20);
    EXPECT_EQ((*shared)[0].counter, 0);
}

// The defaults stand for a flagged rule that loses, so a row names an outcome only when the line
// pays.
struct ScatterLineCase {
    std::string name;
    std::vector<int32_t> line;
    bool scatterRule = true;
    double winFactor = 0;
    std::vector<int32_t> positions = {};
};

class EvaluateScatterTest : public ::velloran::test::ProcessStateTest,
                            public ::testing::WithParamInterface<ScatterLineCase> {};

// evaluateScatter counts the fitting cells wherever they lie on the line and compares the count
// with the number of entries, three here. {STAR, WILD, BLANK, STAR, BAR} takes cells 0, 1 and 3
// and pays the plain 3; the wild adds no factor, as the rule has no multiplier list.
TEST_P(EvaluateScatterTest, CountsExactlyTheRuleLengthOfScatterOrWildCells) {
    const ScatterLineCase& c = GetParam();
    // Wilds count along the pay line even without multiplierValid.
    MultipleWildMultiplierPayLine rule(nullptr, {maskOf(STAR), maskOf(STAR), maskOf(STAR)}, W, 3, false,
                                       false, -1, -1, false, c.scatterRule);
    Line line(c.line);
    const LineResult result = rule.evaluateScatter(line.line());
    EXPECT_DOUBLE_EQ(result.winFactor, c.winFactor);
    EXPECT_EQ(result.winningPositions, c.positions);
}

// The count has to be equal, not just reached: four stars pay 0 exactly as two do, so a game that
// pays for four needs a separate rule with four entries. Without the flag the method answers 0
// even when the count is right.
INSTANTIATE_TEST_SUITE_P(
    Rules, EvaluateScatterTest,
    ::testing::Values(ScatterLineCase{.name = "three_scatters",
                                      .line = {STAR, BLANK, STAR, BAR, STAR},
                                      .winFactor = 3,
                                      .positions = {0, 2, 4}},
                      ScatterLineCase{.name = "wild_stands_in",
                                      .line = {STAR, WILD, BLANK, STAR, BAR},
                                      .winFactor = 3,
                                      .positions = {0, 1, 3}},
                      ScatterLineCase{.name = "four_do_not_pay", .line = {STAR, STAR, STAR, STAR, BAR}},
                      ScatterLineCase{.name = "two_do_not_pay", .line = {STAR, BLANK, STAR, BAR, BAR}},
                      ScatterLineCase{.name = "unflagged_rule_answers_zero",
                                      .line = {STAR, STAR, STAR, BAR, BAR},
                                      .scatterRule = false}),
    [](const auto& p) { return p.param.name; });

// The filter a rule hands to callers that try it on many lines must let through every line the
// rule pays on (a line it drops is a lost win); the exact kinds drop every other line as well.
struct FilterCase {
    std::string name;
    std::vector<int32_t> entries;
    int32_t wild = 0;
    bool multiplierValid = false;
    bool scatter = false;
    int32_t respinSymbol = -1;
    // There is no default on purpose of the check: a row has to name the kind, since the test
    // compares it first and then decides by it how strict to be with losing lines.
    LineFilter::Kind kind;
};

class LineFilterTest : public ::velloran::test::ProcessStateTest,
                       public ::testing::WithParamInterface<FilterCase> {};

// The filter is tested by trying everything: five symbols give 125 lines of three cells and 3125
// of five, and for each one the filter's answer is held against the rule's own. Both lengths
// matter, because a five-entry rule cannot pay on three cells and a three-entry position rule
// reads only the first three of five. The filter has to agree with the rule in both situations.
TEST_P(LineFilterTest, PassesTheLinesTheRulePaysOn) {
    const FilterCase& c = GetParam();
    MultipleWildMultiplierPayLine rule(times(WILD, 2), c.entries, c.wild, 10, c.multiplierValid, false,
                                       c.respinSymbol, -1, false, c.scatter);
    const LineFilter filter = rule.lineFilter();
    // This has to stop the test on a mismatch, because the check on losing lines below relies on
    // the kind being right.
    ASSERT_EQ(filter.kind, c.kind);
    // Every line of three and of five cells over these symbols.
    const std::vector<int32_t> alphabet = {SEVEN, WILD, STAR, BAR, NONE};
    int paying = 0;
    for (std::size_t length : {std::size_t{3}, std::size_t{5}}) {
        // Holds one index into alphabet per cell and works as a counter in base 5, starting with
        // SEVEN in each cell.
        std::vector<std::size_t> digits(length, 0);
        while (true) {
            std::vector<int32_t> symbols;
            std::vector<int32_t> masks;
            // The rule reads cells with symbols and the filter reads bare masks, so the same line
            // is built in both forms. The two must stay in the same cell order.
            for (std::size_t d : digits) {
                symbols.push_back(alphabet[d]);
                masks.push_back(maskOf(alphabet[d]));
            }
            Line line(symbols);
            // A scatter-flagged rule answers 0 from evaluateLine, so asking the wrong method would
            // make its winning lines look like losses.
            const double pay = c.scatter ? rule.evaluateScatter(line.line()).winFactor
                                         : rule.evaluateLine(line.line()).winFactor;
            paying += pay > 0 ? 1 : 0;
            const bool passes = filter.passes(masks);
            if (pay > 0) {
                // ASSERT leaves the test at the first wrong line, so a broken filter reports one
                // example and not thousands.
                ASSERT_TRUE(passes) << "a paying line dropped: " << ::testing::PrintToString(symbols);
            } else if (c.kind != LineFilter::Kind::Any) {
                ASSERT_FALSE(passes) << "a losing line let through: " << ::testing::PrintToString(symbols);
            }
            // Adds one to the counter, first cell fastest: {4, 4, 0} wraps its first two digits to
            // 0 and carries into the third, giving {0, 0, 1}. From {4, 4, 4} the carry runs off
            // the end, so i equals length and the loop ends after each combination was seen once.
            std::size_t i = 0;
            while (i < length && ++digits[i] == alphabet.size()) {
                digits[i++] = 0;
            }
            if (i == length) {
                break;
            }
        }
    }
    // If no line paid, the loop would have tried only the losing side, and a filter that drops
    // everything would get through.
    EXPECT_GT(paying, 0);
}

// The kind follows the shape of the rule: InOrder for entries read by position, Count for a
// scatter-flagged rule, Any for the two-entry rule whose symbols may lie on any reel. The respin
// case shows a limit that callers need to know. SEVEN, STAR, SEVEN does not pay the SEVEN, BAR,
// SEVEN rule, so its filter must drop the line although STAR is the respin symbol. The filter
// speaks about pay only, so it cannot tell a caller whether a line asks for a respin.
INSTANTIATE_TEST_SUITE_P(Rules, LineFilterTest,
                         ::testing::Values(FilterCase{.name = "position_rule_with_standing_wilds",
                                                      .entries = {S7, S7, S7},
                                                      .wild = W,
                                                      .multiplierValid = true,
                                                      .kind = LineFilter::Kind::InOrder},
                                           FilterCase{.name = "position_rule_whose_wilds_do_not_stand_in",
                                                      .entries = {S7, S7, S7},
                                                      .wild = W,
                                                      .kind = LineFilter::Kind::InOrder},
                                           FilterCase{.name = "five_entry_rule_of_mixed_sets",
                                                      .entries = {S7 | maskOf(BAR), S7, S7, maskOf(BAR),
                                                                  S7 | maskOf(STAR)},
                                                      .wild = W,
                                                      .multiplierValid = true,
                                                      .kind = LineFilter::Kind::InOrder},
                                           FilterCase{.name = "position_rule_asking_for_respins",
                                                      .entries = {S7, maskOf(BAR), S7},
                                                      .wild = W,
                                                      .multiplierValid = true,
                                                      .respinSymbol = maskOf(STAR),
                                                      .kind = LineFilter::Kind::InOrder},
                                           FilterCase{.name = "scatter_flagged_rule_counting_wilds",
                                                      .entries = {maskOf(STAR), maskOf(STAR), maskOf(STAR)},
                                                      .wild = W,
                                                      .scatter = true,
                                                      .kind = LineFilter::Kind::Count},
                                           FilterCase{.name = "anywhere_rule_is_asked_about_every_line",
                                                      .entries = {S7, maskOf(BAR)},
                                                      .wild = W,
                                                      .multiplierValid = true,
                                                      .kind = LineFilter::Kind::Any}),
                         [](const auto& p) { return p.param.name; });

// A five-row matrix whose window rows (1 to 3) are given per reel, top to bottom.
struct ScatterCase {
    std::string name;
    std::vector<std::vector<int32_t>> window;  // per reel three symbol ids
    std::vector<int32_t> entries;
    // Each pattern gives one matrix row per reel, or -1 for a reel that shows none of the entries.
    // Rows count from 0 at the top of the matrix, so the centre of the window is row 2.
    std::vector<std::vector<int32_t>> ignoreLines = {};
    bool hit = false;
    // Written as reel, then matrix row: {0, 2} is the middle window cell of reel 0.
    std::vector<ReelPosition> positions = {};
};

class ScatterEvaluateTest : public ::velloran::test::ProcessStateTest,
                            public ::testing::WithParamInterface<ScatterCase> {};

// Reels are taken from left to right, and each gives at most one cell: the topmost one that fits
// an entry not yet used. The rule hits once its entries are used up. A reel with two stars
// therefore counts once, and four entries can never be met by three reels.
TEST_P(ScatterEvaluateTest, TakesOneCellPerReelAndHonoursIgnoredRowPatterns) {
    const ScatterCase& c = GetParam();
    // Strips of five positions whose stop 2 shows the window in rows 1 to 3 (rows 0 and 4 blank).
    auto strips = std::make_shared<ReelMatrix::Strips>();
    for (const std::vector<int32_t>& w : c.window) {
        // Reads three ids from each reel of the window, so a row of the table with fewer would be
        // read past its end.
        strips->push_back({BLANK, w[0], w[1], w[2], BLANK});
    }
    auto symbols = test::sampleSymbols();
    auto stops = std::make_shared<ReelMatrix::Stops>(c.window.size(), 2);
    ReelMatrix matrix(stops, strips, 5, symbols);
    Scatter scatter(c.entries, 5, true, c.ignoreLines);
    const ScatterResult result = scatter.evaluate(matrix.getMatrix());
    EXPECT_EQ(result.hit, c.hit);
    // A hit pays the 5 given to the constructor and asks for a respin. An ignored pattern has to
    // look like a plain miss: no pay, no respin and no positions.
    EXPECT_EQ(result.winFactor, c.hit ? 5 : 0);
    EXPECT_EQ(result.respin, c.hit);
    EXPECT_EQ(result.winningPositions, c.positions);
}

const int32_t ST = maskOf(STAR);

// In the last case reel 0 shows SEVEN above STAR; the topmost fitting cell is the SEVEN, which
// uses the second entry and leaves STAR for reel 1. An ignored pattern is compared with a record
// of the whole matrix, not just the taken cells. For {1, 1, 3, -1}, reels 0 and 1 are taken in row
// 1, reel 2 adds the lower of its two stars, and reel 3 adds -1. The record has to equal the
// pattern: with {2, 2, 2} ignored, stars in rows 1, 2 and 2 still hit.
INSTANTIATE_TEST_SUITE_P(
    Scatters, ScatterEvaluateTest,
    ::testing::Values(ScatterCase{.name = "first_three_reels_showing_it_topmost_row",
                                  .window = {{BLANK, STAR, STAR},
                                             {BAR, BLANK, BLANK},
                                             {STAR, BAR, BAR},
                                             {BLANK, BLANK, STAR},
                                             {STAR, STAR, BLANK}},
                                  .entries = {ST, ST, ST},
                                  .hit = true,
                                  .positions = {{0, 2}, {2, 1}, {3, 3}}},
                      ScatterCase{.name = "a_reel_showing_it_twice_gives_one_take",
                                  .window = {{STAR, STAR, BLANK}, {BAR, BAR, BLANK}, {BLANK, BLANK, BAR}},
                                  .entries = {ST, ST, ST}},
                      ScatterCase{.name = "more_entries_than_reels_never_hit",
                                  .window = {{STAR, BLANK, BLANK}, {STAR, BAR, BLANK}, {STAR, BLANK, BAR}},
                                  .entries = {ST, ST, ST, ST}},
                      ScatterCase{.name = "centre_row_pattern_is_ignored",
                                  .window = {{BLANK, STAR, BLANK}, {BAR, STAR, BLANK}, {BLANK, STAR, BAR}},
                                  .entries = {ST, ST, ST},
                                  .ignoreLines = {{2, 2, 2}}},
                      ScatterCase{.name = "another_pattern_still_hits",
                                  .window = {{STAR, BLANK, BLANK}, {BAR, STAR, BLANK}, {BLANK, STAR, BAR}},
                                  .entries = {ST, ST, ST},
                                  .ignoreLines = {{2, 2, 2}},
                                  .hit = true,
                                  .positions = {{0, 1}, {1, 2}, {2, 2}}},
                      ScatterCase{.name = "record_holds_the_lowest_row_and_minus_one",
                                  .window = {{STAR, BLANK, BLANK},
                                             {SEVEN, BLANK, BLANK},
                                             {STAR, BLANK, STAR},
                                             {BLANK, BLANK, BLANK}},
                                  .entries = {ST, maskOf(SEVEN)},
                                  // taken reels hold the taken row, reel 2 its lowest row showing an entry,
                                  // reel 3 none of them
                                  .ignoreLines = {{1, 1, 3, -1}}},
                      ScatterCase{
                          .name = "different_entries_each_taken_once",
                          .window = {{SEVEN, STAR, BLANK}, {STAR, BLANK, BLANK}, {BLANK, BLANK, BLANK}},
                          .entries = {ST, maskOf(SEVEN)},
                          .hit = true,
                          .positions = {{0, 1}, {1, 1}}}),
    [](const auto& p) { return p.param.name; });

// The rows are filled by position, so the order of the fields matters: symbol and count are both
// int32_t, and swapping them would still compile. Losing rows leave positions empty.
struct DoubleWildCase {
    std::string name;
    int32_t symbol;
    int32_t count;
    std::vector<int32_t> line;
    double winFactor;
    std::vector<int32_t> positions = {};
};

class DoubleWildAnyPayLineTest : public ::velloran::test::ProcessStateTest,
                                 public ::testing::WithParamInterface<DoubleWildCase> {};

TEST_P(DoubleWildAnyPayLineTest, PaysExactCountsAndDoublesPerWild) {
    const DoubleWildCase& c = GetParam();
    DoubleWildAnyPayLine rule(c.symbol, c.count, W, 10);
    // The rule gets indices and no cells, so there is nothing to mark and the positions are the
    // only record of what it took.
    const LineResult result = rule.evaluateLine(c.line);
    EXPECT_DOUBLE_EQ(result.winFactor, c.winFactor);
    EXPECT_EQ(result.winningPositions, c.positions);
    // The getter must keep returning the base factor from the constructor, even after a line that
    // paid 20 or 40.
    EXPECT_EQ(rule.winFactor(), 10);
    EXPECT_EQ(rule.numSymbols(), c.count);
}

// Each wild doubles, so {WILD, SEVEN, WILD} pays 10 * 2 * 2 = 40. A rule whose own symbol is the
// wild pays the bare 10, and the seven rule pays nothing for three wilds, so that line is left to
// the wild rule. With a count of 1, two cherries lose.
INSTANTIATE_TEST_SUITE_P(
    Rules, DoubleWildAnyPayLineTest,
    ::testing::Values(DoubleWildCase{"three_sevens", S7, 3, {SEVEN, SEVEN, SEVEN}, 10, {0, 1, 2}},
                      DoubleWildCase{"one_wild_doubles", S7, 3, {SEVEN, WILD, SEVEN}, 20, {0, 1, 2}},
                      DoubleWildCase{"two_wilds_quadruple", S7, 3, {WILD, SEVEN, WILD}, 40, {0, 1, 2}},
                      DoubleWildCase{"wild_rule_pays_flat", W, 3, {WILD, WILD, WILD}, 10, {0, 1, 2}},
                      DoubleWildCase{"wilds_alone_pay_nothing_by_a_seven_rule", S7, 3, {WILD, WILD, WILD}, 0},
                      DoubleWildCase{"count_is_exact", maskOf(CHERRY), 1, {CHERRY, CHERRY, BAR}, 0},
                      DoubleWildCase{"one_cherry", maskOf(CHERRY), 1, {BAR, CHERRY, BLANK}, 10, {1}},
                      DoubleWildCase{"any_bar", ANYBAR, 3, {BAR, BAR3, BAR2}, 10, {0, 1, 2}}),
    [](const auto& p) { return p.param.name; });

TEST(DoubleWildAnyPayLineMaskTest, AWildMaskOf0IsNoWild) {
    // Mask 0 is what an index-0 symbol and any index past the symbol table have: none stands in.
    DoubleWildAnyPayLine rule(S7, 3, 0, 10);
    // If mask 0 counted as a wild, the two cells of index 0 would stand in for sevens and the line
    // would pay 40.
    EXPECT_EQ(rule.evaluateLine(std::vector<int32_t>{SEVEN, NONE, NONE}).winFactor, 0);
    EXPECT_EQ(rule.evaluateLine(std::vector<int32_t>{SEVEN, 17, SEVEN}).winFactor, 0);
    EXPECT_EQ(rule.evaluateLine(std::vector<int32_t>{SEVEN, SEVEN, SEVEN}).winFactor, 10);
    // Here the danger is the opposite: counting the cell of index 0 as a wild would raise the
    // count to two, and the exact count of 1 would no longer be met.
    DoubleWildAnyPayLine anyOne(maskOf(CHERRY), 1, 0, 5);
    EXPECT_EQ(anyOne.evaluateLine(std::vector<int32_t>{CHERRY, NONE, BAR}).winFactor, 5);
}

}  // namespace
}  // namespace velloran
