// OldSchoolBigSix through the three-reel engine: its centre-line pay with the 6X multiplying, the
// three-blank respin flag, win bands, stop weights and near misses evaluated by the engine's own
// outcome unit on seeded or scripted draws; its long-run return per spin and per paid spin (free
// respins counted in) by enumeration and by simulation; and the game itself on the offscreen stage
// over its generated bundles: a respin played and reported free, a respin dropped with the game,
// and the game loaded a second time with sounds and features of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/map/IntVectorStringMap.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionChecks.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/sound/SoundMap.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/ReelShaker.h"
#include "games/features/RespinFeature.h"
#include "games/features/WinLights.h"
#include "games/frames/SimpleFrame.h"
#include "games/osbigsix/Assets.h"
#include "games/osbigsix/Config.h"
#include "games/osbigsix/OldSchoolBigSix.h"
#include "player/Balance.h"
#include "tests/src/games/engines/oldschool/OldSchoolTitleTestSupport.h"

namespace velloran::test {
namespace {

// Symbol ids of the strips.
enum Id : int32_t { SIX_X = 0, SEVEN = 1, THREE_BAR = 2, TWO_BAR = 3, ONE_BAR = 4, BLANK = 5 };
// Also the width of every forced line, and the bound of the loops that go over the reels.
constexpr int kReels = 3;
// Stops on each strip, so a stop index runs from 0 to 29 and the three reels together give 30 x 30
// x 30 = 27,000 stop triples.
constexpr int kStops = 30;
// The ids run from 0 to 5, but the config's symbol indices count from 1: index = id + 1. So the 6X
// is id 0 and index 1, the blank id 5 and index 6. The config test below uses the indices.
constexpr int32_t kSymbols = 6;

using OsBigSixOutcomeTest = TitleOutcomeTest<osbigsix::Config, kReels, kStops>;

// The outcome fixture supplies the engine's evaluation and WithParamInterface supplies GetParam(),
// so each LineCase runs as a test of its own on a fresh fixture, and one wrong line does not hide
// the others.
class OsBigSixLines : public OsBigSixOutcomeTest, public ::testing::WithParamInterface<LineCase> {};

// The helper compares everything a LineCase holds, so a row that pays nothing must still state its
// empty action, its zero times and its respin flag.
TEST_P(OsBigSixLines, PayTheirFactorInTheirBandAndOnlyThreeBlanksRespin) {
    expectLinePaysInItsBand(GetParam());
}

// The factors follow from the natural pays: triple bars 8 x 36 = 288, double bars 6 x 36 = 216,
// single bars 4 x 36 = 144, mixed bars 2 x 6 = 12. Three 6X have a fixed pay of 2000. The rows
// also stand on both sides of each band change: 8 is small and 12 medium, 48 medium and 144 big,
// 240 big and 288 jackpot. A row's name becomes part of the test's name, so it must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(CentreLine, OsBigSixLines,
                         ::testing::Values(LineCase{.name = "ThreeSixX",
                                                    .line = {SIX_X, SIX_X, SIX_X},
                                                    .factor = 2000,
                                                    .action = "jackpot",
                                                    .shownFor = 9.7,
                                                    .doneAfter = 0,
                                                    .respin = false},
                                           // Each 6X standing in multiplies by 6.
                                           LineCase{.name = "SevenSixXSixX",
                                                    .line = {SEVEN, SIX_X, SIX_X},
                                                    .factor = 40 * 36,
                                                    .action = "jackpot",
                                                    .shownFor = 9.7,
                                                    .doneAfter = 0,
                                                    .respin = false},
                                           LineCase{.name = "TripleBarSixXSixX",
                                                    .line = {THREE_BAR, SIX_X, SIX_X},
                                                    .factor = 288,
                                                    .action = "jackpot",
                                                    .shownFor = 9.7,
                                                    .doneAfter = 0,
                                                    .respin = false},
                                           LineCase{.name = "SevenSixXSeven",
                                                    .line = {SEVEN, SIX_X, SEVEN},
                                                    .factor = 240,
                                                    .action = "winBig",
                                                    .shownFor = 4.9,
                                                    .doneAfter = 5.6,
                                                    .respin = false},
                                           LineCase{.name = "DoubleBarSixXSixX",
                                                    .line = {TWO_BAR, SIX_X, SIX_X},
                                                    .factor = 216,
                                                    .action = "winBig",
                                                    .shownFor = 4.9,
                                                    .doneAfter = 5.6,
                                                    .respin = false},
                                           // The single bars' rule comes before any three bars.
                                           LineCase{.name = "SingleBarSixXSixX",
                                                    .line = {ONE_BAR, SIX_X, SIX_X},
                                                    .factor = 144,
                                                    .action = "winBig",
                                                    .shownFor = 4.9,
                                                    .doneAfter = 5.6,
                                                    .respin = false},
                                           LineCase{.name = "TripleBarSixXTripleBar",
                                                    .line = {THREE_BAR, SIX_X, THREE_BAR},
                                                    .factor = 48,
                                                    .action = "winMedium",
                                                    .shownFor = 2.5,
                                                    .doneAfter = 2.8,
                                                    .respin = false},
                                           LineCase{.name = "ThreeSevens",
                                                    .line = {SEVEN, SEVEN, SEVEN},
                                                    .factor = 40,
                                                    .action = "winMedium",
                                                    .shownFor = 2.5,
                                                    .doneAfter = 2.8,
                                                    .respin = false},
                                           LineCase{.name = "SingleBarSixXDoubleBar",
                                                    .line = {ONE_BAR, SIX_X, TWO_BAR},
                                                    .factor = 12,
                                                    .action = "winMedium",
                                                    .shownFor = 2.5,
                                                    .doneAfter = 2.8,
                                                    .respin = false},
                                           LineCase{.name = "ThreeTripleBars",
                                                    .line = {THREE_BAR, THREE_BAR, THREE_BAR},
                                                    .factor = 8,
                                                    .action = "winSmall",
                                                    .shownFor = 0.1,
                                                    .doneAfter = 0.9,
                                                    .respin = false},
                                           LineCase{.name = "ThreeDoubleBars",
                                                    .line = {TWO_BAR, TWO_BAR, TWO_BAR},
                                                    .factor = 6,
                                                    .action = "winSmall",
                                                    .shownFor = 0.1,
                                                    .doneAfter = 0.9,
                                                    .respin = false},
                                           LineCase{.name = "ThreeSingleBars",
                                                    .line = {ONE_BAR, ONE_BAR, ONE_BAR},
                                                    .factor = 4,
                                                    .action = "winSmall",
                                                    .shownFor = 0.1,
                                                    .doneAfter = 0.9,
                                                    .respin = false},
                                           LineCase{.name = "SingleDoubleTriple",
                                                    .line = {ONE_BAR, TWO_BAR, THREE_BAR},
                                                    .factor = 2,
                                                    .action = "winSmall",
                                                    .shownFor = 0.1,
                                                    .doneAfter = 0.9,
                                                    .respin = false},
                                           // Three blanks pay nothing and grant the respin; 6X with blanks
                                           // pays nothing and grants none.
                                           LineCase{.name = "ThreeBlanks",
                                                    .line = {BLANK, BLANK, BLANK},
                                                    .factor = 0,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0,
                                                    .respin = true},
                                           LineCase{.name = "SixXSixXBlank",
                                                    .line = {SIX_X, SIX_X, BLANK},
                                                    .factor = 0,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0,
                                                    .respin = false},
                                           LineCase{.name = "SixXBlankSixX",
                                                    .line = {SIX_X, BLANK, SIX_X},
                                                    .factor = 0,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0,
                                                    .respin = false},
                                           LineCase{.name = "SixXBlankBlank",
                                                    .line = {SIX_X, BLANK, BLANK},
                                                    .factor = 0,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0,
                                                    .respin = false},
                                           LineCase{.name = "SevenBarBlank",
                                                    .line = {SEVEN, ONE_BAR, BLANK},
                                                    .factor = 0,
                                                    .action = "",
                                                    .shownFor = 0,
                                                    .doneAfter = 0,
                                                    .respin = false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The pays in the lines above are 2, 4, 6, 8 or 40 taken once, 6 or 36 times, or the fixed 2000,
// and none of these products is 100. Walking all 27,000 triples proves it for the real strips, and
// a changed pay or strip that reaches 100 fails here.
TEST_F(OsBigSixOutcomeTest, NoLineOfTheStripsPaysExactlyAHundred) {
    // So band 3 never shows; every factor a stop triple gives lies in one band.
    for (int32_t a = 0; a < kStops; ++a) {
        for (int32_t b = 0; b < kStops; ++b) {
            for (int32_t c = 0; c < kStops; ++c) {
                // Stops are given in reel order: a is the stop of reel 1, b of reel 2, c of reel
                // 3.
                const double f = payOfStops({a, b, c});
                // An exact comparison of doubles is sound here because the factors are whole
                // numbers, which a double holds without rounding. ASSERT ends the test at the
                // first bad triple instead of reporting thousands.
                ASSERT_NE(f, 100) << a << " " << b << " " << c;
                if (f > 0) {
                    // A null band means that no win band covers the factor. Losing triples have
                    // factor 0 and are left out, since they need no band.
                    ASSERT_NE(band(f), nullptr) << f;
                }
            }
        }
    }
}

// Rows are symbols and columns are reels, and each column adds up to 300, for example 9 + 26 + 33
// + 47 + 60 + 125 on reel 1. So when all six counts agree, no draw is left over. The blank row
// (125, 128, 175) is also what the respin chance further down is built from.
TEST_F(OsBigSixOutcomeTest, EachReelLandsItsSymbolsWithTheTitlesWeights) {
    // Out of 300 per reel, symbol ids 0 to 5 on reels 1, 2 and 3.
    const int32_t expected[kSymbols][kReels] = {{9, 10, 3},   {26, 21, 17}, {33, 52, 38},
                                                {47, 34, 43}, {60, 55, 24}, {125, 128, 175}};
    for (int reel = 0; reel < kReels; ++reel) {
        // Every r from 0 to 299 once: the draw of the engine itself.
        auto landed = landings(reel, 300);
        for (int32_t id = 0; id < kSymbols; ++id) {
            // The table is indexed symbol first, reel second; the message counts reels from 1 as
            // the comments do.
            EXPECT_EQ(landed[id], expected[id][reel]) << "reel " << reel + 1 << " symbol " << id;
        }
    }
    // The shift: the first draw of reel 1 lands on stop 1, its first 6X.
    makeScripted({0.0});
    EXPECT_EQ(unit->drawStop(0), 1);
}

TEST_F(OsBigSixOutcomeTest, TheNearMissGateWeighsALosingSpinBelowFourInTenButNeverThreeBlanks) {
    struct Case {
        // Put into SCOPED_TRACE, so that a failure inside the shared loop names its case.
        const char* name;
        std::vector<int32_t> line;
        // The uniform value, from 0 up to but not including 1, that is scripted as the fourth
        // draw.
        double gateDraw;
        // Whether the reels are expected to move away from the forced stops.
        bool weighed;
    };
    // The last row uses a gate value of 0.0, which lets a losing line through. That the reels
    // still stay put shows that the line itself keeps them from being weighed, not the draw.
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
        EXPECT_EQ(nearMissMoves(stopsOfLine(c.line),
                                {0, 0, 0, c.gateDraw, 0.5, 0.5, 0.5, 0.5, 0.5, 0.1, 0.5, 0.5, 0.5}),
                  c.weighed);
    }
}

// A near miss replaces the line of a spin that was already lost. If the new line paid or showed
// three blanks, the spin would gain a win or a respin that its draw never gave it, and the
// enumerated return would no longer hold.
TEST_F(OsBigSixOutcomeTest, AWeighedNearMissIsOneOfTheCombinationsAndNeverPaysOrRespins) {
    // Filled by the helper with one count per near-miss combination, in the order of the config's
    // list.
    std::vector<int> seen;
    // Enough for the tolerances below: at a chance of 0.3 the standard error is sqrt(0.3 x 0.7 /
    // 20000) = 0.0032, so 0.015 is more than four of them. A weight of 50000 in a million still
    // expects about 1000 hits.
    constexpr int kTries = 20000;
    // A fatal failure inside the helper returns only from the helper. This wrapper ends the test
    // as well, so the counts below are not read from a half-filled vector.
    ASSERT_NO_FATAL_FAILURE(
        weighNearMisses(kTries, seen, [this](const std::vector<int32_t>& line, bool matched) {
            // Checked through the outcome's flag here and through the line itself below, so
            // neither a stale flag nor a wrongly placed line gets past.
            EXPECT_FALSE(unit->outcome().respin);
            EXPECT_TRUE(matched);
            EXPECT_NE(line, (std::vector<int32_t>{BLANK, BLANK, BLANK}));
        }));
    // Weights 300000 to 50000 of 1000000: every combination turns up, the first most often.
    for (std::size_t c = 0; c < seen.size(); ++c) {
        // A count of zero would mean that a combination can't be reached, for instance because of
        // its place in the cumulative weights.
        EXPECT_GT(seen[c], 0) << c;
    }
    // 300000 / 1000000 = 0.3 for the first combination, and 0.2 for the second.
    EXPECT_NEAR(seen[0] / double(kTries), 0.3, 0.015);
    EXPECT_NEAR(seen[1] / double(kTries), 0.2, 0.015);
}

// The long-run return: every stop triple, weighted by its draw, through the engine's evaluation.
// A paid spin brings on average 1 / (1 - p) spins, p the chance of three blanks, since each respin
// is an independent spin of the same reels.
TEST_F(OsBigSixOutcomeTest, TheLongRunReturnPerSpinAndPerPaidSpinAreTheirEnumeratedValues) {
    // The returns that the tables give, printed below.
    constexpr double kExpectedPerSpin = 0.842482;
    // Follows from the return per spin: 0.842482 / (1 - 0.103704) = 0.939959. A change to strips,
    // weights or pays moves both constants, and a change to the blanks' weights also moves the
    // ratio between them.
    constexpr double kExpectedPerPaidSpin = 0.939959;
    // Called without a divisor, it gives sums in raw weights: a triple counts as often as the
    // product of its three stop weights. That is why each figure is divided by the total before
    // use.
    const auto all = enumerate();
    // Reached only if every stop triple is counted once with its full weight. It guards the
    // divisions below, which would hide a missing triple.
    EXPECT_DOUBLE_EQ(all.total, 300.0 * 300 * 300);
    const double perSpin = all.sum / all.total;
    // Here 2,800,000 / 27,000,000 = 0.103704, about one spin in 9.6.
    const double p = all.respins / all.total;
    // With p = 0.103704 a paid spin leads to 1 / 0.896296 = 1.1157 spins on average, its own
    // included. The formula needs p below 1 and respins that can themselves grant the next one.
    const double perPaidSpin = perSpin / (1 - p);
    // The root of the mean square less the square of the mean, both per spin.
    const double sigma = std::sqrt(all.squares / all.total - perSpin * perSpin);
    std::printf(
        "osbigsix: long-run return %.6f per spin (standard deviation %.4f), respin chance %.6f, "
        "%.6f per paid spin with its respins\n",
        perSpin, sigma, p, perPaidSpin);
    // Three blanks: 125 x 128 x 175 of 300^3.
    EXPECT_DOUBLE_EQ(p, 125.0 * 128 * 175 / (300.0 * 300 * 300));
    // Half a unit in the sixth decimal, the precision to which the constants are written, so any
    // change visible in the printed figures fails.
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
    constexpr double kTotal = 300.0 * 300 * 300;
    // Given the total as divisor, the enumeration returns its figures per spin. The sum is then
    // the return itself, and wins and respins are chances, so nothing below divides by the total
    // again.
    const auto all = enumerate(kTotal);
    const double sigma = std::sqrt(all.squares - all.sum * all.sum);

    // Counts all spins, respins included. At a respin chance of 0.1037 about 134,000 of them are
    // paid ones.
    constexpr int kSpins = 150'000;
    // The result keeps the spins' winnings, the number of paid spins, and the counts of respins
    // and wins. Winnings from respins are in the same sum, which lets it be divided by all spins
    // or by the paid ones alone.
    const auto spun = simulate(kSpins);
    const double n = kSpins;
    std::printf(
        "osbigsix: simulated return %.6f per spin, %.6f per paid spin, over %d spins (%d respins, "
        "%d wins)\n",
        spun.won / n, spun.won / spun.paid, kSpins, spun.respins, spun.hits);
    // The standard error of a mean shrinks with the root of the number of spins, so halving this
    // tolerance takes four times as many spins.
    const double error = 4 * sigma / std::sqrt(n);
    // Already a chance per spin, because the enumeration above was divided by its total.
    const double grants = all.respins;
    EXPECT_NEAR(spun.won / n, all.sum, error);
    // Dividing by the paid spins scales return and error alike by 1 / (1 - grants). The number of
    // paid spins is itself random, which the factor 1.5 leaves room for: 1.5 x 0.185 / 0.896 is
    // about 0.31.
    EXPECT_NEAR(spun.won / spun.paid, all.sum / (1 - grants), 1.5 * error / (1 - grants));
    EXPECT_NEAR(spun.hits / n, all.wins, 4 * std::sqrt(all.wins * (1 - all.wins) / n));
    // Four binomial errors: 4 x sqrt(0.1037 x 0.8963 / 150000) = 0.0031.
    EXPECT_NEAR(spun.respins / n, grants, 4 * std::sqrt(grants * (1 - grants) / n));
}

// Prices are factor times the bet of 100: 2000 gives 200,000 and 40 gives 4,000. The respin rule
// pays nothing, so its label carries a fixed text instead of a price.
TEST_F(OsBigSixOutcomeTest, ThePayTableLabelsPriceTheirRulesAtTheBetAndTheLastSaysRespin) {
    std::vector<std::string> shown;
    for (const auto& item : *config->payoutTableLayout()) {
        EXPECT_EQ(item->fontType(), "HEAVY");
        // A label with a text of its own shows that text; without one it shows the price worked
        // out from its rule.
        shown.push_back(item->text() ? *item->text() : priceAtTheBet(*item));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"200,000", "4,000", "800", "600", "400", "200", "RESPIN"}));
    // The seventh label must point at index 6, counted from 0. Otherwise the word RESPIN would
    // stand beside a rule that pays.
    EXPECT_EQ((*config->payoutTableLayout()).back()->payoutTableIndex(), 6);
}

// The comparisons are between pointers, not contents: two configs with equal sounds still have to
// hold separate objects, while the tables have to be the very same ones.
TEST(OsBigSixConfigTest, EachInstanceBuildsItsOwnSoundsFeaturesAndFrameOverSharedTables) {
    auto first = std::make_shared<osbigsix::Config>();
    auto second = std::make_shared<osbigsix::Config>();
    EXPECT_EQ(first->payoutTable(), second->payoutTable());
    EXPECT_EQ(first->reelLayouts(), second->reelLayouts());
    EXPECT_EQ(first->symbols(), second->symbols());
    // A game that is destroyed can empty its sound map. Were the map shared, that would silence
    // another instance that is alive or loaded next.
    EXPECT_NE(first->sounds(), second->sounds());
    EXPECT_NE(first->spinSounds(), second->spinSounds());
    EXPECT_NE(first->features(), second->features());
    EXPECT_NE(first->frame(), second->frame());

    using osbigsix::Assets;
    // Each entry reads file, volume, callback flag, delay. In "winSmall" the hit and the first
    // win1 start together, and a softer win1 follows after a delay of 0.4.
    const std::map<std::string, std::vector<SoundEntry>> expected = {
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
    EXPECT_EQ(sounds.get("ambientSound"), nullptr);  // no music
    expectSounds(sounds, expected);
    // The first two entries, the hit and the louder win1, are the same in all three win sounds.
    // Only the last entry tells the bands apart: win1, win2 or win3.
    for (const char* name : {"winMedium", "winBig"}) {
        EXPECT_EQ((*sounds.get(name))[0], (*sounds.get("winSmall"))[0]);
        EXPECT_EQ((*sounds.get(name))[1], (*sounds.get("winSmall"))[1]);
    }
    // Fatal, because the next two lines index into the list.
    ASSERT_EQ(first->spinSounds()->size(), 2u);
    // The sound class is a variant. std::get throws if it does not hold a string, which the test
    // reports as a failure.
    EXPECT_EQ(std::get<std::string>((*first->spinSounds())[0]->soundClass()), Assets::Spin1Sound);
    EXPECT_EQ(std::get<std::string>((*first->spinSounds())[1]->soundClass()), Assets::Spin2Sound);
    for (const auto& spin : *first->spinSounds()) {
        EXPECT_DOUBLE_EQ(spin->volume(), 0.7);
    }
    EXPECT_TRUE(first->randomSpinSounds());
    // The 6X (index 1) plays "hit", every other symbol "reelStop".
    EXPECT_EQ(first->reelStopSounds()->get(1), std::vector<std::string>{"hit"});
    // Runs from 2 to 6 inclusive because these indices count from 1; index 6 is the blank.
    for (int32_t index = 2; index <= kSymbols; ++index) {
        EXPECT_EQ(first->reelStopSounds()->get(index), std::vector<std::string>{"reelStop"}) << index;
    }

    // The features, in order: the respin with its defaults, the reel shaker, the win lights.
    const auto& features = *first->features();
    // The order matters as well as the count: each cast below expects its feature at a fixed
    // position.
    ASSERT_EQ(features.size(), 3u);
    // The cast yields null if another kind of feature stands here, and the ASSERT after the three
    // casts stops the test before a null is used.
    const auto* respin = dynamic_cast<const RespinFeature*>(features[0].get());
    const auto* shaker = dynamic_cast<const ReelShaker*>(features[1].get());
    const auto* lights = dynamic_cast<const WinLights*>(features[2].get());
    ASSERT_TRUE(respin && shaker && lights);
    // The same 1.2 s that the game test below measures between the respin's announcement and its
    // start.
    EXPECT_DOUBLE_EQ(respin->params().delay, 1.2);
    EXPECT_EQ(respin->params().shake, 0);
    EXPECT_FALSE(respin->params().tickTock);
    EXPECT_FALSE(respin->params().hasTextColors);
    EXPECT_EQ(respin->params().reelsBg, "");
    EXPECT_EQ(shaker->params().winShakeCount, 2);
    // Index 1 is the 6X, so it is the one symbol that shakes its reel on landing.
    EXPECT_EQ(shaker->params().symbolsShakingOnStop, std::vector<int32_t>{Symbol::getBitMask(1)});
    EXPECT_EQ(shaker->params().stopShakeCounts, std::vector<int32_t>{4});
    // Index 6, the blank's id 5 plus one.
    const int32_t blank = Symbol::getBitMask(6);
    // The same line that grants the respin, so the reels also shake when one is earned.
    EXPECT_EQ(shaker->params().lines, (std::vector<std::vector<int32_t>>{{blank, blank, blank}}));
    EXPECT_EQ(shaker->params().lineShakeCounts, (std::vector<int32_t>{4, 4, 4}));
    EXPECT_EQ(lights->params().resourceName, "win_light");
    EXPECT_DOUBLE_EQ(lights->params().offset, 84);
    EXPECT_NE(dynamic_cast<SimpleFrame*>(first->frame().get()), nullptr);
}

TEST(OsBigSixConfigTest, TheTablesPassTheDefinitionChecksAndEveryNearMissCanBePlaced) {
    osbigsix::Config config;
    DefinitionFaults faults;
    // Faults are collected rather than thrown, so a failure prints a summary of what was found.
    DefinitionChecks::check(config, kReels, faults);
    EXPECT_TRUE(faults.empty()) << faults.summary();
    // One duration per reel, rising from left to right, so the reels come to rest in the order 1,
    // 2, 3.
    EXPECT_EQ(config.spinDurations()->getDurations(), (std::vector<double>{1.1, 1.45, 1.7}));
    EXPECT_DOUBLE_EQ(config.bounceTime(), 0.08);
    EXPECT_DOUBLE_EQ(config.bounceLength(), 3);
    // A combination that asks a reel for a symbol missing from its strip could never be shown, so
    // every combination is tried against the strips.
    expectEveryNearMissCanBePlaced(config, kReels);
}

TEST(OsBigSixConfigTest, TheTitleIsRegisteredUnderItsGameId) {
    expectRegisteredUnder<OldSchoolBigSix>("osbigsix");
}

// The title on the offscreen stage over its generated bundles, with a recording sound player.
class OsBigSixGameTest : public TitleGameTest<OldSchoolBigSix> {
protected:
    // The same nine names as the keys of the sound map checked above. A sound added to the config
    // belongs in both lists and in the count given to loadThreeTimes below.
    OsBigSixGameTest()
        : TitleGameTest({"spinButton", "reelStop", "hit", "winSmall", "winMedium", "winBig", "jackpot",
                         "knack", "respin"}) {}

    void SetUp() override {
        EngineTest::SetUp();
        // A skip inside the base SetUp returns only from that function. Without this check the
        // rest of this SetUp would still run for a skipped test.
        if (IsSkipped()) {
            return;
        }
        // Writes one log line per report, as game, factor, bet, count and total: a respin paying
        // 40 at a bet of 100 reads "free osbigsix 40 100 1 1". The casts to int lose nothing, as
        // factors and bets are whole numbers in these tests.
        SlotSignals::freeSpin.add([this](const std::string& game, double factor, double bet, int32_t count,
                                         int32_t total, const std::optional<std::string>& gift) {
            ++freeSpins;
            log.add("free " + game + " " + std::to_string(static_cast<int>(factor)) + " " +
                    std::to_string(static_cast<int>(bet)) + " " + std::to_string(count) + " " +
                    std::to_string(total) + (gift ? " gift" : ""));
        });
        // Logged for paid spins and respins alike, so its count is the number of spins that really
        // started.
        SlotSignals::preSpin.add([this] { log.add("preSpin"); });
    }

    // Counts the free-spin reports alone; paid results go to the fixture's separate counter,
    // results.
    int freeSpins = 0;
};

// Plays each case as a chain: force a line, wait for the respin's announcement, force the next.
// Only the first spin may reach the paid results; each respin must appear as a free-spin report
// instead.
TEST_F(OsBigSixGameTest, ThreeBlanksEarnAFreeRespinThatIsReportedFreeAndMayEarnTheNext) {
    struct Case {
        const char* name;
        std::vector<std::vector<int32_t>> lines;  // the paid spin's line, then each respin's
        std::vector<std::string> free;            // the free-spin reports
    };
    // In the second case the first respin shows three blanks again: it reports factor 0 and earns
    // the next. Its successor is reported as 1 of 1, not 2 of 2, since each respin is a grant of
    // its own. Three lines therefore give two reports.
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
        // Each case loads a new game on the same fixture, so the log and both counters are cleared
        // after loading and before the first spin.
        ASSERT_TRUE(startTitle());
        EXPECT_TRUE(errors->reports.empty());
        log.entries.clear();
        results = 0;
        freeSpins = 0;
        // The line has to be set before the spin starts, hence before the press.
        forceLine(c.lines[0]);
        press();
        for (std::size_t k = 1; k < c.lines.size(); ++k) {
            // The next line is forced once the respin is announced, before it starts.
            ASSERT_TRUE(runUntil("sound respin", static_cast<int>(k), 10)) << "respin " << k;
            forceLine(c.lines[k]);
        }
        // Each spin of the chain logs its own end, so the chain is over after as many ends as
        // there are lines.
        ASSERT_TRUE(runUntil("spinCompletelyDone", static_cast<int>(c.lines.size()), 20));
        // Longer than the 0.35 + 1.2 = 1.55 s that a further respin would need, so an unwanted one
        // would have started and would show in the preSpin count.
        advance(3);
        EXPECT_EQ(results, 1) << "only the first spin is a paid result";
        EXPECT_EQ(log.startingWith("free "), c.free);
        EXPECT_EQ(log.count("preSpin"), static_cast<int>(c.lines.size())) << "no spin after the last";
        // Covers each spin that has a successor: with three lines k is 0 and 1. The entries count
        // from 0, and preSpin 0 is the paid spin, so respin k starts at preSpin k + 1.
        for (int k = 0; k + 1 < static_cast<int>(c.lines.size()); ++k) {
            // Announced 0.35 s after the reels stop; the respin starts 1.2 s later.
            const double announced = log.nth("sound respin", k);
            // Both times fall on whole steps of the test clock, so their difference can be off by
            // a step at either end.
            EXPECT_NEAR(announced - log.nth("reelsStopped", k), 0.35, 2 * kStep);
            EXPECT_NEAR(log.nth("preSpin", k + 1) - announced, 1.2, 2 * kStep);
        }
        // The old game is torn down before the next case starts another, so that its timers and
        // sounds can't add to the new log.
        engine->destroy();
        engine.reset();
    }
}

// The 6X is forced on reels 1 and 3. By the config's stop sounds alone both would play "hit", so
// the different sound on reel 3 comes from the engine.
TEST_F(OsBigSixGameTest, ReelOneStoppingOnTheSixXPlaysHitAndReelThreeAlwaysPlaysReelStop) {
    ASSERT_TRUE(startTitle());
    log.entries.clear();
    forceLine({SIX_X, ONE_BAR, SIX_X});
    press();
    // The line pays 4 x 36 = 144, a big win. Its 5.6 s after a spin of 1.7 s fit within the limit
    // of 10 s.
    ASSERT_TRUE(runUntil("spinCompletelyDone", 1, 10));
    std::vector<std::string> stops;
    // The spin button, the spin and the win sound are logged too; filtering leaves the three reel
    // stops in their order.
    for (const std::string& name : soundsPlayed()) {
        if (name == "sound hit" || name == "sound reelStop") {
            stops.push_back(name);
        }
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"sound hit", "sound reelStop", "sound reelStop"}));
}

// The respin is only a pending timer between its announcement and its start. Destroying the game
// in that gap must cancel it, or it would fire on an engine that is gone.
TEST_F(OsBigSixGameTest, LeavingTheGameBeforeTheRespinStartsDropsIt) {
    ASSERT_TRUE(startTitle());
    log.entries.clear();
    forceLine({BLANK, BLANK, BLANK});
    press();
    ASSERT_TRUE(runUntil("sound respin", 1, 10));
    advance(0.5);  // within the 1.2 s before the respin
    engine->destroy();
    engine.reset();
    // Far past the 0.7 s that were left of the delay, so a timer that survived would have fired by
    // now.
    advance(5);
    // The one start is the paid spin's. Its result had been reported before the game was left and
    // stays counted, while no free spin is reported.
    EXPECT_EQ(log.count("preSpin"), 1);
    EXPECT_EQ(freeSpins, 0);
    EXPECT_EQ(results, 1);
}

TEST_F(OsBigSixGameTest, LoadedASecondTimeItBuildsFreshSoundsAndFeaturesAndPlaysAsTheFirstTime) {
    // Clears the log first, so each round returns just its own sounds and the rounds can be
    // compared. The lambda returns a value, so it can hold only EXPECT checks: a fatal assertion
    // needs a function returning void.
    const auto playOnce = [this]() {
        log.entries.clear();
        // Pays 40 x 6 = 240, a big win, with the 6X on the middle reel.
        forceLine({SEVEN, SIX_X, SEVEN});
        press();
        EXPECT_TRUE(runUntil("spinCompletelyDone", 1, 12));
        EXPECT_DOUBLE_EQ(engine->getWinFactor(), 240);
        return soundsPlayed();
    };
    std::vector<std::vector<std::string>> rounds;
    // The 9 is the number of named sounds in this title's config. The wrapper ends the test if the
    // helper fails fatally, before rounds is indexed.
    ASSERT_NO_FATAL_FAILURE(loadThreeTimes(9, false, playOnce, rounds));
    EXPECT_EQ(rounds[0], rounds[1]);
    // The middle reel's 6X plays "hit" between two ordinary stops, so here reel 2 follows the
    // config's stop sounds as reel 1 does above.
    EXPECT_EQ(rounds[0], (std::vector<std::string>{"sound spinButton", "sound spin", "sound reelStop",
                                                   "sound hit", "sound reelStop", "sound winBig"}));
}

}  // namespace
}  // namespace velloran::test
