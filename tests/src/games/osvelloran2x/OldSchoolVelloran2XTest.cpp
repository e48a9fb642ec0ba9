// OldSchoolVelloran2X through the three-reel engine: its eighteen centre-line rules with the 2X
// doubling, the colour rules and the blanks giving the bet back, win bands, stop weights and near
// misses evaluated by the engine's own outcome unit on seeded or scripted draws; its long-run return
// by enumeration and by simulation; and the game itself on the offscreen stage over its generated
// bundles: the anticipated third reel, the reel-stop sounds, and the game loaded a second time with
// sounds and features of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/NumberFormatUtil.h"
#include "common/map/IntVectorStringMap.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionChecks.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/sound/SoundMap.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/Anticipator.h"
#include "games/features/ReelShaker.h"
#include "games/frames/SimpleFrame.h"
#include "games/osvelloran2x/Assets.h"
#include "games/osvelloran2x/Config.h"
#include "games/osvelloran2x/OldSchoolVelloran2X.h"
#include "tests/src/games/engines/oldschool/OldSchoolTitleTestSupport.h"

namespace velloran::test {
namespace {

// Symbol ids of the strips.
enum Id : int32_t { X2 = 0, RED7 = 1, WHITE7 = 2, BLUE7 = 3, BAR3 = 4, BAR2 = 5, BAR1 = 6, BLANK = 7 };
// The checks below index reels from 0, while their failure messages and the tables' comments count
// them from 1.
constexpr int kReels = 3;
constexpr int kStops = 30;
// Ids run from 0 to 7, so 8 is both the number of ids and the last key of the reel-stop sounds,
// which count symbols from 1.
constexpr int32_t kSymbols = 8;

using Os2xOutcomeTest = TitleOutcomeTest<osvelloran2x::Config, kReels, kStops>;

// The value-parameterised tests need a fixture that also carries the parameter, so the line cases
// get a class of their own, while the TEST_F tests go on using the plain outcome fixture.
class Os2xLines : public Os2xOutcomeTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Os2xLines, PayTheirFactorInTheirBand) {
    expectLinePaysInItsBand(GetParam());
}

// Several lines fit more than one rule and must be paid by the highest. BAR1, BAR2, BAR3 is also
// red, white, blue by colour (15) and three mixed bars (4), yet pays 30. Doubling multiplies once
// per 2X: RED7, X2, X2 takes the 150 of red-white-blue twice doubled, 150 x 2 x 2 = 600, and X2,
// X2, RED7 gives 100 x 2 x 2 = 400. Cases with factors 1 to 4 expect winSmall, 8 to 30 winMedium,
// 60 and 80 winMediumBig, 100 to 600 winBig, and 750 the jackpot. Each name becomes part of a test
// name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    CentreLine, Os2xLines,
    ::testing::Values(LineCase{.name = "ThreeTwoX",
                               .line = {X2, X2, X2},
                               .factor = 750,
                               .action = "jackpot",
                               .shownFor = 12,
                               .doneAfter = 0},
                      // Each 2X standing in doubles.
                      LineCase{.name = "RedTwoXTwoX",
                               .line = {RED7, X2, X2},
                               .factor = 600,
                               .action = "winBig",
                               .shownFor = 3.875,
                               .doneAfter = 4.8},
                      LineCase{.name = "RedTwoXBlue",
                               .line = {RED7, X2, BLUE7},
                               .factor = 300,
                               .action = "winBig",
                               .shownFor = 3.875,
                               .doneAfter = 4.8},
                      // Three red sevens, the two 2X standing in: the red-white-blue rule fails at reel 3.
                      LineCase{.name = "TwoXTwoXRed",
                               .line = {X2, X2, RED7},
                               .factor = 400,
                               .action = "winBig",
                               .shownFor = 3.875,
                               .doneAfter = 4.8},
                      LineCase{.name = "RedRedTwoX",
                               .line = {RED7, RED7, X2},
                               .factor = 200,
                               .action = "winBig",
                               .shownFor = 3.875,
                               .doneAfter = 4.8},
                      LineCase{.name = "ThreeReds",
                               .line = {RED7, RED7, RED7},
                               .factor = 100,
                               .action = "winBig",
                               .shownFor = 3.875,
                               .doneAfter = 4.8},
                      LineCase{.name = "ThreeWhites",
                               .line = {WHITE7, WHITE7, WHITE7},
                               .factor = 80,
                               .action = "winMediumBig",
                               .shownFor = 1.875,
                               .doneAfter = 2.5},
                      LineCase{.name = "ThreeBlues",
                               .line = {BLUE7, BLUE7, BLUE7},
                               .factor = 60,
                               .action = "winMediumBig",
                               .shownFor = 1.875,
                               .doneAfter = 2.5},
                      LineCase{.name = "RedWhiteBlueInOrder",
                               .line = {RED7, WHITE7, BLUE7},
                               .factor = 150,
                               .action = "winBig",
                               .shownFor = 3.875,
                               .doneAfter = 4.8},
                      LineCase{.name = "AnyThreeSevens",
                               .line = {RED7, BLUE7, WHITE7},
                               .factor = 30,
                               .action = "winMedium",
                               .shownFor = 0.75,
                               .doneAfter = 1.3},
                      LineCase{.name = "SingleDoubleTriple",
                               .line = {BAR1, BAR2, BAR3},
                               .factor = 30,
                               .action = "winMedium",
                               .shownFor = 0.75,
                               .doneAfter = 1.3},
                      LineCase{.name = "ThreeTripleBars",
                               .line = {BAR3, BAR3, BAR3},
                               .factor = 25,
                               .action = "winMedium",
                               .shownFor = 0.75,
                               .doneAfter = 1.3},
                      LineCase{.name = "ThreeDoubleBars",
                               .line = {BAR2, BAR2, BAR2},
                               .factor = 15,
                               .action = "winMedium",
                               .shownFor = 0.75,
                               .doneAfter = 1.3},
                      // Red, white, blue by colour: the single bar is red, the triple blue.
                      LineCase{.name = "RedWhiteBlueByColour",
                               .line = {BAR1, WHITE7, BAR3},
                               .factor = 15,
                               .action = "winMedium",
                               .shownFor = 0.75,
                               .doneAfter = 1.3},
                      LineCase{.name = "ThreeSingleBars",
                               .line = {BAR1, BAR1, BAR1},
                               .factor = 8,
                               .action = "winMedium",
                               .shownFor = 0.75,
                               .doneAfter = 1.3},
                      LineCase{.name = "AnyThreeBars",
                               .line = {BAR3, BAR1, BAR2},
                               .factor = 4,
                               .action = "winSmall",
                               .shownFor = 0.25,
                               .doneAfter = 0.9},
                      LineCase{.name = "TwoXTwoXBlank",
                               .line = {X2, X2, BLANK},
                               .factor = 4,
                               .action = "winSmall",
                               .shownFor = 0.25,
                               .doneAfter = 0.9},
                      LineCase{.name = "ThreeRedSymbols",
                               .line = {RED7, BAR1, BAR1},
                               .factor = 2,
                               .action = "winSmall",
                               .shownFor = 0.25,
                               .doneAfter = 0.9},
                      LineCase{.name = "ThreeWhiteSymbols",
                               .line = {BAR2, WHITE7, BAR2},
                               .factor = 2,
                               .action = "winSmall",
                               .shownFor = 0.25,
                               .doneAfter = 0.9},
                      LineCase{.name = "ThreeBlueSymbols",
                               .line = {BAR3, BLUE7, BLUE7},
                               .factor = 2,
                               .action = "winSmall",
                               .shownFor = 0.25,
                               .doneAfter = 0.9},
                      LineCase{.name = "RedTwoXBlank",
                               .line = {RED7, X2, BLANK},
                               .factor = 2,
                               .action = "winSmall",
                               .shownFor = 0.25,
                               .doneAfter = 0.9},
                      // A 2X on a line of blanks is paid as one 2X, before the blanks' rule.
                      LineCase{.name = "TwoXBlankBlank",
                               .line = {X2, BLANK, BLANK},
                               .factor = 2,
                               .action = "winSmall",
                               .shownFor = 0.25,
                               .doneAfter = 0.9},
                      LineCase{.name = "ThreeBlanksGiveTheBetBack",
                               .line = {BLANK, BLANK, BLANK},
                               .factor = 1,
                               .action = "winSmall",
                               .shownFor = 0.25,
                               .doneAfter = 0.9},
                      LineCase{.name = "RedBlueBlank",
                               .line = {RED7, BLUE7, BLANK},
                               .factor = 0,
                               .action = "",
                               .shownFor = 0,
                               .doneAfter = 0}),
    [](const auto& param) { return std::string(param.param.name); });

// Each row holds one symbol and each column one reel. Every column adds up to 1000, so a weight
// moved to one symbol has to be taken from another on the same reel. Three 2X, for example, have
// 11 x 18 x 16 = 3168 chances in 1000 x 1000 x 1000, about one spin in 315,657.
TEST_F(Os2xOutcomeTest, EachReelLandsItsSymbolsWithTheTitlesWeights) {
    // Out of 1000 per reel, symbol ids 0 to 7 on reels 1, 2 and 3.
    const int32_t expected[kSymbols][kReels] = {{11, 18, 16},   {33, 60, 57},   {68, 31, 97},
                                                {101, 92, 38},  {112, 111, 63}, {157, 62, 108},
                                                {58, 150, 151}, {460, 476, 470}};
    for (int reel = 0; reel < kReels; ++reel) {
        // A fresh count for each reel, because the same symbol weighs differently from reel to
        // reel: the 2X has 11, 18 and 16.
        auto landed = landings(reel, 1000);
        for (int32_t id = 0; id < kSymbols; ++id) {
            EXPECT_EQ(landed[id], expected[id][reel]) << "reel " << reel + 1 << " symbol " << id;
        }
    }
}

// Two conditions are separated here: the draw must fall below 20 in 100, and the first two reels
// must not already form a pair that anticipates. Every line used ends in a blank and holds no 2X.
TEST_F(Os2xOutcomeTest, TheNearMissGateWeighsBelowTwentyInAHundredButNeverALineThatAnticipates) {
    struct Case {
        const char* name;
        std::vector<int32_t> line;
        double gateDraw;
        bool weighed;
    };
    // The first two cases sit on either side of the limit: 0.195 x 100 gives 19, which passes, and
    // 0.205 x 100 gives 20, which does not. Both lie half a step from a whole number, so rounding
    // cannot tip them over. The others use 0.0, a draw that would pass, so a refusal there can
    // only come from the anticipating pair. The last case shows that the order counts: white then
    // red is weighed, red then white is not.
    const Case cases[] = {
        {.name = "a losing line, draw 19", .line = {RED7, BLUE7, BLANK}, .gateDraw = 0.195, .weighed = true},
        {.name = "a losing line, draw 20", .line = {RED7, BLUE7, BLANK}, .gateDraw = 0.205, .weighed = false},
        {.name = "red seven, white seven anticipates",
         .line = {RED7, WHITE7, BLANK},
         .gateDraw = 0.0,
         .weighed = false},
        {.name = "red seven, red seven anticipates",
         .line = {RED7, RED7, BLANK},
         .gateDraw = 0.0,
         .weighed = false},
        {.name = "white seven, red seven does not",
         .line = {WHITE7, RED7, BLANK},
         .gateDraw = 0.0,
         .weighed = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gate draw is the fourth number of the script. A draw added or removed ahead of it in
        // the engine would shift the script and make these cases test something else.
        EXPECT_EQ(nearMissMoves(stopsOfLine(c.line),
                                {0, 0, 0, c.gateDraw, 0.5, 0.5, 0.5, 0.5, 0.5, 0.1, 0.5, 0.5, 0.5}),
                  c.weighed);
    }
}

TEST_F(Os2xOutcomeTest, AWeighedNearMissIsOneOfTheCombinationsAndNeverPays) {
    std::vector<int> seen;
    constexpr int kTries = 20000;
    // A fatal failure inside the helper only leaves the helper. The wrapper ends this test as
    // well, before the counts in seen are read.
    ASSERT_NO_FATAL_FAILURE(weighNearMisses(
        kTries, seen, [](const std::vector<int32_t>&, bool matched) { EXPECT_TRUE(matched); }));
    // Weights 300000, 200000, 100000 and 100000 of 700000.
    for (std::size_t c = 0; c < seen.size(); ++c) {
        // The less frequent combinations are only required to turn up; the shares of the two
        // heaviest are measured below.
        EXPECT_GT(seen[c], 0) << c;
    }
    // With 20,000 tries the standard error of a 3/7 share is sqrt(3/7 x 4/7 / 20000), about
    // 0.0035, so 0.015 leaves a little over four standard errors. Lowering kTries without widening
    // the tolerance would make the check tighter than the sample supports.
    EXPECT_NEAR(seen[0] / double(kTries), 3.0 / 7, 0.015);
    EXPECT_NEAR(seen[1] / double(kTries), 2.0 / 7, 0.015);
}

// The long-run return: every stop triple, weighted by its draw, through the engine's evaluation;
// then seeded spins through the same evaluation, near-miss gate included. A spin costs some 20 us
// in the sanitizer build, so 150,000 spins keep the test near 3 s: the return agrees within four
// standard errors, the chance of a win within four binomial errors.
TEST_F(Os2xOutcomeTest, TheLongRunReturnIsItsEnumeratedValueAndSeededSpinsAgree) {
    // The return that the tables give, printed below.
    constexpr double kExpectedReturn = 0.940030;
    // The product of the three reels' weight totals, 1000 each. It must follow the totals of the
    // stop weights, or the enumerated shares no longer add up to one.
    constexpr double kTotal = 1000.0 * 1000 * 1000;
    const auto all = enumerate(kTotal);
    const double sum = all.sum;
    const double wins = all.wins;
    // The variance is the mean of the squared returns less the square of the mean return. It comes
    // from the full enumeration and not from the sample, so the tolerance below does not depend on
    // how the seeded spins happened to fall.
    const double sigma = std::sqrt(all.squares - sum * sum);
    std::printf("os_velloran_2x: long-run return %.6f (standard deviation %.4f per spin), win chance %.6f\n",
                sum, sigma, wins);
    // The tolerance is half a unit of the sixth decimal, the precision of the printed value. Any
    // deliberate change of a weight or a factor will normally break this line, and kExpectedReturn
    // then has to be taken from the new printout. Three 2X alone contribute 3168 x 750 /
    // 1,000,000,000 = 0.002376.
    EXPECT_NEAR(sum, kExpectedReturn, 5e-7);

    constexpr int kSpins = 150'000;
    const auto spun = simulate(kSpins);
    const double won = spun.won;
    const int hits = spun.hits;
    const double n = kSpins;
    std::printf("os_velloran_2x: simulated return %.6f over %d spins (%d wins)\n", won / n, kSpins, hits);
    // The error of a mean shrinks with the square root of the number of spins: sigma is divided by
    // about 387 for 150,000 spins. As the enumeration goes over plain stop triples, agreement also
    // shows that the near-miss gate leaves the return alone.
    EXPECT_NEAR(won / n, sum, 4 * sigma / std::sqrt(n));
    // A spin either wins or does not, so the spread follows from the win chance alone, as sqrt(p(1
    // - p) / n).
    EXPECT_NEAR(hits / n, wins, 4 * std::sqrt(wins * (1 - wins) / n));
}

TEST_F(Os2xOutcomeTest, ThePayTableLabelsStandInTwoColumnsAndPriceTheirRulesAtTheBet) {
    const auto& rules = *config->payoutTable();
    const auto& items = *config->payoutTableLayout();
    // Fatal, because the loop below uses the same index for the labels and for the rules.
    ASSERT_EQ(items.size(), 18u);
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PayoutTableItem& item = *items[i];
        EXPECT_EQ(item.styleName(), "os2x_paytable_win" + std::to_string(i + 1));
        // Label i must point at rule i. The rules are in turn listed by falling factor, so moving
        // a rule moves its price to another label.
        EXPECT_EQ(item.payoutTableIndex(), static_cast<int32_t>(i));
        EXPECT_EQ(item.xPos(), i % 2 == 0 ? 156 : 474) << i;
        // Two labels share a row, hence the integer division: labels 0 and 1 stand at y 7, labels
        // 2 and 3 at 49, and the last, index 17, in the right column at 7 + 42 x 8 = 343.
        EXPECT_EQ(item.yPos(), 7 + 42 * static_cast<int32_t>(i / 2)) << i;
        EXPECT_EQ(item.fontColor(), i == 0 ? 0x993200 : 0) << i;
        EXPECT_FALSE(item.text());
        // The price is computed from the rule at a bet of 100: factor 750 becomes 75,000 and the
        // blanks' factor 1 becomes 100. Only the undoubled factors appear, so the 600 of a red
        // seven with two 2X has no label.
        shown.push_back(NumberFormatUtil::format(rules[i]->getWinFactor() * 100));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"75,000", "15,000", "10,000", "8,000", "6,000", "3,000",
                                               "3,000", "2,500", "1,500", "1,500", "800", "400", "400", "200",
                                               "200", "200", "200", "100"}));
}

TEST(Os2xConfigTest, EachInstanceBuildsItsOwnSoundsFeaturesAndFrameOverSharedTables) {
    auto first = std::make_shared<osvelloran2x::Config>();
    auto second = std::make_shared<osvelloran2x::Config>();
    // Equality here is identity: the same table object has to be handed to both instances, while
    // sounds, features and frame must be different objects, so that one loaded game cannot change
    // those of another.
    EXPECT_EQ(first->payoutTable(), second->payoutTable());
    EXPECT_EQ(first->symbols(), second->symbols());
    EXPECT_NE(first->sounds(), second->sounds());
    EXPECT_NE(first->spinSounds(), second->spinSounds());
    EXPECT_NE(first->features(), second->features());
    EXPECT_NE(first->frame(), second->frame());

    using osvelloran2x::Assets;
    const std::map<std::string, std::vector<SoundEntry>> expected = {
        {"spinButton",
         {{Assets::AmbientSpinSound, 0.3, false, 0, 0}, {Assets::SpinButtonSound, 0.6, false, 0, 0}}},
        {"reelStop", {{Assets::StopSound, 0.5, false, 0, 0}}},
        {"hit", {{Assets::TocuchSound, 0.6, false, 0, 0}}},
        {"anticipationSpin", {{Assets::AnticipationSpinSound, 1, false, 0, 0}}},
        {"winSmall", {{Assets::HitSound, 0.6, false, 0, 0}, {Assets::Win1Sound, 0.8, false, 0.1, 0}}},
        {"winMedium", {{Assets::HitSound, 0.6, false, 0, 0}, {Assets::Win2Sound, 0.8, false, 0.1, 0}}},
        {"winMediumBig", {{Assets::HitSound, 0.6, false, 0, 0}, {Assets::Win3Sound, 0.8, false, 0.1, 0}}},
        {"winBig", {{Assets::HitSound, 0.6, false, 0, 0}, {Assets::Win4Sound, 0.8, false, 0.1, 0}}},
        {"jackpot", {{Assets::JackpotSound, 0.6, true, 0, 0}, {Assets::WinCoinsSound, 0.4, false, 2, 1}}},
        {"knack", {{Assets::KnackSound, 1, true, 0, 0}}},
    };
    const SoundMap& sounds = *first->sounds();
    EXPECT_EQ(sounds.get("ambientSound"), nullptr);  // no music
    expectSounds(sounds, expected);
    // One hit entry opens the four win sounds.
    for (const char* name : {"winMedium", "winMediumBig", "winBig"}) {
        EXPECT_EQ((*sounds.get(name))[0], (*sounds.get("winSmall"))[0]);
    }
    const std::vector<std::string> spins = {Assets::Spin1Sound, Assets::Spin2Sound, Assets::Spin3Sound,
                                            Assets::Spin4Sound};
    // Fatal, so that a shorter list is reported and not read past its end in the loop.
    ASSERT_EQ(first->spinSounds()->size(), spins.size());
    for (std::size_t i = 0; i < spins.size(); ++i) {
        // std::get throws if the entry holds another alternative than a string, which would fail
        // the test as well.
        EXPECT_EQ(std::get<std::string>((*first->spinSounds())[i]->soundClass()), spins[i]);
        EXPECT_DOUBLE_EQ((*first->spinSounds())[i]->volume(), 0.8);
    }
    EXPECT_FALSE(first->randomSpinSounds());  // in turn, from spin1
    // These keys are symbol ids plus one: 1 is the 2X, whose id is 0, and 8 is the blank, whose id
    // is 7. Only the 2X has a stop sound of its own.
    EXPECT_EQ(first->reelStopSounds()->get(1), std::vector<std::string>{"hit"});
    for (int32_t index = 2; index <= kSymbols; ++index) {
        EXPECT_EQ(first->reelStopSounds()->get(index), std::vector<std::string>{"reelStop"}) << index;
    }

    const auto& features = *first->features();
    ASSERT_EQ(features.size(), 2u);
    // The casts depend on the order of the list, anticipator first and shaker second. A swapped
    // order or another type yields null, which the assertion below catches before either pointer
    // is used.
    const auto* anticipator = dynamic_cast<const Anticipator*>(features[0].get());
    const auto* shaker = dynamic_cast<const ReelShaker*>(features[1].get());
    ASSERT_TRUE(anticipator && shaker);
    // Each outer entry is one promising pair, given as the accepted symbols of reel 1 and then of
    // reel 2, again as id plus one. The first is a red seven followed by a white seven; the second
    // is a 2X or a red seven on both reels. White then red fits neither, because each reel is
    // matched against its own list.
    EXPECT_EQ(anticipator->params().symbolHits,
              (std::vector<std::vector<std::vector<int32_t>>>{{{2}, {3}}, {{1, 2}, {1, 2}}}));
    // Only the third value differs from the title's ordinary durations of 1.1, 1.45 and 1.75, so
    // an anticipated spin holds back reel 3 by 0.45 and leaves the first two reels as they were.
    EXPECT_EQ(anticipator->params().spinDurations, (std::vector<double>{1.1, 1.45, 2.2}));
    EXPECT_TRUE(anticipator->params().spinSounds.empty());
    EXPECT_FALSE(anticipator->params().randomSpinSounds);
    EXPECT_EQ(shaker->params().winShakeCount, 2);
    EXPECT_EQ(shaker->params().symbolsShakingOnStop, std::vector<int32_t>{osvelloran2x::Config::X2});
    EXPECT_EQ(shaker->params().stopShakeCounts, std::vector<int32_t>{5});
    EXPECT_TRUE(shaker->params().lines.empty());
    EXPECT_NE(dynamic_cast<SimpleFrame*>(first->frame().get()), nullptr);
    EXPECT_EQ(first->assets()->get("win_light"), nullptr);
    EXPECT_EQ(first->topBannerBackgroundColor(), 0x003399u);
}

TEST(Os2xConfigTest, TheTablesPassTheDefinitionChecksAndEveryNearMissCanBePlaced) {
    osvelloran2x::Config config;
    DefinitionFaults faults;
    DefinitionChecks::check(config, kReels, faults);
    // The faults are gathered during the check, so one failing run prints all those recorded and
    // not merely the first.
    EXPECT_TRUE(faults.empty()) << faults.summary();
    EXPECT_EQ(config.spinDurations()->getDurations(), (std::vector<double>{1.1, 1.45, 1.75}));
    expectEveryNearMissCanBePlaced(config, kReels);
}

TEST(Os2xConfigTest, TheTitleIsRegisteredUnderItsGameId) {
    expectRegisteredUnder<OldSchoolVelloran2X>("os_velloran_2x");
}

// The title on the offscreen stage over its generated bundles, with a recording sound player.
class Os2xGameTest : public TitleGameTest<OldSchoolVelloran2X> {
protected:
    // These are the ten keys of the title's sound map, and a sound added to the map has to be
    // added here too. The "sound spin" entries that the tests look for are not among them, as the
    // spin sounds are kept in a separate list.
    Os2xGameTest()
        : TitleGameTest({"spinButton", "reelStop", "hit", "anticipationSpin", "winSmall", "winMedium",
                         "winMediumBig", "winBig", "jackpot", "knack"}) {}

    void SetUp() override {
        EngineTest::SetUp();
        // Marks the start of a spin in the log; the anticipation test measures the spinning time
        // from this entry. The base SetUp has to be called explicitly, since this override
        // replaces it.
        SlotSignals::preSpin.add([this] { log.add("preSpin"); });
    }
};

TEST_F(Os2xGameTest, APromisingPairOnReelsOneAndTwoSpinsTheThirdReelLongerToItsOwnSound) {
    struct Case {
        const char* name;
        std::vector<int32_t> line;
        bool anticipates;
    };
    // The pairs mirror the anticipator's two entries, with two that fit neither. The symbol on
    // reel 3 has no part in the decision.
    const Case cases[] = {
        {.name = "red seven, white seven", .line = {RED7, WHITE7, BLANK}, .anticipates = true},
        {.name = "2X, red seven", .line = {X2, RED7, BAR1}, .anticipates = true},
        {.name = "red seven, red seven", .line = {RED7, RED7, BLANK}, .anticipates = true},
        {.name = "white seven, red seven", .line = {WHITE7, RED7, BLANK}, .anticipates = false},
        {.name = "blue seven, 2X", .line = {BLUE7, X2, BLANK}, .anticipates = false},
    };
    ASSERT_TRUE(startTitle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The title is started once for all cases, so entries of an earlier spin would still be
        // found by the lookups below: after the first case, "sound anticipationSpin" would appear
        // in every later one.
        log.entries.clear();
        forceLine(c.line);
        press();
        ASSERT_TRUE(runUntil("spinCompletelyDone", 1, 20));
        EXPECT_EQ(log.has("sound anticipationSpin"), c.anticipates);
        // The anticipation sound takes the place of the ordinary spin sound, so exactly one of the
        // two is expected per spin.
        EXPECT_EQ(log.has("sound spin"), !c.anticipates);
        // The reels have stopped when the last one does, so the elapsed time is the third reel's
        // duration, 2.2 or 1.75. The tolerance of 0.1 is well below the 0.45 between them, so one
        // cannot pass for the other.
        EXPECT_NEAR(log.at("reelsStopped") - log.at("preSpin"), c.anticipates ? 2.2 : 1.75, 0.1);
    }
}

TEST_F(Os2xGameTest, ReelsOneAndTwoStoppingOnTheTwoXPlayHitAndReelThreeAlwaysPlaysReelStop) {
    ASSERT_TRUE(startTitle());
    log.entries.clear();
    forceLine({X2, X2, X2});
    press();
    // It is enough to wait for the reels. The jackpot that this line pays is shown for much longer
    // and has no bearing on the stop sounds.
    ASSERT_TRUE(runUntil("reelsStopped", 1, 10));
    std::vector<std::string> stops;
    for (const std::string& name : soundsPlayed()) {
        if (name == "sound hit" || name == "sound reelStop") {
            stops.push_back(name);
        }
    }
    // All three reels stop on the 2X, whose own stop sound is "hit", so the differing third entry
    // can only come from the reel's position. The order is that of the log, hence reel 1 to reel
    // 3.
    EXPECT_EQ(stops, (std::vector<std::string>{"sound hit", "sound hit", "sound reelStop"}));
}

TEST_F(Os2xGameTest, LoadedASecondTimeItBuildsFreshSoundsAndFeaturesAndPlaysAsTheFirstTime) {
    // Plays one spin and returns its sounds, for comparison between loads. It uses EXPECT because
    // the ASSERT macros return without a value and would not compile in a lambda that returns one.
    const auto playOnce = [this]() {
        log.entries.clear();
        // This line pays 30 and so lands in the winMedium band. It holds neither a 2X nor a
        // promising pair, which keeps the ordinary spin sound and three equal stop sounds.
        forceLine({BAR1, BAR2, BAR3});
        press();
        EXPECT_TRUE(runUntil("spinCompletelyDone", 1, 12));
        EXPECT_DOUBLE_EQ(engine->getWinFactor(), 30);
        return soundsPlayed();
    };
    std::vector<std::vector<std::string>> rounds;
    // Guards the reads of rounds below, which would be out of range if a load failed before its
    // round was stored.
    ASSERT_NO_FATAL_FAILURE(loadThreeTimes(10, false, playOnce, rounds));
    // Equal rounds alone could both be wrong in the same way, so the next check also pins the
    // first one to the full expected sequence.
    EXPECT_EQ(rounds[0], rounds[1]);
    EXPECT_EQ(rounds[0], (std::vector<std::string>{"sound spinButton", "sound spin", "sound reelStop",
                                                   "sound reelStop", "sound reelStop", "sound winMedium"}));
}

}  // namespace
}  // namespace velloran::test
