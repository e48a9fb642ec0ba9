// OldSchoolBigSix through the three-reel engine: its centre-line pay with the 6X multiplying, the
// three-blank respin flag, win bands, stop weights and near misses evaluated by the engine's own
// outcome unit on seeded or scripted draws; its long-run return per spin and per paid spin (free
// respins counted in) by enumeration and by simulation; and the game itself on the offscreen stage
// over its generated bundles: a respin played and reported free, a respin dropped with the game,
// and the game loaded a second time with sounds and features of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/GameConfig.h"
#include "common/NumberFormatUtil.h"
#include "common/map/IntVectorStringMap.h"
#include "games/BuiltInGames.h"
#include "games/common/paylines/IPayLine.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionChecks.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"
#include "games/dynamicgame/StandardEngineParts.h"
#include "games/engines/oldschool/OutcomeCalculator.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/ReelShaker.h"
#include "games/features/RespinFeature.h"
#include "games/features/WinLights.h"
#include "games/frames/SimpleFrame.h"
#include "games/osbigsix/Assets.h"
#include "games/osbigsix/Config.h"
#include "games/osbigsix/OldSchoolBigSix.h"
#include "platform/core/Random.h"
#include "player/Balance.h"
#include "tests/src/games/engines/oldschool/OldSchoolEngineTestSupport.h"
#include "tests/support/ProcessState.h"
#include "tests/support/ScriptedRandom.h"

namespace velloran::test {
namespace {

// Symbol ids of the strips.
enum Id : int32_t { SIX_X = 0, SEVEN = 1, THREE_BAR = 2, TWO_BAR = 3, ONE_BAR = 4, BLANK = 5 };
constexpr int kReels = 3;
constexpr int kStops = 30;
constexpr int32_t kSymbols = 6;

// The title's definition evaluated by the engine's outcome unit, without a stage.
class OsBigSixOutcomeTest : public ProcessStateTest {
protected:
    void SetUp() override {
        ProcessStateTest::SetUp();
        make(&seeded);
    }

    void make(pf::core::Random* source) {
        auto made = OutcomeCalculator::create(config, OutcomeCalculator::Reels::Three, source);
        ASSERT_TRUE(made) << made.error();
        unit = std::move(*made);
    }

    int32_t stopOf(int reel, int32_t id) const {
        const auto& strip = (*config->reelLayouts())[static_cast<std::size_t>(reel)];
        const auto at = std::find(strip.begin(), strip.end(), id);
        return at == strip.end() ? -1 : static_cast<int32_t>(at - strip.begin());
    }

    // The pay of the centre line of these stops, through the features' evaluation as a spin has it.
    double payOfStops(const std::vector<int32_t>& stops) {
        for (int r = 0; r < kReels; ++r) {
            unit->overrideReelStop(static_cast<std::size_t>(r), stops[static_cast<std::size_t>(r)]);
        }
        unit->drawStops();
        unit->calculateOutcome();
        return unit->winFactor();
    }

    double payOfLine(const std::vector<int32_t>& ids) {
        std::vector<int32_t> stops;
        for (int r = 0; r < kReels; ++r) {
            stops.push_back(stopOf(r, ids[static_cast<std::size_t>(r)]));
            EXPECT_GE(stops.back(), 0)
                << "reel " << r << " has no symbol " << ids[static_cast<std::size_t>(r)];
        }
        return payOfStops(stops);
    }

    std::shared_ptr<WinAction> band(double factor) const {
        for (const auto& action : *config->winActions()) {
            if (action->contains(factor)) {
                return action;
            }
        }
        return nullptr;
    }

    // The weight with which stop s is drawn: entry s - 1 (entry 29 for stop 0).
    int32_t weightOfStop(int reel, int32_t stop) const {
        const auto& weights = (*config->reelWeights())[static_cast<std::size_t>(reel)];
        return weights[static_cast<std::size_t>((stop + kStops - 1) % kStops)];
    }

    int32_t idAt(int reel, int32_t stop) const {
        return (*config->reelLayouts())[static_cast<std::size_t>(reel)][static_cast<std::size_t>(stop)];
    }

    std::shared_ptr<osbigsix::Config> config = std::make_shared<osbigsix::Config>();
    pf::core::Random seeded{20261228};
    std::unique_ptr<OutcomeCalculator> unit;
};

struct LineCase {
    const char* name;
    std::vector<int32_t> line;
    double factor;
    bool respin;
    const char* action;  // "" for no win
    double shownFor;
    double doneAfter;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class OsBigSixLines : public OsBigSixOutcomeTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(OsBigSixLines, PayTheirFactorInTheirBandAndOnlyThreeBlanksRespin) {
    const LineCase& c = GetParam();
    EXPECT_DOUBLE_EQ(payOfLine(c.line), c.factor);
    EXPECT_EQ(unit->outcome().respin, c.respin);
    const auto action = band(c.factor);
    if (c.factor == 0) {
        EXPECT_EQ(action, nullptr);
        return;
    }
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->action(), c.action);
    EXPECT_EQ(action->sound(), c.action);
    EXPECT_DOUBLE_EQ(action->winAmountTime(), c.shownFor);
    EXPECT_DOUBLE_EQ(action->completeDelay(), c.doneAfter);
}

INSTANTIATE_TEST_SUITE_P(CentreLine, OsBigSixLines,
                         ::testing::Values(LineCase{.name = "ThreeSixX",
                                                    .line = {SIX_X, SIX_X, SIX_X},
                                                    .factor = 2000,
                                                    .respin = false,
                                                    .action = "jackpot",
                                                    .shownFor = 9.7,
                                                    .doneAfter = 0},
                                           // Each 6X standing in multiplies by 6.
                                           LineCase{.name = "SevenSixXSixX",
                                                    .line = {SEVEN, SIX_X, SIX_X},
                                                    .factor = 40 * 36,
                                                    .respin = false,
                                                    .action = "jackpot",
                                                    .shownFor = 9.7,
                                                    .doneAfter = 0},
                                           LineCase{.name = "TripleBarSixXSixX",
                                                    .line = {THREE_BAR, SIX_X, SIX_X},
                                                    .factor = 288,
                                                    .respin = false,
                                                    .action = "jackpot",
                                                    .shownFor = 9.7,
                                                    .doneAfter = 0},
                                           LineCase{.name = "SevenSixXSeven",
                                                    .line = {SEVEN, SIX_X, SEVEN},
                                                    .factor = 240,
                                                    .respin = false,
                                                    .action = "winBig",
                                                    .shownFor = 4.9,
                                                    .doneAfter = 5.6},
                                           LineCase{.name = "DoubleBarSixXSixX",
                                                    .line = {TWO_BAR, SIX_X, SIX_X},
                                                    .factor = 216,
                                                    .respin = false,
                                                    .action = "winBig",
                                                    .shownFor = 4.9,
                                                    .doneAfter = 5.6},
                                           // The single bars' rule comes before any three bars.
                                           LineCase{.name = "SingleBarSixXSixX",
                                                    .line = {ONE_BAR, SIX_X, SIX_X},
                                                    .factor = 144,
                                                    .respin = false,
                                                    .action = "winBig",
                                                    .shownFor = 4.9,
                                                    .doneAfter = 5.6},
                                           LineCase{.name = "TripleBarSixXTripleBar",
                                                    .line = {THREE_BAR, SIX_X, THREE_BAR},
                                                    .factor = 48,
                                                    .respin = false,
                                                    .action = "winMedium",
                                                    .shownFor = 2.5,
                                                    .doneAfter = 2.8},
                                           LineCase{.name = "ThreeSevens",
                                                    .line = {SEVEN, SEVEN, SEVEN},
                                                    .factor = 40,
                                                    .respin = false,
                                                    .action = "winMedium",
                                                    .shownFor = 2.5,
                                                    .doneAfter = 2.8},
                                           LineCase{.name = "SingleBarSixXDoubleBar",
                                                    .line = {ONE_BAR, SIX_X, TWO_BAR},
                                                    .factor = 12,
                                                    .respin = false,
                                                    .action = "winMedium",
                                                    .shownFor = 2.5,
                                                    .doneAfter = 2.8},
                                           LineCase{.name = "ThreeTripleBars",
                                                    .line = {THREE_BAR, THREE_BAR, THREE_BAR},
                                                    .factor = 8,
                                                    .respin = false,
                                                    .action = "winSmall",
                                                    .shownFor = 0.1,
                                                    .doneAfter = 0.9},
                                           LineCase{.name = "ThreeDoubleBars",
                                                    .line = {TWO_BAR, TWO_BAR, TWO_BAR},
                                                    .factor = 6,
                                                    .respin = false,
                                                    .action = "winSmall",
                                                    .shownFor = 0.1,
                                                    .doneAfter = 0.9},
                                           LineCase{.name = "ThreeSingleBars",
                                                    .line = {ONE_BAR, ONE_BAR, ONE_BAR},
                                                    .factor = 4,
                                                    .respin = false,
                                                    .action = "winSmall",
                                                    .shownFor = 0.1,
                                                    .doneAfter = 0.9},
                                           LineCase{.name = "SingleDoubleTriple",
                                                    .line = {ONE_BAR, TWO_BAR, THREE_BAR},
                                                    .factor = 2,
                                                    .respin = false,
                                                    .action = "winSmall",
                                                    .shownFor = 0.1,
                                                    .doneAfter = 0.9},
                                           // Three blanks pay nothing and grant the respin; 6X with blanks
                                           // pays nothing and grants none.
                                           LineCase{.name = "ThreeBlanks",
                                                    .line = {BLANK, BLANK, BLANK},
                                                    .factor = 0,
                                                    .respin = true,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0},
                                           LineCase{.name = "SixXSixXBlank",
                                                    .line = {SIX_X, SIX_X, BLANK},
                                                    .factor = 0,
                                                    .respin = false,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0},
                                           LineCase{.name = "SixXBlankSixX",
                                                    .line = {SIX_X, BLANK, SIX_X},
                                                    .factor = 0,
                                                    .respin = false,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0},
                                           LineCase{.name = "SixXBlankBlank",
                                                    .line = {SIX_X, BLANK, BLANK},
                                                    .factor = 0,
                                                    .respin = false,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0},
                                           LineCase{.name = "SevenBarBlank",
                                                    .line = {SEVEN, ONE_BAR, BLANK},
                                                    .factor = 0,
                                                    .respin = false,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(OsBigSixOutcomeTest, NoLineOfTheStripsPaysExactlyAHundred) {
    // So band 3 never shows; every factor a stop triple gives lies in one band.
    for (int32_t a = 0; a < kStops; ++a) {
        for (int32_t b = 0; b < kStops; ++b) {
            for (int32_t c = 0; c < kStops; ++c) {
                const double f = payOfStops({a, b, c});
                ASSERT_NE(f, 100) << a << " " << b << " " << c;
                if (f > 0) {
                    ASSERT_NE(band(f), nullptr) << f;
                }
            }
        }
    }
}

TEST_F(OsBigSixOutcomeTest, EachReelLandsItsSymbolsWithTheTitlesWeights) {
    // Out of 300 per reel, symbol ids 0 to 5 on reels 1, 2 and 3.
    const int32_t expected[kSymbols][kReels] = {{9, 10, 3},   {26, 21, 17}, {33, 52, 38},
                                                {47, 34, 43}, {60, 55, 24}, {125, 128, 175}};
    for (int reel = 0; reel < kReels; ++reel) {
        // Every r from 0 to 299 once: the draw of the engine itself.
        std::vector<double> draws;
        for (int r = 0; r < 300; ++r) {
            draws.push_back((r + 0.5) / 300);
        }
        ScriptedRandom scripted(draws);
        make(&scripted);
        std::map<int32_t, int32_t> landed;
        for (int r = 0; r < 300; ++r) {
            ++landed[idAt(reel, unit->drawStop(static_cast<std::size_t>(reel)))];
        }
        for (int32_t id = 0; id < kSymbols; ++id) {
            EXPECT_EQ(landed[id], expected[id][reel]) << "reel " << reel + 1 << " symbol " << id;
        }
    }
    // The shift: the first draw of reel 1 lands on stop 1, its first 6X.
    ScriptedRandom first({0.0});
    make(&first);
    EXPECT_EQ(unit->drawStop(0), 1);
}

TEST_F(OsBigSixOutcomeTest, TheNearMissGateWeighsALosingSpinBelowFourInTenButNeverThreeBlanks) {
    struct Case {
        const char* name;
        std::vector<int32_t> line;
        double gateDraw;
        bool weighed;
    };
    const Case cases[] = {
        {.name = "a losing line, draw 3", .line = {SEVEN, ONE_BAR, BLANK}, .gateDraw = 0.35, .weighed = true},
        {.name = "a losing line, draw 4",
         .line = {SEVEN, ONE_BAR, BLANK},
         .gateDraw = 0.45,
         .weighed = false},
        {.name = "a losing line, draw 9",
         .line = {SEVEN, ONE_BAR, BLANK},
         .gateDraw = 0.95,
         .weighed = false},
        {.name = "three blanks, draw 0", .line = {BLANK, BLANK, BLANK}, .gateDraw = 0.0, .weighed = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three stop draws (forced anyway), then the gate, then the weighing's own draws.
        ScriptedRandom scripted({0, 0, 0, c.gateDraw, 0.5, 0.5, 0.5, 0.5, 0.5, 0.1, 0.5, 0.5, 0.5});
        make(&scripted);
        std::vector<int32_t> stops;
        for (int r = 0; r < kReels; ++r) {
            stops.push_back(stopOf(r, c.line[static_cast<std::size_t>(r)]));
            unit->overrideReelStop(static_cast<std::size_t>(r), stops.back());
        }
        EXPECT_DOUBLE_EQ(unit->evaluateOutcome(), 0);
        EXPECT_EQ(*unit->reelStops() != stops, c.weighed);
    }
}

TEST_F(OsBigSixOutcomeTest, AWeighedNearMissIsOneOfTheCombinationsAndNeverPaysOrRespins) {
    const auto& groups = *config->weighStopsSymbols();
    const auto& combos = *config->weighStopsSymbolCombos();
    std::vector<int> seen(combos.size(), 0);
    constexpr int kTries = 20000;
    for (int i = 0; i < kTries; ++i) {
        unit->drawStops();
        ASSERT_TRUE(unit->weighStops()) << "spin " << i;
        EXPECT_DOUBLE_EQ(unit->winFactor(), 0);
        EXPECT_FALSE(unit->outcome().respin);
        std::vector<int32_t> line;
        for (int r = 0; r < kReels; ++r) {
            line.push_back(idAt(r, (*unit->reelStops())[static_cast<std::size_t>(r)]));
        }
        bool matched = false;
        for (std::size_t c = 0; c < combos.size(); ++c) {
            bool all = true;
            for (int r = 0; r < kReels; ++r) {
                const auto& group = groups[static_cast<std::size_t>(combos[c][static_cast<std::size_t>(r)])];
                all = all && std::count(group.begin(), group.end(), line[static_cast<std::size_t>(r)]) > 0;
            }
            if (all) {
                ++seen[c];
                matched = true;
            }
        }
        EXPECT_TRUE(matched);
        EXPECT_NE(line, (std::vector<int32_t>{BLANK, BLANK, BLANK}));
    }
    // Weights 300000 to 50000 of 1000000: every combination turns up, the first most often.
    for (std::size_t c = 0; c < seen.size(); ++c) {
        EXPECT_GT(seen[c], 0) << c;
    }
    EXPECT_NEAR(seen[0] / double(kTries), 0.3, 0.015);
    EXPECT_NEAR(seen[1] / double(kTries), 0.2, 0.015);
}

// The long-run return: every stop triple, weighted by its draw, through the engine's evaluation.
// A paid spin brings on average 1 / (1 - p) spins, p the chance of three blanks, since each respin
// is an independent spin of the same reels.
TEST_F(OsBigSixOutcomeTest, TheLongRunReturnPerSpinAndPerPaidSpinAreTheirEnumeratedValues) {
    // The returns that the tables give, printed below.
    constexpr double kExpectedPerSpin = 0.842482;
    constexpr double kExpectedPerPaidSpin = 0.939959;
    double sum = 0;
    double squares = 0;
    double total = 0;
    double respins = 0;
    for (int32_t a = 0; a < kStops; ++a) {
        for (int32_t b = 0; b < kStops; ++b) {
            for (int32_t c = 0; c < kStops; ++c) {
                const double w =
                    static_cast<double>(weightOfStop(0, a)) * weightOfStop(1, b) * weightOfStop(2, c);
                const double f = payOfStops({a, b, c});
                sum += w * f;
                squares += w * f * f;
                total += w;
                if (unit->outcome().respin) {
                    respins += w;
                }
            }
        }
    }
    EXPECT_DOUBLE_EQ(total, 300.0 * 300 * 300);
    const double perSpin = sum / total;
    const double p = respins / total;
    const double perPaidSpin = perSpin / (1 - p);
    const double sigma = std::sqrt(squares / total - perSpin * perSpin);
    std::printf(
        "osbigsix: long-run return %.6f per spin (standard deviation %.4f), respin chance %.6f, "
        "%.6f per paid spin with its respins\n",
        perSpin, sigma, p, perPaidSpin);
    // Three blanks: 125 x 128 x 175 of 300^3.
    EXPECT_DOUBLE_EQ(p, 125.0 * 128 * 175 / (300.0 * 300 * 300));
    EXPECT_NEAR(perSpin, kExpectedPerSpin, 5e-7);
    EXPECT_NEAR(perPaidSpin, kExpectedPerPaidSpin, 5e-7);
}

// Seeded spins through the same evaluation, near-miss gate included, each respin its outcome
// grants spun at once and counted to the paid spin that led to it. A spin costs some 20 us in the
// sanitizer build, so 150,000 spins keep the test near 3 s: the return then agrees within four
// standard errors (4 x 17.9 / sqrt(150000) = 0.18 of the bet, the 2000 jackpot dominating the
// spread), while the chances of a win and of a respin are held to 4 binomial errors (about 0.003).
TEST_F(OsBigSixOutcomeTest, SeededSpinsAgreeWithTheEnumeratedReturnAndChances) {
    // The enumeration again, for the chance of a win and the spread.
    double sum = 0;
    double squares = 0;
    double wins = 0;
    double grants = 0;
    constexpr double kTotal = 300.0 * 300 * 300;
    for (int32_t a = 0; a < kStops; ++a) {
        for (int32_t b = 0; b < kStops; ++b) {
            for (int32_t c = 0; c < kStops; ++c) {
                const double w = static_cast<double>(weightOfStop(0, a)) * weightOfStop(1, b) *
                                 weightOfStop(2, c) / kTotal;
                const double f = payOfStops({a, b, c});
                sum += w * f;
                squares += w * f * f;
                wins += f > 0 ? w : 0;
                grants += unit->outcome().respin ? w : 0;
            }
        }
    }
    const double sigma = std::sqrt(squares - sum * sum);
    for (int r = 0; r < kReels; ++r) {
        unit->overrideReelStop(static_cast<std::size_t>(r), -1);
    }

    constexpr int kSpins = 150'000;
    double won = 0;
    int paid = 0;
    int respins = 0;
    int hits = 0;
    bool free = false;  // the spin before granted a respin
    for (int i = 0; i < kSpins; ++i) {
        if (!free) {
            ++paid;
        }
        const double f = unit->evaluateOutcome();
        won += f;
        hits += f > 0 ? 1 : 0;
        free = unit->outcome().respin;
        respins += free ? 1 : 0;
    }
    const double n = kSpins;
    std::printf(
        "osbigsix: simulated return %.6f per spin, %.6f per paid spin, over %d spins (%d respins, "
        "%d wins)\n",
        won / n, won / paid, kSpins, respins, hits);
    const double error = 4 * sigma / std::sqrt(n);
    EXPECT_NEAR(won / n, sum, error);
    EXPECT_NEAR(won / paid, sum / (1 - grants), 1.5 * error / (1 - grants));
    EXPECT_NEAR(hits / n, wins, 4 * std::sqrt(wins * (1 - wins) / n));
    EXPECT_NEAR(respins / n, grants, 4 * std::sqrt(grants * (1 - grants) / n));
}

TEST_F(OsBigSixOutcomeTest, ThePayTableLabelsPriceTheirRulesAtTheBetAndTheLastSaysRespin) {
    const auto& rules = *config->payoutTable();
    std::vector<std::string> shown;
    for (const auto& item : *config->payoutTableLayout()) {
        EXPECT_EQ(item->fontType(), "HEAVY");
        shown.push_back(
            item->text()
                ? *item->text()
                : NumberFormatUtil::format(
                      rules[static_cast<std::size_t>(item->payoutTableIndex())]->getWinFactor() * 100));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"200,000", "4,000", "800", "600", "400", "200", "RESPIN"}));
    EXPECT_EQ((*config->payoutTableLayout()).back()->payoutTableIndex(), 6);
}

TEST(OsBigSixConfigTest, EachInstanceBuildsItsOwnSoundsFeaturesAndFrameOverSharedTables) {
    auto first = std::make_shared<osbigsix::Config>();
    auto second = std::make_shared<osbigsix::Config>();
    EXPECT_EQ(first->payoutTable(), second->payoutTable());
    EXPECT_EQ(first->reelLayouts(), second->reelLayouts());
    EXPECT_EQ(first->symbols(), second->symbols());
    EXPECT_NE(first->sounds(), second->sounds());
    EXPECT_NE(first->spinSounds(), second->spinSounds());
    EXPECT_NE(first->features(), second->features());
    EXPECT_NE(first->frame(), second->frame());

    using osbigsix::Assets;
    struct Entry {
        const char* file;
        double volume;
        bool callback;
        double delay;
    };
    const std::map<std::string, std::vector<Entry>> expected = {
        {"spinButton", {{Assets::SpinButtonSound, 0.5, false, 0}}},
        {"reelStop", {{Assets::ReelStopSound, 0.15, false, 0}}},
        {"hit", {{Assets::HitSound, 0.8, false, 0}}},
        {"winSmall",
         {{Assets::HitSound, 0.4, false, 0},
          {Assets::Win1Sound, 1, false, 0},
          {Assets::Win1Sound, 0.8, false, 0.4}}},
        {"winMedium",
         {{Assets::HitSound, 0.4, false, 0},
          {Assets::Win1Sound, 1, false, 0},
          {Assets::Win2Sound, 0.8, false, 0.4}}},
        {"winBig",
         {{Assets::HitSound, 0.4, false, 0},
          {Assets::Win1Sound, 1, false, 0},
          {Assets::Win3Sound, 0.8, false, 0.4}}},
        {"jackpot",
         {{Assets::JackpotSound, 0.6, false, 0},
          {Assets::Jackpot2Sound, 0.6, true, 0},
          {Assets::Jackpot3Sound, 0.4, false, 2}}},
        {"knack", {{Assets::KnackSound, 1, true, 0}}},
        {"respin", {{Assets::RespinSound, 1, false, 0}}},
    };
    const SoundMap& sounds = *first->sounds();
    EXPECT_EQ(sounds.size(), expected.size());
    EXPECT_EQ(sounds.get("ambientSound"), nullptr);  // no music
    for (const auto& [name, entries] : expected) {
        const SoundMap::Sounds* list = sounds.get(name);
        ASSERT_NE(list, nullptr) << name;
        ASSERT_EQ(list->size(), entries.size()) << name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const SoundData& d = *(*list)[i];
            EXPECT_EQ(std::get<std::string>(d.soundClass()), entries[i].file) << name << " " << i;
            EXPECT_DOUBLE_EQ(d.volume(), entries[i].volume) << name << " " << i;
            EXPECT_EQ(d.callback(), entries[i].callback) << name << " " << i;
            EXPECT_DOUBLE_EQ(d.delay(), entries[i].delay) << name << " " << i;
            EXPECT_DOUBLE_EQ(d.repeats(), 0) << name << " " << i;
        }
    }
    for (const char* name : {"winMedium", "winBig"}) {
        EXPECT_EQ((*sounds.get(name))[0], (*sounds.get("winSmall"))[0]);
        EXPECT_EQ((*sounds.get(name))[1], (*sounds.get("winSmall"))[1]);
    }
    ASSERT_EQ(first->spinSounds()->size(), 2u);
    EXPECT_EQ(std::get<std::string>((*first->spinSounds())[0]->soundClass()), Assets::Spin1Sound);
    EXPECT_EQ(std::get<std::string>((*first->spinSounds())[1]->soundClass()), Assets::Spin2Sound);
    for (const auto& spin : *first->spinSounds()) {
        EXPECT_DOUBLE_EQ(spin->volume(), 0.7);
    }
    EXPECT_TRUE(first->randomSpinSounds());
    // The 6X (index 1) plays "hit", every other symbol "reelStop".
    EXPECT_EQ(first->reelStopSounds()->get(1), std::vector<std::string>{"hit"});
    for (int32_t index = 2; index <= kSymbols; ++index) {
        EXPECT_EQ(first->reelStopSounds()->get(index), std::vector<std::string>{"reelStop"}) << index;
    }

    // The features, in order: the respin with its defaults, the reel shaker, the win lights.
    const auto& features = *first->features();
    ASSERT_EQ(features.size(), 3u);
    const auto* respin = dynamic_cast<const RespinFeature*>(features[0].get());
    const auto* shaker = dynamic_cast<const ReelShaker*>(features[1].get());
    const auto* lights = dynamic_cast<const WinLights*>(features[2].get());
    ASSERT_TRUE(respin && shaker && lights);
    EXPECT_DOUBLE_EQ(respin->params().delay, 1.2);
    EXPECT_EQ(respin->params().shake, 0);
    EXPECT_FALSE(respin->params().tickTock);
    EXPECT_FALSE(respin->params().hasTextColors);
    EXPECT_EQ(respin->params().reelsBg, "");
    EXPECT_EQ(shaker->params().winShakeCount, 2);
    EXPECT_EQ(shaker->params().symbolsShakingOnStop, std::vector<int32_t>{Symbol::getBitMask(1)});
    EXPECT_EQ(shaker->params().stopShakeCounts, std::vector<int32_t>{4});
    const int32_t blank = Symbol::getBitMask(6);
    EXPECT_EQ(shaker->params().lines, (std::vector<std::vector<int32_t>>{{blank, blank, blank}}));
    EXPECT_EQ(shaker->params().lineShakeCounts, (std::vector<int32_t>{4, 4, 4}));
    EXPECT_EQ(lights->params().resourceName, "win_light");
    EXPECT_DOUBLE_EQ(lights->params().offset, 84);
    EXPECT_NE(dynamic_cast<SimpleFrame*>(first->frame().get()), nullptr);
}

TEST(OsBigSixConfigTest, TheTablesPassTheDefinitionChecksAndEveryNearMissCanBePlaced) {
    osbigsix::Config config;
    DefinitionFaults faults;
    DefinitionChecks::check(config, kReels, faults);
    EXPECT_TRUE(faults.empty()) << faults.summary();
    EXPECT_EQ(config.spinDurations()->getDurations(), (std::vector<double>{1.1, 1.45, 1.7}));
    EXPECT_DOUBLE_EQ(config.bounceTime(), 0.08);
    EXPECT_DOUBLE_EQ(config.bounceLength(), 3);
    const auto& groups = *config.weighStopsSymbols();
    for (const auto& combo : *config.weighStopsSymbolCombos()) {
        ASSERT_EQ(combo.size(), 3u);
        for (int r = 0; r < kReels; ++r) {
            const auto& strip = (*config.reelLayouts())[static_cast<std::size_t>(r)];
            for (int32_t id : groups[static_cast<std::size_t>(combo[static_cast<std::size_t>(r)])]) {
                EXPECT_NE(std::find(strip.begin(), strip.end(), id), strip.end())
                    << "reel " << r + 1 << " id " << id;
            }
        }
    }
}

TEST(OsBigSixConfigTest, TheTitleIsRegisteredUnderItsGameId) {
    registerBuiltInGames();
    ASSERT_TRUE(GameConfig::GAME_CLASSES().containsKey("osbigsix"));
    auto game = GameConfig::GAME_CLASSES().get("osbigsix")();
    ASSERT_NE(dynamic_cast<OldSchoolBigSix*>(game.get()), nullptr);
    EXPECT_EQ(game->getName(), "osbigsix");
}

// The title on the offscreen stage over its generated bundles, with a recording sound player.
class OsBigSixGameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        SlotSignals::freeSpin.add([this](const std::string& game, double factor, double bet, int32_t count,
                                         int32_t total, const std::optional<std::string>& gift) {
            ++freeSpins;
            log.add("free " + game + " " + std::to_string(static_cast<int>(factor)) + " " +
                    std::to_string(static_cast<int>(bet)) + " " + std::to_string(count) + " " +
                    std::to_string(total) + (gift ? " gift" : ""));
        });
        SlotSignals::preSpin.add([this] { log.add("preSpin"); });
    }

    bool startTitle(OldSchoolEngineParts with) {
        return startTitle(std::make_shared<OldSchoolBigSix>(std::move(with)));
    }
    bool startTitle(std::shared_ptr<OldSchoolBigSix> game) {
        loaded = false;
        engine = std::move(game);
        engine->init(pf::display::Sprite::create(), nullptr);
        stage->addChild(engine);
        for (int i = 0; i < 30 && !loaded; ++i) {
            advance(kStep);
        }
        engine->show();
        return loaded && engine->definitionError().empty();
    }
    bool startTitle() { return startTitle(recordingParts()); }
    OldSchoolEngineParts recordingParts() {
        OldSchoolEngineParts p = parts();
        auto made = p.soundPlayer;
        p.soundPlayer = [this, made](const ISlotMachineConfig& definition) {
            auto player = made(definition);
            for (const char* name : {"spinButton", "reelStop", "hit", "winSmall", "winMedium", "winBig",
                                     "jackpot", "knack", "respin"}) {
                if (definition.sounds()->get(name)) {
                    sound->known[name] = true;
                }
            }
            return player;
        };
        return p;
    }

    void forceLine(const std::vector<int32_t>& ids) {
        const auto strips = engine->getReelLayouts();
        std::vector<int32_t> stops;
        for (std::size_t r = 0; r < ids.size(); ++r) {
            stops.push_back(static_cast<int32_t>(std::find(strips[r].begin(), strips[r].end(), ids[r]) -
                                                 strips[r].begin()));
        }
        force(stops);
    }
    void unforce() { force({-1, -1, -1}); }
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> names;
        for (const std::string& name : log.names()) {
            if (name.rfind("sound ", 0) == 0 && name != "sound stop" && name != "sound destroy") {
                names.push_back(name);
            }
        }
        return names;
    }

    // Seconds of the n-th entry named so (from 0); -1 when there is none.
    double nth(const std::string& what, int n) const {
        for (const SpinLog::Entry& e : log.entries) {
            if (e.what == what && n-- == 0) {
                return e.at;
            }
        }
        return -1;
    }
    std::vector<std::string> entriesFrom(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const SpinLog::Entry& e : log.entries) {
            if (e.what.rfind(prefix, 0) == 0) {
                out.push_back(e.what);
            }
        }
        return out;
    }
    // Runs frames until the named entry has been logged `count` times, for at most `seconds`.
    bool runUntil(const std::string& what, int count, double seconds) {
        for (double t = 0; t < seconds && log.count(what) < count; t += kStep) {
            advance(kStep);
        }
        return log.count(what) >= count;
    }

    int freeSpins = 0;
};

TEST_F(OsBigSixGameTest, ThreeBlanksEarnAFreeRespinThatIsReportedFreeAndMayEarnTheNext) {
    struct Case {
        const char* name;
        std::vector<std::vector<int32_t>> lines;  // the paid spin's line, then each respin's
        std::vector<std::string> free;            // the free-spin reports
    };
    const Case cases[] = {
        {.name = "three blanks, then three sevens",
         .lines = {{BLANK, BLANK, BLANK}, {SEVEN, SEVEN, SEVEN}},
         .free = {"free osbigsix 40 100 1 1"}},
        {.name = "three blanks twice, then a losing line",
         .lines = {{BLANK, BLANK, BLANK}, {BLANK, BLANK, BLANK}, {SEVEN, ONE_BAR, BLANK}},
         .free = {"free osbigsix 0 100 1 1", "free osbigsix 0 100 1 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(startTitle());
        EXPECT_TRUE(errors->reports.empty());
        log.entries.clear();
        results = 0;
        freeSpins = 0;
        forceLine(c.lines[0]);
        press();
        for (std::size_t k = 1; k < c.lines.size(); ++k) {
            // The next line is forced once the respin is announced, before it starts.
            ASSERT_TRUE(runUntil("sound respin", static_cast<int>(k), 10)) << "respin " << k;
            forceLine(c.lines[k]);
        }
        ASSERT_TRUE(runUntil("spinCompletelyDone", static_cast<int>(c.lines.size()), 20));
        advance(3);
        EXPECT_EQ(results, 1) << "only the first spin is a paid result";
        EXPECT_EQ(entriesFrom("free "), c.free);
        EXPECT_EQ(log.count("preSpin"), static_cast<int>(c.lines.size())) << "no spin after the last";
        for (int k = 0; k + 1 < static_cast<int>(c.lines.size()); ++k) {
            // Announced 0.35 s after the reels stop; the respin starts 1.2 s later.
            const double announced = nth("sound respin", k);
            EXPECT_NEAR(announced - nth("reelsStopped", k), 0.35, 2 * kStep);
            EXPECT_NEAR(nth("preSpin", k + 1) - announced, 1.2, 2 * kStep);
        }
        engine->destroy();
        engine.reset();
    }
}

TEST_F(OsBigSixGameTest, ReelOneStoppingOnTheSixXPlaysHitAndReelThreeAlwaysPlaysReelStop) {
    ASSERT_TRUE(startTitle());
    log.entries.clear();
    forceLine({SIX_X, ONE_BAR, SIX_X});
    press();
    ASSERT_TRUE(runUntil("spinCompletelyDone", 1, 10));
    std::vector<std::string> stops;
    for (const std::string& name : soundsPlayed()) {
        if (name == "sound hit" || name == "sound reelStop") {
            stops.push_back(name);
        }
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"sound hit", "sound reelStop", "sound reelStop"}));
}

TEST_F(OsBigSixGameTest, LeavingTheGameBeforeTheRespinStartsDropsIt) {
    ASSERT_TRUE(startTitle());
    log.entries.clear();
    forceLine({BLANK, BLANK, BLANK});
    press();
    ASSERT_TRUE(runUntil("sound respin", 1, 10));
    advance(0.5);  // within the 1.2 s before the respin
    engine->destroy();
    engine.reset();
    advance(5);
    EXPECT_EQ(log.count("preSpin"), 1);
    EXPECT_EQ(freeSpins, 0);
    EXPECT_EQ(results, 1);
}

TEST_F(OsBigSixGameTest, LoadedASecondTimeItBuildsFreshSoundsAndFeaturesAndPlaysAsTheFirstTime) {
    const auto playOnce = [this]() {
        log.entries.clear();
        forceLine({SEVEN, SIX_X, SEVEN});
        press();
        EXPECT_TRUE(runUntil("spinCompletelyDone", 1, 12));
        EXPECT_DOUBLE_EQ(engine->getWinFactor(), 240);
        return soundsPlayed();
    };
    // The real sound player the first time round, so that the destroy empties the real map.
    OldSchoolEngineParts standard = standardEngineParts();
    standard.random = &random;
    standard.topBanner = nullptr;
    ASSERT_TRUE(startTitle(standard));
    const auto firstConfig = engine->getConfig();
    const auto firstSounds = firstConfig->sounds();
    const auto firstFeatures = firstConfig->features();
    EXPECT_EQ(firstSounds->size(), 9u);
    engine->destroy();
    engine.reset();
    EXPECT_EQ(firstSounds->size(), 0u);  // released with the game

    std::vector<std::vector<std::string>> rounds;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(startTitle()) << round;
        const auto config = engine->getConfig();
        EXPECT_NE(config, firstConfig);
        EXPECT_NE(config->sounds(), firstSounds);
        EXPECT_EQ(config->sounds()->size(), 9u);
        EXPECT_NE(config->features(), firstFeatures);
        for (std::size_t i = 0; i < config->features()->size(); ++i) {
            EXPECT_NE((*config->features())[i], (*firstFeatures)[i]) << i;
        }
        EXPECT_EQ(config->payoutTable(), firstConfig->payoutTable());
        rounds.push_back(playOnce());
        engine->destroy();
        engine.reset();
    }
    EXPECT_EQ(rounds[0], rounds[1]);
    EXPECT_EQ(rounds[0], (std::vector<std::string>{"sound spinButton", "sound spin", "sound reelStop",
                                                   "sound hit", "sound reelStop", "sound winBig"}));
}

}  // namespace
}  // namespace velloran::test
