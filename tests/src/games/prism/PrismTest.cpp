// Prism through the three-reel engine: its centre-line pay, win bands, stop weights and near misses
// evaluated by the engine's own outcome unit on seeded or scripted draws; its long-run return by
// enumeration and by simulation; its top banner (code-driven logo lights, brightness flash, stars)
// over its generated bundle; and the game itself on the offscreen stage: loaded, spun, destroyed
// and loaded again.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/animator/Animator.h"
#include "common/map/IntVectorStringMap.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paylines/IPayLine.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/ReelCell.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionChecks.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/sound/SoundMap.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/common/topbanner/features/BrightnessAnimator.h"
#include "games/common/topbanner/features/DisplayObjectRandomAnimator.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/Anticipator.h"
#include "games/features/ReelShaker.h"
#include "games/features/WinLights.h"
#include "games/frames/SimpleFrame.h"
#include "games/prism/Assets.h"
#include "games/prism/Config.h"
#include "games/prism/Prism.h"
#include "platform/display/Quad.h"
#include "tests/src/games/engines/oldschool/OldSchoolTitleTestSupport.h"

namespace velloran::test {
namespace {

// Symbol ids of the strips; the wilds are keyed 200 and 400.
enum Id : int32_t { SEVEN = 1, BAR3 = 2, BAR2 = 3, BAR1 = 4, CHERRY = 5, BLANK = 6, X2 = 200, X4 = 400 };
// Both constants are template arguments of the outcome fixture below. kReels also bounds the reel
// loops and is the reel count that the definition checks are run against.
constexpr int kReels = 3;
// With 30 stops on each of three reels there are 30 x 30 x 30 = 27,000 stop triples, few enough to
// enumerate in full. Their weights together cover 500 x 500 x 500 draws.
constexpr int kStops = 30;

using PrismOutcomeTest = TitleOutcomeTest<prism::Config, kReels, kStops>;

// Joins the outcome fixture to a LineCase parameter, so each line below runs as a test of its own
// on a fresh fixture and a failure names the line that broke.
class PrismLines : public PrismOutcomeTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PrismLines, PayTheirFactorInTheirBand) {
    expectLinePaysInItsBand(GetParam());
}

// A wild multiplies the pay of the line it completes, and two wilds multiply together: SEVEN 4X 4X
// pays 50 x 4 x 4 = 800, 4X 4X CHERRY pays 6 x 16 = 96, and 2X CHERRY BLANK pays the two-cherry 4
// x 2 = 8. Lines of wilds alone follow their own rules, where order counts: 4X 2X 2X pays 750 but
// 2X 2X 4X nothing. The band winBig spans three sounds: win3 at 18 and 50, win4 from 96 to 400,
// win5 from 750 to 1000.
INSTANTIATE_TEST_SUITE_P(
    CentreLine, PrismLines,
    ::testing::Values(
        // The four lines of wilds that pay on their own.
        LineCase{"FourXFourXFourX", {X4, X4, X4}, 2000, "jackpot", 9, 0, ""},
        LineCase{"FourXTwoXFourX", {X4, X2, X4}, 1000, "winBig", 7.875, 8.5, "win5"},
        LineCase{"FourXTwoXTwoX", {X4, X2, X2}, 750, "winBig", 7.875, 8.5, "win5"},
        LineCase{"TwoXTwoXTwoX", {X2, X2, X2}, 400, "winBig", 3.875, 3.7, "win4"},
        // The other four lines of wilds alone pay nothing.
        LineCase{"FourXFourXTwoX", {X4, X4, X2}, 0, "", 0, 0, ""},
        LineCase{"TwoXFourXFourX", {X2, X4, X4}, 0, "", 0, 0, ""},
        LineCase{"TwoXFourXTwoX", {X2, X4, X2}, 0, "", 0, 0, ""},
        LineCase{"TwoXTwoXFourX", {X2, X2, X4}, 0, "", 0, 0, ""},
        // Three of a kind, wilds standing in and multiplying.
        LineCase{"ThreeSevens", {SEVEN, SEVEN, SEVEN}, 50, "winBig", 1.875, 2.5, "win3"},
        LineCase{"SevenFourXFourX", {SEVEN, X4, X4}, 800, "winBig", 7.875, 8.5, "win5"},
        LineCase{"SevenSevenTwoX", {SEVEN, SEVEN, X2}, 100, "winBig", 3.875, 3.7, "win4"},
        LineCase{"SevenFourXSeven", {SEVEN, X4, SEVEN}, 200, "winBig", 3.875, 3.7, "win4"},
        LineCase{"ThreeTripleBars", {BAR3, BAR3, BAR3}, 18, "winBig", 1.875, 2.5, "win3"},
        LineCase{"ThreeDoubleBars", {BAR2, BAR2, BAR2}, 12, "winMedium", 0.75, 1.3, "win2"},
        LineCase{"ThreeSingleBars", {BAR1, BAR1, BAR1}, 6, "winMedium", 0.75, 1.3, "win2"},
        LineCase{"ThreeCherries", {CHERRY, CHERRY, CHERRY}, 6, "winMedium", 0.75, 1.3, "win2"},
        LineCase{"FourXFourXCherry", {X4, X4, CHERRY}, 96, "winBig", 3.875, 3.7, "win4"},
        LineCase{"AnyThreeBars", {BAR1, BAR2, BAR3}, 4, "winSmall", 0.25, 0.9, "win1"},
        LineCase{"SingleBarTwoXTripleBar", {BAR1, X2, BAR3}, 8, "winMedium", 0.75, 1.3, "win2"},
        // Two cherries, a wild standing in for one; then one cherry wherever it stands.
        LineCase{"TwoXCherryBlank", {X2, CHERRY, BLANK}, 8, "winMedium", 0.75, 1.3, "win2"},
        LineCase{"FourXBlankCherry", {X4, BLANK, CHERRY}, 16, "winMedium", 0.75, 1.3, "win2"},
        LineCase{"CherryBlankCherry", {CHERRY, BLANK, CHERRY}, 4, "winSmall", 0.25, 0.9, "win1"},
        LineCase{"CherryFirst", {CHERRY, BLANK, BLANK}, 2, "winSmall", 0.25, 0.9, "win1"},
        LineCase{"CherryLast", {BLANK, BLANK, CHERRY}, 2, "winSmall", 0.25, 0.9, "win1"},
        LineCase{"TwoXBlankBlank", {X2, BLANK, BLANK}, 0, "", 0, 0, ""},
        LineCase{"SevenSevenBlank", {SEVEN, SEVEN, BLANK}, 0, "", 0, 0, ""}),
    [](const auto& param) { return std::string(param.param.name); });

// Each reel's column adds up to 500, so a changed weight has to be balanced on the same reel. Reel
// 1, for example, is 285 + 60 + 55 + 45 + 35 + 10 + 5 + 5. The 4X has 5 in 500 on every reel,
// which makes three of them a one in a million draw.
TEST_F(PrismOutcomeTest, EachReelLandsItsSymbolsWithTheTitlesWeights) {
    // Out of 500 per reel, on reels 1, 2 and 3.
    const std::map<int32_t, std::vector<int32_t>> expected = {
        {BLANK, {285, 210, 259}}, {BAR1, {60, 95, 86}},   {BAR2, {55, 85, 35}}, {BAR3, {45, 15, 40}},
        {SEVEN, {35, 50, 30}},    {CHERRY, {10, 25, 35}}, {X2, {5, 15, 10}},    {X4, {5, 5, 5}}};
    for (int reel = 0; reel < kReels; ++reel) {
        auto landed = landings(reel, 500);
        for (const auto& [id, perReel] : expected) {
            EXPECT_EQ(landed[id], perReel[static_cast<std::size_t>(reel)])
                << "reel " << reel + 1 << " id " << id;
        }
    }
    // The shift: the first draw of reel 1 lands on stop 1, its first 4X, with row 0's weight 3.
    makeScripted({0.0});
    // A draw of 0.0 is the lowest the random source can give, so it falls in the first weight.
    // That weight belongs to stop 1, not stop 0: the weight rows sit one stop away from the strip
    // positions.
    EXPECT_EQ(unit->drawStop(0), 1);
}

TEST_F(PrismOutcomeTest, AWeighedNearMissNeverPaysAndShowsOneOfTheCombinations) {
    // Filled by the helper with how often each combination was picked, indexed by the
    // combination's place in the table.
    std::vector<int> seen;
    int sameWild = 0;
    // The callback sees the centre line of each weighed near miss. The surrounding macro ends the
    // test if a fatal assertion fails inside the helper, since such an assertion only returns from
    // the helper itself.
    ASSERT_NO_FATAL_FAILURE(weighNearMisses(20000, seen, [&sameWild](const std::vector<int32_t>& line, bool) {
        // Each near miss has to break the line with a blank on reel 2 or reel 3.
        EXPECT_EQ(line[2] == BLANK || line[1] == BLANK, true);
        // Two wilds on reels 1 and 2 come only from the last combination, which draws one wild.
        if ((line[0] == X2 || line[0] == X4) && (line[1] == X2 || line[1] == X4)) {
            ++sameWild;
            // The one drawn wild fills both places, so 2X beside 4X must not occur here.
            EXPECT_EQ(line[0], line[1]);
        }
    }));
    for (std::size_t c = 0; c < seen.size(); ++c) {
        EXPECT_GT(seen[c], 0) << c;
    }
    // Shows that the check on equal wilds inside the callback really ran; without it a run that
    // never drew such a line would pass unnoticed.
    EXPECT_GT(sameWild, 0);
    // The first combination has weight 300,000 of 890,000, a share of about 0.337. Over 20,000
    // picks the standard error is about 0.0033, so the margin of 0.015 is more than four of them.
    EXPECT_NEAR(seen[0] / 20000.0, 300000.0 / 890000, 0.015);
}

TEST_F(PrismOutcomeTest, TheAnticipationForbidsTheNearMissOnlyForSevensOrWildsOnTheFirstTwoReels) {
    const auto features = config->features();
    const auto anticipator = std::dynamic_pointer_cast<Anticipator>(features->at(0));
    ASSERT_TRUE(anticipator);
    const struct {
        // These are indexes, not the ids of the enum above: the wilds are 7 and 8 here, not 200
        // and 400. So {1, 7, 6} is a seven, a 2X and a blank.
        std::vector<int32_t> indexes;  // symbol indexes of the centre line
        // Only reels 1 and 2 decide. {1, 4, 1} has sevens on the outer reels but a bar between
        // them, and {6, 7, 7} has two wilds but a blank on reel 1, so neither anticipates.
        bool anticipates;
    } cases[] = {{{1, 7, 6}, true},  {{8, 1, 2}, true},  {{7, 8, 5}, true}, {{1, 1, 6}, true},
                 {{1, 4, 1}, false}, {{6, 7, 7}, false}, {{5, 1, 1}, false}};
    for (const auto& c : cases) {
        // Three layers that must live until the checks are done: this vector owns the symbols, the
        // cells hold raw pointers to them, and the line is built from pointers to the cells.
        std::vector<std::unique_ptr<Symbol>> symbols;
        std::vector<ReelCell> cells;
        std::vector<ReelCell*> pointers;
        for (const int32_t index : c.indexes) {
            symbols.push_back(std::make_unique<Symbol>(170, 204, "s", "reelSymbols", index));
        }
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            cells.push_back(ReelCell{.row = 1, .col = static_cast<int32_t>(i), .symbol = symbols[i].get()});
        }
        // The addresses are taken in a second pass, once the vector has its final size. Taken
        // while cells were still being added, they could dangle after a reallocation.
        for (auto& cell : cells) {
            pointers.push_back(&cell);
        }
        EXPECT_EQ(anticipator->stopWeighingStops(ReelLine(pointers)), c.anticipates)
            << c.indexes[0] << " " << c.indexes[1];
        // The feature that holds reel 3 and the one that blocks the near miss have to agree on the
        // same lines, so both answers are checked against one expectation.
        EXPECT_EQ(anticipator->matches(ReelLine(pointers)), c.anticipates);
    }
}

// The long-run return: every stop triple, weighted by its draw, through the engine's evaluation.
TEST_F(PrismOutcomeTest, TheLongRunReturnIsItsEnumeratedValueAndASimulationAgrees) {
    // The return to player that the tables give, printed below: 93.3810 % of the bet.
    constexpr double kExpectedReturn = 0.933810;
    const auto all = enumerate();
    // The weights of all triples must add up to every possible draw, 125,000,000. If a stop were
    // left out or counted twice, the return below would be divided by the wrong total.
    EXPECT_DOUBLE_EQ(all.total, 500.0 * 500 * 500);
    const double rtp = all.sum / all.total;
    // The spread of one spin's pay in units of the bet: the mean of the squares less the square of
    // the mean. The simulation's tolerance below is derived from it.
    const double sigma = std::sqrt(all.squares / all.total - rtp * rtp);
    std::printf("prism: long-run return %.6f (standard deviation %.6f per spin)\n", rtp, sigma);
    // The margin is half a unit in the sixth decimal, so the value must match as printed. A change
    // to a pay or a stop weight that moves the return needs a new constant here.
    EXPECT_NEAR(rtp, kExpectedReturn, 5e-7);

    // Seeded spins through the same evaluation, near-miss gate included (a near miss never pays,
    // so it leaves the return as it is). A tenth of a million keeps the sanitizer build near 3 s;
    // with a standard deviation near 8.25 per spin, four standard errors are about 0.10.
    constexpr int kSpins = 100'000;
    const double mean = simulate(kSpins).won / kSpins;
    std::printf("prism: simulated return %.6f over %d spins\n", mean, kSpins);
    EXPECT_NEAR(mean, rtp, 4 * sigma / std::sqrt(static_cast<double>(kSpins)));
}

TEST_F(PrismOutcomeTest, ThePayTableLabelsPriceTheirRulesAtTheBet) {
    // A label is the rule's factor times the bet, with thousands separated: triple bars pay 18, so
    // 18 x 100 shows as 1,800.
    const std::vector<std::string> shown = pricedLabels("BOLD");
    // At a bet of 100: the four wild lines, sevens and bars, any bars, then one cherry; three
    // cherries and two cherries have no label.
    EXPECT_EQ(shown, (std::vector<std::string>{"200,000", "100,000", "75,000", "40,000", "5,000", "1,800",
                                               "1,200", "600", "400", "200"}));
}

TEST(PrismConfigTest, TheSymbolsAreKeyedByIdWithTheWildsAtTwoHundredAndFourHundred) {
    prism::Config config;
    const SymbolMap& symbols = *config.symbols();
    // The keys have a gap from 6 to 200, so code that walks the symbols must go through the keys
    // or the indexes and not count up through the ids.
    EXPECT_EQ(*symbols.keys(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 200, 400}));
    ASSERT_TRUE(symbols.get(200) && symbols.get(400));
    EXPECT_EQ(symbols.get(200)->index, 7);
    EXPECT_EQ(symbols.get(400)->index, 8);
    // 7 is the index of the 2X, not its key. Looking a symbol up by index finds nothing.
    EXPECT_EQ(symbols.get(7), nullptr);
    // A blank is nearly flat at 2 against 170 for a seven, so the layout cannot assume that
    // symbols share one height.
    EXPECT_DOUBLE_EQ(symbols.get(BLANK)->height, 2);
    EXPECT_DOUBLE_EQ(symbols.get(SEVEN)->height, 170);
}

TEST(PrismConfigTest, EachInstanceBuildsItsOwnSoundsFeaturesFrameAndBannerEffectsOverSharedTables) {
    auto first = std::make_shared<prism::Config>();
    auto second = std::make_shared<prism::Config>();
    EXPECT_EQ(first->payoutTable(), second->payoutTable());
    EXPECT_EQ(first->topBannerAnimations(), second->topBannerAnimations());
    EXPECT_NE(first->sounds(), second->sounds());
    EXPECT_NE(first->spinSounds(), second->spinSounds());
    EXPECT_NE(first->features(), second->features());
    EXPECT_NE(first->frame(), second->frame());
    // Asserted, not just expected, because the loop below reads both elements.
    ASSERT_EQ(first->topBannerFeatures()->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The elements are compared one by one, since two different lists could still hold the
        // same effect objects. A shared effect would carry one banner's running state into
        // another.
        EXPECT_NE(first->topBannerFeatures()->at(i), second->topBannerFeatures()->at(i)) << i;
    }

    using A = prism::Assets;
    const std::map<std::string, std::vector<SoundEntry>> expected = {
        {"spinButton", {{A::SpinButtonSound, 0.6, false, 0}}},
        {"reelStop", {{A::StopSound, 0.1, false, 0}}},
        {"anticipationSpin", {{A::AnticipationSpinSound, 1, false, 0}}},
        {"win1", {{A::HitSound, 0.6, false, 0}, {A::Win1Sound, 0.8, false, 0.1}}},
        {"win2", {{A::HitSound, 0.6, false, 0}, {A::Win2Sound, 0.8, false, 0.1}}},
        {"win3", {{A::HitSound, 0.6, false, 0}, {A::Win3Sound, 0.8, false, 0.1}}},
        {"win4", {{A::HitSound, 0.6, false, 0}, {A::Win4Sound, 0.8, false, 0.1}}},
        {"win5", {{A::HitSound, 0.6, false, 0}, {A::Win5Sound, 0.8, false, 0.1}}},
        {"knack", {{A::KnackSound, 1, true, 0}}},
        {"jackpot",
         {{A::JackpotSound, 0.6, false, 0},
          {A::Jackpot2Sound, 0.6, true, 0},
          {A::Jackpot3Sound, 0.4, false, 2}}},
        {"hit", {{A::WinStartSound, 0.6, false, 0}, {A::HitSound, 0.4, false, 0}}},
    };
    const SoundMap& sounds = *first->sounds();
    EXPECT_EQ(sounds.get("ambientSound"), nullptr);
    expectSounds(sounds, expected);
    // The five win sounds share one hit.
    for (const char* name : {"win2", "win3", "win4", "win5"}) {
        EXPECT_EQ((*sounds.get(name))[0], (*sounds.get("win1"))[0]) << name;
    }
    // Four spin sounds in turn.
    ASSERT_EQ(first->spinSounds()->size(), 4u);
    const char* spins[] = {A::Spin1Sound, A::Spin2Sound, A::Spin3Sound, A::Spin4Sound};
    for (std::size_t i = 0; i < 4; ++i) {
        // The sound class is held in a variant. std::get throws if it holds something other than a
        // string, which fails the test.
        EXPECT_EQ(std::get<std::string>((*first->spinSounds())[i]->soundClass()), spins[i]);
        EXPECT_DOUBLE_EQ((*first->spinSounds())[i]->volume(), 0.8);
    }
    EXPECT_FALSE(first->randomSpinSounds());
    // A wild stopping plays "hit", every other symbol "reelStop".
    for (int32_t index = 1; index <= 8; ++index) {
        // Stop sounds are looked up by symbol index, so the wilds are 7 and 8 here as well.
        EXPECT_EQ(first->reelStopSounds()->get(index),
                  std::vector<std::string>{index >= 7 ? "hit" : "reelStop"})
            << index;
    }

    // The features, in order.
    const auto& features = *first->features();
    ASSERT_EQ(features.size(), 3u);
    // The casts also pin down the order: a feature in another place gives a null pointer, and the
    // assertion below stops the test before it is used.
    const auto* anticipator = dynamic_cast<const Anticipator*>(features[0].get());
    const auto* shaker = dynamic_cast<const ReelShaker*>(features[1].get());
    const auto* lights = dynamic_cast<const WinLights*>(features[2].get());
    ASSERT_TRUE(anticipator && shaker && lights);
    // Only the last value differs from the normal 1.1, 1.45 and 2: an anticipation holds reel 3
    // for 0.625 s more and leaves the first two reels as they are.
    EXPECT_EQ(anticipator->params().spinDurations, (std::vector<double>{1.1, 1.45, 2.625}));
    EXPECT_TRUE(anticipator->params().spinSounds.empty());
    EXPECT_EQ(shaker->params().winShakeCount, 2);
    EXPECT_EQ(shaker->params().symbolsShakingOnStop, (std::vector<int32_t>{64, 128}));
    EXPECT_EQ(shaker->params().stopShakeCounts, (std::vector<int32_t>{2, 2}));
    EXPECT_TRUE(shaker->params().lines.empty());
    EXPECT_EQ(lights->params().resourceName, "win_light");
    EXPECT_DOUBLE_EQ(lights->params().offset, 84);
    EXPECT_NE(dynamic_cast<SimpleFrame*>(first->frame().get()), nullptr);
}

TEST(PrismConfigTest, EveryPerReelListFitsThreeReelsAndEveryNearMissCanBePlaced) {
    prism::Config config;
    DefinitionFaults faults;
    // The check collects faults in the list instead of stopping at the first, so the summary can
    // print them together.
    DefinitionChecks::check(config, kReels, faults);
    EXPECT_TRUE(faults.empty()) << faults.summary();
    EXPECT_EQ(config.spinDurations()->getDurations(), (std::vector<double>{1.1, 1.45, 2}));
    expectEveryNearMissCanBePlaced(config, kReels);
}

TEST(PrismConfigTest, TheTitleIsRegisteredUnderItsGameId) {
    expectRegisteredUnder<Prism>("prism");
}

// The top banner over the generated bundle: the logo's code-driven lights, the symbol lights, the
// brightness flash and the stars.
class PrismTopBannerTest : public AssetLoaderTest<StageTest> {
protected:
    void SetUp() override {
        AssetLoaderTest<StageTest>::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be asked for
        // here before anything is built on the stage.
        if (IsSkipped()) {
            return;
        }
        // The main clock is shared by the whole process. It is emptied here and again in TearDown,
        // so that animations of one test do not run on in the next.
        pf::skel::WorldClock::main().clear();
        background = pf::display::Sprite::create();
        stage->addChild(background);
        banner = std::make_shared<DynamicTopBanner>(config, background, hub, 1.0);
        stage->addChild(banner);
        advance(0.2);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when no banner was built. Otherwise the banner
        // is destroyed first, while the stage, the signal hub and the clock still exist.
        if (banner) {
            banner->destroy();
        }
        banner.reset();
        pf::skel::WorldClock::main().clear();
        AssetLoaderTest<StageTest>::TearDown();
    }
    static void advance(double seconds) { advanceClocks(seconds, 1.0 / 60); }

    // Builds a centre line from symbol indexes. The symbols and cells are members so that they
    // outlive the call, but the next call clears them: a line from an earlier call must not be
    // used after that.
    ReelLine line(const std::vector<int32_t>& indexes) {
        symbols.clear();
        cells.clear();
        pointers.clear();
        for (const int32_t index : indexes) {
            symbols.push_back(std::make_unique<Symbol>(170, 204, "s", "reelSymbols", index));
        }
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            cells.push_back(ReelCell{.row = 1, .col = static_cast<int32_t>(i), .symbol = symbols[i].get()});
        }
        // As in the anticipation test, pointers are taken only after the last cell is added,
        // because growth could move the cells.
        for (auto& cell : cells) {
            pointers.push_back(&cell);
        }
        return ReelLine(pointers);
    }
    // The key is "win" or "hit" followed by the symbol index, such as "win7" for the 2X. A missing
    // animator also answers false, and the build test asserts that the four keys exist.
    bool symbolLightsRunning(const std::string& key) const {
        const auto animator = banner->getSymbolCodeAnimations()->get(key);
        return animator && animator->isRunning();
    }
    // Both effects are found by their place in the config's list, flash first and stars second. If
    // the order changed, the casts would give null.
    std::shared_ptr<BrightnessAnimator> flash() const {
        return std::dynamic_pointer_cast<BrightnessAnimator>(config->topBannerFeatures()->at(0));
    }
    std::shared_ptr<DisplayObjectRandomAnimator> stars() const {
        return std::dynamic_pointer_cast<DisplayObjectRandomAnimator>(config->topBannerFeatures()->at(1));
    }
    // All the copies exist from the start, so counting them says nothing. A star counts as shown
    // only while its sprite has a parent.
    int starsShown() const {
        int shown = 0;
        for (const auto& copy : stars()->copies()) {
            shown += copy->sprite() && copy->sprite()->parent() ? 1 : 0;
        }
        return shown;
    }

    std::shared_ptr<prism::Config> config = std::make_shared<prism::Config>();
    std::shared_ptr<pf::display::Sprite> background;
    // Declared ahead of the banner that is built on it, so the hub is destroyed after it.
    SlotMachineSignals hub;
    std::shared_ptr<DynamicTopBanner> banner;
    std::vector<std::unique_ptr<Symbol>> symbols;
    std::vector<ReelCell> cells;
    std::vector<ReelCell*> pointers;
};

TEST_F(PrismTopBannerTest, BuildsItsClipsLightsAndEffectsFromTheBundle) {
    ASSERT_TRUE(banner->isBuilt());
    ASSERT_EQ(banner->getAnimations().size(), 3u);  // the two jackpot lights and the logo
    ASSERT_EQ(banner->getCodeAnimations().size(), 1u);
    EXPECT_EQ(banner->getCodeAnimations()[0]->resourceName(), "logo_text");
    EXPECT_GE(banner->getCodeAnimations()[0]->displayObjects().size(), 5u);
    for (const char* key : {"win7", "win8", "hit7", "hit8"}) {
        const auto animator = banner->getSymbolCodeAnimations()->get(key);
        ASSERT_TRUE(animator) << key;
        EXPECT_GT(animator->displayObjects().size(), 0u) << key;
    }
    ASSERT_TRUE(banner->getTopBannerBgColorClip());
    EXPECT_EQ(banner->getTopBannerBgColorClip()->color(), 0x003E7Cu);
    ASSERT_TRUE(flash() && stars());
    // The pool has as many copies as the most stars shown at one time, the upper bound of 13 in
    // the band test.
    EXPECT_EQ(stars()->copies().size(), 13u);
}

TEST_F(PrismTopBannerTest, WelcomeScramblesTheLogoLightsUntilTheResetAndTheJackpotScramblesOn) {
    banner->play("welcome", 0);
    const Animator& lights = *banner->getCodeAnimations()[0];
    EXPECT_TRUE(lights.isRunning());
    advance(8.9 * 2 + 0.5);  // endless: more than two passes later it still runs
    EXPECT_TRUE(lights.isRunning());
    banner->reset();
    EXPECT_FALSE(lights.isRunning());

    WinAction jackpot(2000, true, 1e300, true, "jackpot", 9, 0, "");
    banner->playWinAction(jackpot, line({8, 8, 8}), {0, 1, 2});
    EXPECT_TRUE(lights.isRunning());
    EXPECT_TRUE(symbolLightsRunning("win8"));
    // The line holds only index 8, so the lights of the 2X must stay dark: a win lights just the
    // wilds that are on the line.
    EXPECT_FALSE(symbolLightsRunning("win7"));
    EXPECT_TRUE(flash()->runningLabel().empty());  // no flash of brightness for the jackpot
    // Far longer than the 9 s of the jackpot action, so the lights are shown to stop on a reset
    // and not when the action's time is up.
    advance(20);
    EXPECT_TRUE(lights.isRunning());
}

TEST_F(PrismTopBannerTest, TheBandsFlashTheBrightnessAndStartTheStars) {
    const struct {
        const char* action;
        // One entry longer than steps: entry 0 is read at 0.35 s and entry s + 1 after step s. For
        // winBig the readings fall at 0.35, 0.98, 1.23 and 1.86 s, which catches two separate
        // flashes, each rising to 0.2 and fading to 0.
        std::vector<double> alphaAt;  // alpha after 0.35 s, then after each further step
        std::vector<double> steps;
    } cases[] = {
        {"winSmall", {0.2, 0}, {0.75}},
        {"winMedium", {0.2, 0}, {0.75}},
        {"winBig", {0.2, 0, 0.2, 0}, {0.63, 0.25, 0.63}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Clears the stars and flash of the previous band, or they would be counted for this one.
        banner->reset();
        EXPECT_EQ(starsShown(), 0);
        WinAction action(0, false, 2000, false, c.action, 1, 1, "win1");
        // Index 7 in the middle is a 2X, which is why "win7" is expected to run in each band.
        banner->playWinAction(action, line({1, 7, 1}), {0, 1, 2});
        EXPECT_EQ(flash()->runningLabel(), c.action);
        EXPECT_TRUE(symbolLightsRunning("win7"));
        advance(0.35);
        EXPECT_NEAR(flash()->quad()->alpha(), c.alphaAt[0], 0.02);
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            advance(c.steps[s]);
            EXPECT_NEAR(flash()->quad()->alpha(), c.alphaAt[s + 1], 0.02) << s;
        }
        // The stars: 10 to 13 shown at once, moved every 0.2 s.
        EXPECT_GE(starsShown(), 10);
        EXPECT_LE(starsShown(), 13);
    }
    banner->reset();
    EXPECT_EQ(starsShown(), 0);
    // Exactly 0, with no margin: a reset drops the flash at once and does not let it fade out.
    EXPECT_EQ(flash()->quad()->alpha(), 0);
}

TEST_F(PrismTopBannerTest, AWildStoppingOnReelOneOrTwoFlashesItsLightsButNotOnReelThree) {
    hub.reelOneStopped.dispatch(line({7, 1, 1}));
    EXPECT_TRUE(symbolLightsRunning("hit7"));
    // The lights must be dark before the next signal, or a later check could see those still
    // running from this one.
    banner->reset();
    hub.reelTwoStopped.dispatch(line({1, 8, 1}));
    EXPECT_TRUE(symbolLightsRunning("hit8"));
    banner->reset();
    hub.reelThreeStopped.dispatch(line({1, 1, 8}));
    EXPECT_FALSE(symbolLightsRunning("hit8"));
    // The wilds are on reels 2 and 3, but it is reel 1 that stops. Each signal carries the whole
    // line, and only the stopping reel's own cell may light up.
    hub.reelOneStopped.dispatch(line({1, 7, 7}));
    EXPECT_FALSE(symbolLightsRunning("hit7"));
}

// The title on the offscreen stage over its generated bundles, with a recording sound player.
class PrismGameTest : public TitleGameTest<Prism> {
protected:
    // The names given to the recording player match the keys of the config's sound map. The spin
    // sounds are a separate list and are logged as "sound spin".
    PrismGameTest()
        : TitleGameTest({"spinButton", "reelStop", "anticipationSpin", "win1", "win2", "win3", "win4", "win5",
                         "knack", "jackpot", "hit"}) {}

    // The three reels' stop sounds came after these spin durations, measured from the first.
    void expectReelsStopAfter(const std::vector<double>& durations) const {
        // Collects the stop sounds in the log, "hit" for a wild and "reelStop" for the rest.
        // Exactly three are required, so the log must be cleared before a second spin is measured.
        std::vector<double> at;
        for (const auto& entry : log.entries) {
            if (entry.what == "sound hit" || entry.what == "sound reelStop") {
                at.push_back(entry.at);
            }
        }
        ASSERT_EQ(at.size(), 3u);
        for (std::size_t r = 1; r < 3; ++r) {
            // Comparing gaps to the first stop cancels the time from the press to the start of the
            // spin. With an anticipation reel 3 follows reel 1 by 2.625 - 1.1 = 1.525 s, without
            // one by 0.9 s. Two clock steps of slack absorb rounding to whole steps.
            EXPECT_NEAR(at[r] - at[0], durations[r] - durations[0], 2 * kStep + 1e-6) << "reel " << r + 1;
        }
    }
};

TEST_F(PrismGameTest, LoadsFromItsBundlesAndReportsItselfUnderItsId) {
    std::string reported;
    // Connected before the title starts, since the signal is sent during loading.
    SlotSignals::gameLoaded.add([&reported](const std::string& id) { reported = id; });
    ASSERT_TRUE(startTitle());
    EXPECT_EQ(reported, "prism");
    EXPECT_TRUE(errors->reports.empty());
    EXPECT_EQ(three().getReels().size(), 3u);
}

TEST_F(PrismGameTest, WildsStoppingOnTheFirstTwoReelsPlayTheirHitAndTheAnticipationHoldsReelThree) {
    ASSERT_TRUE(startTitle());
    // A line of wilds that pays nothing: reels 1 and 2 play "hit", reel 3 "reelStop"; sevens or
    // wilds on the first two reels make an anticipation spin in place of the spin sound.
    forceLine({X2, X4, X2});
    press();
    advance(4);
    EXPECT_DOUBLE_EQ(engine->getWinFactor(), 0);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"sound spinButton", "sound anticipationSpin",
                                                        "sound hit", "sound hit", "sound reelStop"}));
    expectReelsStopAfter({1.1, 1.45, 2.625});

    // Drops the first spin's entries, so the sound list and the three stop times below belong to
    // the second spin alone.
    log.entries.clear();
    forceLine({SEVEN, BAR1, BLANK});
    press();
    advance(4);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"sound spinButton", "sound spin", "sound reelStop",
                                                        "sound reelStop", "sound reelStop"}));
    expectReelsStopAfter({1.1, 1.45, 2});
}

TEST_F(PrismGameTest, ThreeFourXRunTheJackpotAfterTheKnackForNineSeconds) {
    ASSERT_TRUE(startTitle());
    forceLine({X4, X4, X4});
    press();
    advance(3.5);
    EXPECT_DOUBLE_EQ(engine->getWinFactor(), 2000);
    EXPECT_TRUE(log.has("sound knack"));
    EXPECT_FALSE(log.has("sound jackpot"));
    // The jackpot sound waits for the knack to end. The recording player does not end it by
    // itself, so the test does, and the 9 s run from that moment.
    sound->finish("knack");
    EXPECT_TRUE(log.has("sound jackpot"));
    // 8.8 s falls short of the expected 9.35 s, and one second more passes it, so the end of the
    // spin is caught between the two.
    advance(8.8);
    EXPECT_FALSE(log.has("spinCompletelyDone"));
    advance(1);
    EXPECT_NEAR(log.at("spinCompletelyDone") - log.at("sound jackpot"), 9 + 0.35, 2 * kStep + 1e-6);
}

TEST_F(PrismGameTest, LoadedASecondTimeItBuildsFreshSoundsFeaturesAndBannerEffectsAndPlaysAsTheFirstTime) {
    const auto playOnce = [this]() {
        // Each round must log only its own sounds, or the lists compared at the end would grow
        // from load to load.
        log.entries.clear();
        forceLine({SEVEN, SEVEN, SEVEN});
        press();
        // Five seconds cover the held reel 3, which stops at 2.625 s, and the win sound after it.
        advance(2 + 2.5 + 0.5);
        EXPECT_DOUBLE_EQ(engine->getWinFactor(), 50);
        return soundsPlayed();
    };
    // Holding the first effects keeps them alive through the reload. If they were freed, new ones
    // could land at the same address and the pointer comparison would mean nothing.
    std::shared_ptr<const ISlotMachineConfig::TopBannerFeatures> firstEffects;
    std::vector<std::vector<std::string>> rounds;
    ASSERT_NO_FATAL_FAILURE(loadThreeTimes(
        11, true, playOnce, rounds,
        [&](const ISlotMachineConfig& first) { firstEffects = first.topBannerFeatures(); },
        [&](const ISlotMachineConfig& next) { EXPECT_NE(next.topBannerFeatures(), firstEffects); }));
    EXPECT_EQ(rounds[0], rounds[1]);
    // Sevens on the first two reels: an anticipation spin.
    EXPECT_EQ(rounds[0],
              (std::vector<std::string>{"sound spinButton", "sound anticipationSpin", "sound reelStop",
                                        "sound reelStop", "sound reelStop", "sound win3"}));
}

}  // namespace
}  // namespace velloran::test
