#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/common/IFeature.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/WinningPayline.h"
#include "games/common/reels/ReelMatrix.h"
#include "games/engines/oldschool/OutcomeCalculator.h"
#include "games/osmultistep/Config.h"
#include "tests/support/ProcessState.h"
#include "tests/support/SampleSlotConfig.h"

namespace velloran {
namespace {

using test::BAR;
using test::BLANK;
using test::CHERRY;
using test::maskOf;
using test::rule;
using test::SampleSlotConfig;
using test::SEVEN;
using test::STAR;
using test::WILD;
using Reels = OutcomeCalculator::Reels;

// Returns the values it is given, in turn, then 0; counts every draw.
class ScriptedRandom : public pf::core::Random {
public:
    double uniform() override {
        ++draws;
        if (values.empty()) {
            return 0;
        }
        const double v = values.front();
        values.pop_front();
        return v;
    }
    // The uniform value that makes Util::randomNumber(0, span - 1) give `value`.
    void next(double value, double span) { values.push_back((value + 0.5) / span); }

    std::deque<double> values;
    int draws = 0;
};

std::unique_ptr<OutcomeCalculator> make(std::shared_ptr<SampleSlotConfig> config, Reels reels,
                                        pf::core::Random* random) {
    auto made = OutcomeCalculator::create(std::move(config), reels, random);
    EXPECT_TRUE(made.ok()) << made.error();
    return made.ok() ? std::move(made.value()) : nullptr;
}

// Every reel the same strip and weights.
std::shared_ptr<SampleSlotConfig> uniformReels(std::size_t reels, std::vector<int32_t> strip,
                                               std::vector<int32_t> weights) {
    auto c = std::make_shared<SampleSlotConfig>();
    c->record().symbols = test::sampleSymbols();
    c->record().reelLayouts = std::make_shared<ISlotMachineConfig::Strips>(reels, strip);
    c->record().reelWeights = std::make_shared<ISlotMachineConfig::IntLists>(reels, weights);
    if (reels == 5) {
        c->record().payLines = test::twentyPayLines();
    }
    return c;
}

TEST(OutcomeDrawTest, EachStopComesUpWithTheWeightOfThePositionBeforeIt) {
    ScriptedRandom random;
    auto unit = make(uniformReels(3, {SEVEN, BAR, CHERRY, BLANK}, {5, 1, 1, 3}), Reels::Three, &random);
    std::map<int32_t, int> seen;
    for (int r = 0; r < 10; ++r) {
        random.next(r, 10);
        ++seen[unit->drawStop(0)];
    }
    // Weights [5, 1, 1, 3]: positions 1, 2, 3 and 0 with 5, 1, 1 and 3 of the 10 draws.
    EXPECT_EQ(seen, (std::map<int32_t, int>{{0, 3}, {1, 5}, {2, 1}, {3, 1}}));
}

TEST(OutcomeDrawTest, ForcedStopsReplaceTheDrawAndLockedReelsKeepTheirs) {
    ScriptedRandom random;
    auto unit = make(uniformReels(3, {SEVEN, BAR, CHERRY, BLANK}, {1, 1, 1, 1}), Reels::Three, &random);
    const auto stops = unit->reelStops();
    unit->overrideReelStop(1, 3);
    for (int spin = 0; spin < 2; ++spin) {
        random.next(1, 4);
        random.next(1, 4);
        random.next(1, 4);
        unit->drawStops();
        EXPECT_EQ(*stops, (OutcomeCalculator::Stops{2, 3, 2}));
    }
    EXPECT_EQ(random.draws, 6);  // the forced reel still draws
    unit->overrideReelStop(1, -1);
    random.next(0, 4);
    random.next(0, 4);
    unit->drawStops({true, false, false});
    EXPECT_EQ(*stops, (OutcomeCalculator::Stops{2, 1, 1}));
    EXPECT_EQ(random.draws, 8);  // the locked reel draws nothing
    EXPECT_EQ(unit->reelStops().get(), stops.get());
}

// Strips whose stop 1 shows a star above a seven on the centre line on every reel.
std::shared_ptr<SampleSlotConfig> sevensUnderStars(std::size_t reels, double scatterFactor, bool combine) {
    auto c = uniformReels(reels, {STAR, SEVEN, BLANK, BLANK, BLANK}, {1, 1, 1, 1, 1});
    c->record().payLines =
        std::make_shared<ISlotMachineConfig::IntLists>(ISlotMachineConfig::IntLists{{1, 1, 1, 1, 1}});
    *c->record().payoutTable = {rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 10)};
    c->record().scatterTable = std::make_shared<ISlotMachineConfig::Scatters>();
    c->record().scatterTable->push_back(std::make_shared<Scatter>(
        std::vector<int32_t>{maskOf(STAR), maskOf(STAR), maskOf(STAR)}, scatterFactor, false));
    c->record().combineLineAndScatterWins = combine;
    return c;
}

struct CombineCase {
    std::string name;
    Reels reels;
    double scatter;
    bool combine;
    double winFactor;
    bool linePositionsKept;
    bool scatterPositions;
};

class OutcomeCombineTest : public ::velloran::test::ProcessStateTest,
                           public ::testing::WithParamInterface<CombineCase> {};

TEST_P(OutcomeCombineTest, ScatterPayIsAddedOrReplacesALowerLinePay) {
    const CombineCase& c = GetParam();
    const auto reels = static_cast<std::size_t>(c.reels);
    auto unit = make(sevensUnderStars(reels, c.scatter, c.combine), c.reels, nullptr);
    unit->reelStops()->assign(reels, 1);
    unit->calculateOutcome();
    EXPECT_DOUBLE_EQ(unit->winFactor(), c.winFactor);
    ASSERT_NE(unit->scatterOutcome(), nullptr);
    EXPECT_TRUE(unit->scatterOutcome()->hit);  // features still see the hit
    EXPECT_EQ(unit->scatterWinningPositions() != nullptr, c.scatterPositions);
    if (c.reels == Reels::Three) {
        EXPECT_EQ(unit->winningPositions().size(), c.linePositionsKept ? 3U : 0U);
        EXPECT_EQ(unit->payline() != nullptr, c.linePositionsKept);
    } else {
        EXPECT_EQ(unit->winningPayLines()->size(), c.linePositionsKept ? 1U : 0U);
        EXPECT_DOUBLE_EQ(unit->outcome().winFactor, 10);  // the line pay, before the scatter table
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcome, OutcomeCombineTest,
    ::testing::Values(CombineCase{"three_combined", Reels::Three, 5, true, 15, true, true},
                      CombineCase{"three_smaller_scatter", Reels::Three, 5, false, 10, true, false},
                      CombineCase{"three_larger_scatter", Reels::Three, 20, false, 20, false, true},
                      CombineCase{"five_combined", Reels::Five, 5, true, 15, true, true},
                      CombineCase{"five_smaller_scatter", Reels::Five, 5, false, 10, true, false},
                      CombineCase{"five_larger_scatter", Reels::Five, 20, false, 20, false, true}),
    [](const auto& p) { return p.param.name; });

TEST(OutcomeLinePayTest, FirstPayingRuleWinsAndTheLastTriedIsTheOutcome) {
    auto c = uniformReels(3, {BAR, BLANK, BLANK}, {1, 1, 1});
    const int32_t anyBar = maskOf(BAR) | maskOf(CHERRY);
    *c->record().payoutTable = {
        rule({anyBar, anyBar, anyBar}, 5), rule({maskOf(BAR), maskOf(BAR), maskOf(BAR)}, 40),
        std::make_shared<MultipleWildMultiplierPayLine>(
            nullptr, std::vector<int32_t>{maskOf(BLANK), maskOf(BLANK), maskOf(BLANK)}, 0, 0, false, true)};
    auto unit = make(c, Reels::Three, nullptr);
    unit->reelStops()->assign(3, 0);
    unit->calculateOutcome();
    EXPECT_EQ(unit->winFactor(), 5);
    EXPECT_EQ(unit->payline(), (*c->record().payoutTable)[0]);
    EXPECT_TRUE(unit->getLine()[0]->isWinning);
    // Three blanks: no rule pays, the last (factor 0, respin) rule's result stands.
    unit->reelStops()->assign(3, 1);
    unit->calculateOutcome();
    EXPECT_EQ(unit->winFactor(), 0);
    EXPECT_TRUE(unit->outcome().respin);
    EXPECT_EQ(unit->payline(), nullptr);
}

TEST(OutcomeLinePayTest, FiveReelsSumEveryPayLineAndNameTheJackpot) {
    // Stop 0 shows SEVEN on row 1, BAR on row 2 and STAR on row 3 of every reel.
    auto c = uniformReels(5, {BAR, STAR, BLANK, BLANK, SEVEN}, {1, 1, 1, 1, 1});
    c->record().payLines = std::make_shared<ISlotMachineConfig::IntLists>(
        ISlotMachineConfig::IntLists{{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {0, 0, 0, 0, 0}});
    *c->record().payoutTable = {
        rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 5, 0, nullptr, true),
        rule({maskOf(SEVEN), maskOf(SEVEN)}, 50),  // never tried on a line the first rule paid
        rule({maskOf(BAR), maskOf(BAR), maskOf(BAR)}, 10),
        rule({maskOf(STAR), maskOf(STAR), maskOf(STAR), maskOf(STAR), maskOf(STAR)}, 3, 0, nullptr, false,
             true)};
    auto unit = make(c, Reels::Five, nullptr);
    auto hub = std::make_shared<SlotMachineSignals>();
    int announced = 0;
    hub->setWinnningPayLines.add([&](const std::shared_ptr<WinningPaylineList>& list) {
        ++announced;
        EXPECT_EQ(list, unit->winningPayLines());
    });
    unit->setSignals(hub);
    unit->reelStops()->assign(5, 0);
    unit->calculateOutcome();
    // Lines 0 and 3 pay 5 (the jackpot rule), line 1 pays 10, and the scatter-flagged rule pays
    // 3 along line 2 (five stars, exactly its length) in the second pass.
    EXPECT_EQ(unit->winFactor(), 23);
    EXPECT_EQ(unit->outcome().winFactor, 23);
    EXPECT_EQ(unit->outcome().jackpot, true);
    const WinningPaylineList& lines = *unit->winningPayLines();
    ASSERT_EQ(lines.size(), 4U);
    std::vector<int32_t> order;
    for (const WinningPayline& line : lines) {
        order.push_back(line.paylineIndex);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(lines[1].winFactor, 10);
    EXPECT_EQ(lines[1].payline, (*c->record().payoutTable)[2]);
    EXPECT_EQ(*lines[3].paylinePositions, (std::vector<int32_t>{2, 2, 2, 2, 2}));
    EXPECT_EQ(lines[0].winningPositions, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(announced, 1);
    // A second evaluation starts from nothing: stop 2 shows stars on row 1 only, which pay along
    // lines 0 and 3 by the scatter-flagged rule, and no jackpot.
    unit->reelStops()->assign(5, 2);
    unit->calculateOutcome();
    EXPECT_EQ(unit->winFactor(), 6);
    EXPECT_EQ(unit->winningPayLines()->size(), 2U);
    EXPECT_EQ(unit->outcome().jackpot, false);
    EXPECT_EQ(announced, 2);
}

// The line pay as it was computed before the rules were split into their passes: every rule of
// the table tried in both passes, on the unit's own matrix, followed by the scatter table.
struct ReferencePay {
    struct Record {
        int32_t line;
        const IPayLine* rule;
        std::vector<int32_t> positions;
        double winFactor;
        bool operator==(const Record&) const = default;
    };
    std::vector<Record> records;
    double linePay = 0;
    double total = 0;
    bool jackpot = false;
    LineResult centre;
    const IPayLine* centreRule = nullptr;
};

ReferencePay referencePay(const ISlotMachineConfig& config, ReelMatrix& matrix, Reels reels) {
    ReferencePay pay;
    const auto& rules = *config.payoutTable();
    if (reels == Reels::Three) {
        std::vector<ReelCell*> cells;
        for (std::size_t k = 0; k < 3; ++k) {
            cells.push_back(&matrix.cell(k, 2));
        }
        for (const auto& rule : rules) {
            rule->evaluateLine(cells, pay.centre);
            if (pay.centre.winFactor > 0) {
                pay.linePay = pay.centre.winFactor;
                pay.centreRule = rule.get();
                break;
            }
        }
    } else {
        const auto& lines = *config.payLines();
        LineResult result;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < lines.size(); ++k) {
                std::vector<ReelCell*> cells;
                for (std::size_t r = 0; r < 5; ++r) {
                    cells.push_back(&matrix.cell(r, static_cast<std::size_t>(lines[k][r] + 1)));
                }
                for (const auto& rule : rules) {
                    if (pass == 0) {
                        rule->evaluateLine(cells, result);
                    } else {
                        rule->evaluateScatter(cells, result);
                    }
                    if (result.winFactor > 0) {
                        pay.linePay += result.winFactor;
                        pay.records.push_back(
                            {static_cast<int32_t>(k), rule.get(), result.winningPositions, result.winFactor});
                        if (pass == 0 && !pay.jackpot) {
                            pay.jackpot = result.jackpot.value_or(false);
                        }
                        break;
                    }
                }
            }
        }
    }
    pay.total = pay.linePay;
    if (const auto& scatters = config.scatterTable()) {
        ScatterResult hit;
        for (const auto& scatter : *scatters) {
            scatter->evaluate(matrix.getMatrix(), hit);
            if (!hit.hit) {
                continue;
            }
            if (config.combineLineAndScatterWins()) {
                pay.total += hit.winFactor;
            } else if (pay.linePay < hit.winFactor) {
                pay.total = hit.winFactor;
                pay.records.clear();
                pay.centreRule = nullptr;
            }
            break;
        }
    }
    return pay;
}

// The five-reel sample with its scatter-flagged rule first, a jackpot rule after a plain one, and
// line and scatter pay combined: the passes must keep the table's order within each.
std::shared_ptr<SampleSlotConfig> scatterFirstSample() {
    auto c = test::fiveReelSample();
    const int32_t wild = maskOf(WILD);
    *c->record().payoutTable = {
        rule({maskOf(STAR), maskOf(STAR), maskOf(STAR)}, 3, wild, nullptr, false, true),
        rule({maskOf(BAR) | maskOf(CHERRY), maskOf(BAR) | maskOf(CHERRY), maskOf(BAR) | maskOf(CHERRY)}, 2,
             wild),
        rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 20, wild, nullptr, true),
        rule({maskOf(WILD), maskOf(WILD)}, 1, 0, nullptr, true),
        rule({maskOf(SEVEN), maskOf(SEVEN)}, 4, 0, nullptr, false, true)};
    c->record().combineLineAndScatterWins = true;
    return c;
}

struct SplitCase {
    std::string name;
    std::function<std::shared_ptr<const ISlotMachineConfig>()> config;
    Reels reels;
    friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
};

class OutcomeSplitPassTest : public ::velloran::test::ProcessStateTest,
                             public ::testing::WithParamInterface<SplitCase> {};

TEST_P(OutcomeSplitPassTest, EverySpinPaysAsWhenEveryRuleWasTriedInBothPasses) {
    const SplitCase& c = GetParam();
    const auto config = c.config();
    pf::core::Random seeded(20261228);
    auto made = OutcomeCalculator::create(config, c.reels, &seeded);
    ASSERT_TRUE(made.ok()) << made.error();
    OutcomeCalculator& unit = **made;
    int paying = 0;
    for (int spin = 0; spin < 3000; ++spin) {
        unit.drawStops();
        unit.calculateOutcome();
        const ReferencePay want = referencePay(*config, *unit.reelMatrix(), c.reels);
        SCOPED_TRACE("spin " + std::to_string(spin));
        ASSERT_EQ(unit.winFactor(), want.total);
        paying += want.total > 0 ? 1 : 0;
        if (c.reels == Reels::Three) {
            ASSERT_EQ(unit.payline().get(), want.centreRule);
            ASSERT_EQ(unit.outcome().winFactor, want.centre.winFactor);
            ASSERT_EQ(unit.outcome().winningPositions, want.centre.winningPositions);
            ASSERT_EQ(unit.outcome().respin, want.centre.respin);
            ASSERT_EQ(unit.outcome().jackpot, want.centre.jackpot);
            continue;
        }
        std::vector<ReferencePay::Record> got;
        for (const WinningPayline& record : *unit.winningPayLines()) {
            got.push_back(
                {record.paylineIndex, record.payline.get(), record.winningPositions, record.winFactor});
        }
        ASSERT_EQ(got, want.records);
        ASSERT_EQ(unit.outcome().winFactor, want.linePay);
        ASSERT_EQ(unit.outcome().jackpot, want.jackpot);
    }
    EXPECT_GT(paying, 100);  // the table means something only if spins pay
}

INSTANTIATE_TEST_SUITE_P(
    Outcome, OutcomeSplitPassTest,
    ::testing::Values(SplitCase{"three_reel_sample", [] { return test::threeReelSample(); }, Reels::Three},
                      SplitCase{"five_reel_sample", [] { return test::fiveReelSample(); }, Reels::Five},
                      SplitCase{"scatter_rule_first", [] { return scatterFirstSample(); }, Reels::Five},
                      SplitCase{"old_school_multi_step",
                                [] { return std::make_shared<osmultistep::Config>(); }, Reels::Three}),
    [](const auto& p) { return p.param.name; });

// Three reels whose strips hold one CHERRY, one BAR and one SEVEN each at distinct positions; no rule
// pays unless the test adds one. Groups: [CHERRY], [BAR], [SEVEN]; combination c names group c.
std::shared_ptr<SampleSlotConfig> nearMissDefinition() {
    auto c = uniformReels(3, {BLANK, CHERRY, BLANK, BAR, BLANK, SEVEN, BLANK}, {1, 1, 1, 1, 1, 1, 1});
    c->record().weighStops = true;
    c->record().weightMax = 9;
    c->record().weightFactorLimit = 2;
    c->record().weighStopsSymbols = std::make_shared<ISlotMachineConfig::IntLists>(
        ISlotMachineConfig::IntLists{{CHERRY}, {BAR}, {SEVEN}});
    c->record().weighStopsSymbolCombos = std::make_shared<ISlotMachineConfig::IntLists>(
        ISlotMachineConfig::IntLists{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    c->record().weights =
        std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{300000, 200000, 100000});
    return c;
}

TEST(OutcomeNearMissTest, GateWeighsOnlyLosingSpinsBelowTheLimit) {
    struct Case {
        int r;
        double winFactor;
        bool tried;
    };
    for (const Case& c :
         {Case{0, 0, true}, Case{1, 0, true}, Case{2, 0, false}, Case{9, 0, false}, Case{0, 5, false}}) {
        ScriptedRandom random;
        auto unit = make(nearMissDefinition(), Reels::Three, &random);
        random.next(c.r, 10);
        EXPECT_EQ(unit->nearMissGate(c.winFactor), c.tried) << c.r << " " << c.winFactor;
        EXPECT_GE(random.draws, 1);  // drawn whether the spin lost or not
        EXPECT_FALSE(unit->nearMissGate(0, false));
    }
}

TEST(OutcomeNearMissTest, CombinationBoundariesGoToTheEarlierCombination) {
    struct Case {
        int r;
        int32_t stop;  // where the chosen symbol stands: CHERRY 1, BAR 3, SEVEN 5
    };
    for (const Case& c :
         {Case{0, 1}, Case{300000, 1}, Case{300001, 3}, Case{500000, 3}, Case{500001, 5}, Case{600000, 5}}) {
        ScriptedRandom random;
        auto unit = make(nearMissDefinition(), Reels::Three, &random);
        random.next(0, 1);  // one pick per group
        random.next(0, 1);
        random.next(0, 1);
        random.next(c.r, 600001);
        EXPECT_TRUE(unit->weighStops());
        EXPECT_EQ(*unit->reelStops(), (OutcomeCalculator::Stops(3, c.stop))) << c.r;
        EXPECT_EQ(unit->winFactor(), 0);
    }
}

TEST(OutcomeNearMissTest, ANearMissNeverMovesALockedReel) {
    ScriptedRandom random;
    auto unit = make(nearMissDefinition(), Reels::Three, &random);
    unit->reelStops()->assign({0, 6, 0});
    random.next(0, 7);  // reels 0 and 2 draw stop 1; reel 1 is locked on stop 6
    random.next(0, 7);
    random.next(0, 10);  // the gate: a near miss
    for (int i = 0; i < 3; ++i) {
        random.next(0, 1);
    }
    random.next(600000, 600001);  // sevens, at stop 5
    unit->evaluateOutcome({false, true, false});
    // The reels view keeps the locked reel still: the result is paid on the stop it shows.
    EXPECT_EQ(*unit->reelStops(), (OutcomeCalculator::Stops{5, 6, 5}));
    EXPECT_EQ(unit->winFactor(), 0);
}

TEST(OutcomeNearMissTest, APayingNearMissIsUndone) {
    auto c = nearMissDefinition();
    *c->record().payoutTable = {rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 50)};
    ScriptedRandom random;
    auto unit = make(c, Reels::Three, &random);
    unit->reelStops()->assign({0, 2, 4});
    for (int i = 0; i < 3; ++i) {
        random.next(0, 1);
    }
    random.next(600000, 600001);  // three sevens
    EXPECT_FALSE(unit->weighStops());
    EXPECT_EQ(*unit->reelStops(), (OutcomeCalculator::Stops{0, 2, 4}));
}

TEST(OutcomeNearMissTest, ForbiddenNeighboursRuleOutAStopButTheStripEndsDoNotWrap) {
    // Reel 0 shows its only CHERRY next to a SEVEN: no near miss at all. The stops are untouched.
    auto c = nearMissDefinition();
    (*c->record().reelLayouts)[0] = {BLANK, SEVEN, CHERRY, BAR, BLANK, BLANK, BLANK};
    c->record().forbiddenWeighSymbols =
        std::make_shared<ISlotMachineConfig::Ints>(ISlotMachineConfig::Ints{SEVEN});
    {
        ScriptedRandom random;
        auto unit = make(c, Reels::Three, &random);
        unit->reelStops()->assign({6, 6, 6});
        for (int i = 0; i < 3; ++i) {
            random.next(0, 1);
        }
        random.next(0, 600001);
        EXPECT_FALSE(unit->weighStops());
        EXPECT_EQ(*unit->reelStops(), (OutcomeCalculator::Stops{6, 6, 6}));
    }
    // At the first position the neighbour beyond the start counts as allowed, even though the
    // strip's last position (its neighbour on the reel) is forbidden.
    (*c->record().reelLayouts)[0] = {CHERRY, BLANK, BLANK, BAR, BLANK, BLANK, SEVEN};
    ScriptedRandom random;
    auto unit = make(c, Reels::Three, &random);
    for (int i = 0; i < 3; ++i) {
        random.next(0, 1);
    }
    random.next(0, 600001);
    EXPECT_TRUE(unit->weighStops());
    EXPECT_EQ(*unit->reelStops(), (OutcomeCalculator::Stops{0, 1, 1}));
}

// A feature that answers what it is told and logs the matrices it is handed.
class ScriptedFeature : public IFeature {
public:
    void setSignals(std::shared_ptr<SlotMachineSignals>) override {}
    bool spinReels(ReelLine) override { return false; }
    double evaluateOutcome(const LineResult& outcome, const ScatterResult*, const std::vector<int32_t>&,
                           const std::vector<ReelPosition>*, const IPayLine*) override {
        seenWin = outcome.winFactor;
        return pay;
    }
    std::shared_ptr<ReelMatrix> calculateOutcome(std::shared_ptr<ReelMatrix> matrix) override {
        handed.push_back(matrix.get());
        return replacement ? replacement : matrix;
    }
    bool dispatchGameResult(const std::string&, double, double) override { return false; }
    bool spinCompletelyDone() override { return false; }
    bool stopWeighingStops(ReelLine) override { return veto; }
    double postSpinActions() override { return 0; }
    void destroy() override {}

    double pay = 0;
    bool veto = false;
    double seenWin = -1;
    std::shared_ptr<ReelMatrix> replacement;
    std::vector<const ReelMatrix*> handed;
};

TEST(OutcomeFeatureTest, FeaturesRewriteTheMatrixAddPayAndMayForbidTheNearMiss) {
    auto c = nearMissDefinition();
    *c->record().payoutTable = {rule({maskOf(SEVEN), maskOf(SEVEN), maskOf(SEVEN)}, 50)};
    auto first = std::make_shared<ScriptedFeature>();
    auto second = std::make_shared<ScriptedFeature>();
    // The first feature hands on a matrix of its own, showing three sevens.
    first->replacement = std::make_shared<ReelMatrix>(std::make_shared<ReelMatrix::Stops>(3, 5),
                                                      c->record().reelLayouts, 5, c->record().symbols);
    second->pay = 2.5;
    c->parts().features =
        std::make_shared<ISlotMachineConfig::Features>(ISlotMachineConfig::Features{first, second});
    ScriptedRandom random;
    auto unit = make(c, Reels::Three, &random);
    EXPECT_EQ(unit->evaluateOutcome(), 52.5);
    EXPECT_EQ(second->handed.front(), first->replacement.get());  // chained
    EXPECT_EQ(unit->reelMatrix(), first->replacement);
    EXPECT_EQ(second->seenWin, 50);
    EXPECT_EQ(random.draws, 4);  // three stops and the gate

    // A losing spin with a veto draws no gate and weighs nothing.
    first->replacement.reset();
    second->pay = 0;
    second->veto = true;
    random.draws = 0;
    EXPECT_EQ(unit->evaluateOutcome(), 0);
    EXPECT_EQ(random.draws, 3);
}

TEST(OutcomeDefinitionTest, RefusesWhatItCannotEvaluateSafely) {
    struct Case {
        std::string name;
        std::function<void(SampleSlotConfig&)> spoil;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"rule_too_long",
         [](SampleSlotConfig& c) {
             c.record().payoutTable->push_back(rule({1, 1, 1, 1}, 5));
         },
         "pay rule 5 wants 4 symbols but a line has 3 cells"},
        {"zero_weight_sum", [](SampleSlotConfig& c) { (*c.record().reelWeights)[1].assign(8, 0); },
         "reel 1: its stop weights sum to 0"},
        {"negative_weight", [](SampleSlotConfig& c) { (*c.record().reelWeights)[2][0] = -1; },
         "negative stop weight"},
        {"weights_do_not_match_strip", [](SampleSlotConfig& c) { (*c.record().reelWeights)[0].pop_back(); },
         "reel 0 has 8 positions but 7 stop weights"},
        {"unknown_symbol", [](SampleSlotConfig& c) { (*c.record().reelLayouts)[2][3] = 42; },
         "reel 2 position 3 holds symbol id 42"},
        {"missing_reel", [](SampleSlotConfig& c) { c.record().reelLayouts->pop_back(); },
         "needs 3 reel strips"},
        {"strip_too_long",
         [](SampleSlotConfig& c) {
             (*c.record().reelLayouts)[0].assign(OutcomeCalculator::kMaxStripLength + 1, BAR);
             (*c.record().reelWeights)[0].assign(OutcomeCalculator::kMaxStripLength + 1, 1);
         },
         "reel 0 has 10001 positions"},
        {"near_miss_group_missing",
         [](SampleSlotConfig& c) {
             c.record().weighStops = true;
             c.record().weighStopsSymbols =
                 std::make_shared<ISlotMachineConfig::IntLists>(ISlotMachineConfig::IntLists{{BAR}});
             c.record().weighStopsSymbolCombos =
                 std::make_shared<ISlotMachineConfig::IntLists>(ISlotMachineConfig::IntLists{{0, 0, 1}});
             c.record().weights =
                 std::make_shared<ISlotMachineConfig::Numbers>(ISlotMachineConfig::Numbers{1});
         },
         "names group 1"},
    };
    for (const Case& c : cases) {
        auto config = test::threeReelSample();
        c.spoil(*config);
        auto made = OutcomeCalculator::create(config, Reels::Three);
        ASSERT_FALSE(made.ok()) << c.name;
        EXPECT_NE(made.error().find(c.message), std::string::npos) << c.name << ": " << made.error();
    }
    // At the bound itself a strip is fine.
    auto config = test::threeReelSample();
    (*config->record().reelLayouts)[0].assign(OutcomeCalculator::kMaxStripLength, BAR);
    (*config->record().reelWeights)[0].assign(OutcomeCalculator::kMaxStripLength, 1);
    EXPECT_TRUE(OutcomeCalculator::create(config, Reels::Three).ok());
    // Five reels: pay lines outside the three middle rows, or of the wrong length.
    auto five = test::fiveReelSample();
    (*five->record().payLines)[4][2] = 3;
    auto refused = OutcomeCalculator::create(five, Reels::Five);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("pay line 4 names row 3"), std::string::npos) << refused.error();
    five = test::fiveReelSample();
    (*five->record().payLines)[0].pop_back();
    EXPECT_FALSE(OutcomeCalculator::create(five, Reels::Five).ok());
}

// The long-run return of a definition, two ways: every stop combination through the outcome unit,
// weighted by the chance the stop weights give it; and a seeded run of 10^6 spins drawn by the unit.
// The outcome is a pure function of the stops, so the run looks each drawn combination's pay up
// once it has been evaluated (the unit evaluates every distinct one); that keeps 10^6 spins fast
// under the sanitizers while every stop is still drawn by the unit's own draw.
void expectFairReturn(const std::shared_ptr<SampleSlotConfig>& config, Reels reels) {
    auto unit = make(config, reels, nullptr);
    const std::size_t n = static_cast<std::size_t>(reels);
    const ISlotMachineConfig::Strips& strips = *config->record().reelLayouts;
    const ISlotMachineConfig::IntLists& weights = *config->record().reelWeights;
    std::size_t combinations = 1;
    for (const auto& strip : strips) {
        combinations *= strip.size();
    }
    std::vector<double> pay(combinations);
    double mean = 0;
    double square = 0;
    OutcomeCalculator::Stops& stops = *unit->reelStops();
    for (std::size_t key = 0; key < combinations; ++key) {
        double chance = 1;
        std::size_t rest = key;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t length = strips[k].size();
            const auto s = static_cast<int32_t>(rest % length);
            rest /= length;
            stops[k] = s;
            double sum = 0;
            for (int32_t w : weights[k]) {
                sum += w;
            }
            // Position s is selected by the weight of position s - 1.
            chance *= weights[k][(static_cast<std::size_t>(s) + length - 1) % length] / sum;
        }
        unit->calculateOutcome();
        pay[key] = unit->winFactor();
        mean += chance * pay[key];
        square += chance * pay[key] * pay[key];
    }
    ASSERT_GT(mean, 0);

    pf::core::Random seeded(20261227);
    auto simulated = make(config, reels, &seeded);
    constexpr int kSpins = 1000000;
    double total = 0;
    for (int spin = 0; spin < kSpins; ++spin) {
        simulated->drawStops();
        std::size_t key = 0;
        for (std::size_t k = n; k-- > 0;) {
            key = key * strips[k].size() + static_cast<std::size_t>((*simulated->reelStops())[k]);
        }
        total += pay[key];
    }
    // Check the lookup against the unit itself on the last drawn combination.
    simulated->calculateOutcome();
    const double lastKeyPay = simulated->winFactor();
    std::size_t key = 0;
    for (std::size_t k = n; k-- > 0;) {
        key = key * strips[k].size() + static_cast<std::size_t>((*simulated->reelStops())[k]);
    }
    EXPECT_EQ(lastKeyPay, pay[key]);

    const double sampleMean = total / kSpins;
    const double error = std::sqrt((square - mean * mean) / kSpins);
    EXPECT_NEAR(sampleMean, mean, 4 * error) << "enumerated " << mean << ", simulated " << sampleMean;
}

TEST(OutcomeFairnessTest, ThreeReelReturnAgreesWithASimulation) {
    expectFairReturn(test::threeReelSample(), Reels::Three);
}

TEST(OutcomeFairnessTest, FiveReelReturnAgreesWithASimulation) {
    expectFairReturn(test::fiveReelSample(), Reels::Five);
}

}  // namespace
}  // namespace velloran
