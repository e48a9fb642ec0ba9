// OldSchoolMultiStep through the three-reel engine: its centre-line pay, win bands, stop weights and
// near misses evaluated by the engine's own outcome unit on seeded or scripted draws; its long-run
// return by enumeration and by simulation; and the game itself on the offscreen stage over its
// generated bundles: loaded, spun, destroyed and loaded again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/map/IntVectorStringMap.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/ReelMatrix.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionChecks.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/sound/SoundMap.h"
#include "games/dynamicgame/StandardEngineParts.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/ReelShaker.h"
#include "games/features/WinLights.h"
#include "games/frames/SimpleFrame.h"
#include "games/osmultistep/Assets.h"
#include "games/osmultistep/Config.h"
#include "games/osmultistep/OldSchoolMultiStep.h"
#include "tests/src/games/engines/oldschool/OldSchoolTitleTestSupport.h"

namespace velloran::test {
namespace {

// Symbol ids of the strips.
enum Id : int32_t {
    WILD = 0,
    RED = 1,
    BLUE = 2,
    GREEN = 3,
    SEVEN_BAR = 4,
    THREE_BAR = 5,
    TWO_BAR = 6,
    ONE_BAR = 7,
    BLANK = 8,
    X2 = 9,
    X3 = 10,
    X4 = 11,
    X5 = 12
};
constexpr int kReels = 3;
constexpr int kStops = 30;

using OsMultiStepOutcomeTest = TitleOutcomeTest<osmultistep::Config, kReels, kStops>;

class OsMultiStepLines : public OsMultiStepOutcomeTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(OsMultiStepLines, PayTheirFactorInTheirBand) {
    expectLinePaysInItsBand(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    CentreLine, OsMultiStepLines,
    ::testing::Values(
        // The fixed pays of a wild, a multiplier wild and a wild.
        LineCase{"WildFiveXWild", {WILD, X5, WILD}, 250, "jackpot", 9.7, 0},
        LineCase{"WildFourXWild", {WILD, X4, WILD}, 200, "winBig", 4.9, 5.5},
        LineCase{"WildThreeXWild", {WILD, X3, WILD}, 150, "winBig", 4.9, 5.5},
        LineCase{"WildTwoXWild", {WILD, X2, WILD}, 100, "winBig", 2.5, 2.9},
        // Three of a kind, wilds standing in and multiplying.
        LineCase{"ThreeRedSevens", {RED, RED, RED}, 20, "winMedium", 2.5, 2.7},
        LineCase{"ThreeBlueSevens", {BLUE, BLUE, BLUE}, 15, "winMedium", 2.5, 2.7},
        LineCase{"ThreeGreenSevens", {GREEN, GREEN, GREEN}, 12, "winMedium", 2.5, 2.7},
        LineCase{"ThreeSevenBars", {SEVEN_BAR, SEVEN_BAR, SEVEN_BAR}, 10, "winMedium", 2.5, 2.7},
        LineCase{"ThreeTripleBars", {THREE_BAR, THREE_BAR, THREE_BAR}, 8, "winSmall", 0.1, 0.9},
        LineCase{"ThreeDoubleBars", {TWO_BAR, TWO_BAR, TWO_BAR}, 6, "winSmall", 0.1, 0.9},
        LineCase{"ThreeSingleBars", {ONE_BAR, ONE_BAR, ONE_BAR}, 4, "winSmall", 0.1, 0.9},
        LineCase{"RedFiveXRed", {RED, X5, RED}, 100, "winBig", 2.5, 2.9},
        LineCase{"RedThreeXRed", {RED, X3, RED}, 60, "winMedium", 2.5, 2.7},
        LineCase{"WildRedWild", {WILD, RED, WILD}, 20, "winMedium", 2.5, 2.7},
        LineCase{"WildThreeXRedTakesTheSevensRule", {WILD, X3, RED}, 60, "winMedium", 2.5, 2.7},
        LineCase{"SingleBarFourXSingleBar", {ONE_BAR, X4, ONE_BAR}, 16, "winMedium", 2.5, 2.7},
        // Any three sevens (the seven bar among them) and any three bars.
        LineCase{"RedFiveXBlue", {RED, X5, BLUE}, 20, "winMedium", 2.5, 2.7},
        LineCase{"SevenBarRedBlue", {SEVEN_BAR, RED, BLUE}, 4, "winSmall", 0.1, 0.9},
        LineCase{"SevenBarSingleDouble", {SEVEN_BAR, ONE_BAR, TWO_BAR}, 2, "winSmall", 0.1, 0.9},
        LineCase{"WildTwoXSingleBar", {WILD, X2, ONE_BAR}, 8, "winSmall", 0.1, 0.9},
        // Any two wilds: the multiplier wild multiplies, the plain one does not.
        LineCase{"WildFourXBlank", {WILD, X4, BLANK}, 8, "winSmall", 0.1, 0.9},
        LineCase{"BlankFiveXWild", {BLANK, X5, WILD}, 10, "winMedium", 2.5, 2.7},
        LineCase{"WildBlankWild", {WILD, BLANK, WILD}, 2, "winSmall", 0.1, 0.9},
        // One wild alone pays nothing.
        LineCase{"WildBlankBlank", {WILD, BLANK, BLANK}, 0, "", 0, 0},
        LineCase{"BlankFiveXBlank", {BLANK, X5, BLANK}, 0, "", 0, 0},
        LineCase{"RedBlueBlank", {RED, BLUE, BLANK}, 0, "", 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(OsMultiStepOutcomeTest, EachReelLandsItsSymbolsWithTheTitlesWeights) {
    // Out of 500 per reel, symbol ids 0 to 12 on reels 1, 2 and 3.
    const int32_t expected[13][kReels] = {
        {16, 0, 50},  {31, 25, 28},    {49, 33, 55}, {55, 49, 45}, {22, 34, 17}, {51, 57, 48}, {58, 68, 41},
        {68, 56, 76}, {150, 140, 140}, {0, 13, 0},   {0, 10, 0},   {0, 10, 0},   {0, 5, 0}};
    for (int reel = 0; reel < kReels; ++reel) {
        // Every r from 0 to 499 once: the draw of the engine itself.
        auto landed = landings(reel, 500);
        for (int32_t id = 0; id < 13; ++id) {
            EXPECT_EQ(landed[id], expected[id][reel]) << "reel " << reel + 1 << " symbol " << id;
        }
    }
    // The shift: the first draw of reel 1 lands on stop 1, its first wild.
    makeScripted({0.0});
    EXPECT_EQ(unit->drawStop(0), 1);
}

TEST_F(OsMultiStepOutcomeTest, TheNearMissGateWeighsALosingSpinBelowFortyInAHundred) {
    struct Case {
        double gateDraw;
        bool weighed;
    } cases[] = {{0.395, true}, {0.405, false}, {0.995, false}};
    const int32_t blanks[kReels] = {0, 1, 1};  // stops of a blank on each reel: a losing line
    for (const Case& c : cases) {
        // Three stop draws (forced anyway), then the gate, then the weighing's own draws.
        const bool moved =
            nearMissMoves(std::vector<int32_t>(blanks, blanks + kReels),
                          {0, 0, 0, c.gateDraw, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.1, 0.5, 0.5, 0.5});
        EXPECT_EQ(moved, c.weighed) << c.gateDraw;
    }
}

TEST_F(OsMultiStepOutcomeTest, AWeighedNearMissAlwaysStandsNeverPaysAndNeverShowsTheSingleBarAsABar) {
    std::vector<int> seen;
    ASSERT_NO_FATAL_FAILURE(weighNearMisses(20000, seen, [](const std::vector<int32_t>& line, bool matched) {
        // The line is one of the combinations, each reel's symbol a member of its group.
        EXPECT_TRUE(matched);
        EXPECT_EQ(std::count(line.begin(), line.end(), ONE_BAR), 0);
    }));
    // The weights 300000 to 20000 of 1040000: every combination turns up, the first most often.
    for (std::size_t c = 0; c < seen.size(); ++c) {
        EXPECT_GT(seen[c], 0) << c;
    }
    EXPECT_NEAR(seen[0] / 20000.0, 300000.0 / 1040000, 0.015);
    EXPECT_NEAR(seen[1] / 20000.0, 200000.0 / 1040000, 0.015);
}

// The long-run return: every stop triple, weighted by its draw, through the engine's evaluation.
TEST_F(OsMultiStepOutcomeTest, TheLongRunReturnIsItsEnumeratedValueAndASimulationAgrees) {
    // The return to player that the tables give, printed below: 94.00 % of the bet.
    constexpr double kExpectedReturn = 0.9400;
    const auto all = enumerate();
    EXPECT_DOUBLE_EQ(all.total, 500.0 * 500 * 500);
    const double rtp = all.sum / all.total;
    const double sigma = std::sqrt(all.squares / all.total - rtp * rtp);
    std::printf("osmultistep: long-run return %.4f (standard deviation %.4f per spin)\n", rtp, sigma);
    EXPECT_NEAR(rtp, kExpectedReturn, 0.00005);

    // A million seeded spins through the same evaluation, near-miss gate included (a near miss
    // never pays, so it leaves the return as it is).
    constexpr int kSpins = 1'000'000;
    const double mean = simulate(kSpins).won / kSpins;
    std::printf("osmultistep: simulated return %.6f over %d spins\n", mean, kSpins);
    EXPECT_NEAR(mean, rtp, 4 * sigma / std::sqrt(static_cast<double>(kSpins)));
}

TEST_F(OsMultiStepOutcomeTest, ThePayTableLabelsPriceTheirRulesAtTheBet) {
    const std::vector<std::string> shown = pricedLabels("HEAVY");
    // At a bet of 100: the four wild lines, the seven three-of-a-kind lines, then any three bars.
    EXPECT_EQ(shown, (std::vector<std::string>{"25,000", "20,000", "15,000", "10,000", "2,000", "1,500",
                                               "1,200", "1,000", "800", "600", "400", "200"}));
}

TEST(OsMultiStepConfigTest, EachInstanceBuildsItsOwnSoundsFeaturesAndFrameOverSharedTables) {
    auto first = std::make_shared<osmultistep::Config>();
    auto second = std::make_shared<osmultistep::Config>();
    EXPECT_EQ(first->payoutTable(), second->payoutTable());
    EXPECT_EQ(first->reelLayouts(), second->reelLayouts());
    EXPECT_EQ(first->symbols(), second->symbols());
    EXPECT_EQ(first->payoutTable(), first->payoutTable());
    EXPECT_NE(first->sounds(), second->sounds());
    EXPECT_NE(first->spinSounds(), second->spinSounds());
    EXPECT_NE(first->features(), second->features());
    EXPECT_NE(first->frame(), second->frame());

    // The sounds: per name, its entries as (file, volume, callback, delay).
    const std::map<std::string, std::vector<SoundEntry>> expected = {
        {"spinButton", {{osmultistep::Assets::SpinButtonSound, 0.5, false, 0}}},
        {"reelStop", {{osmultistep::Assets::ReelStopSound, 0.15, false, 0}}},
        {"winSmall",
         {{osmultistep::Assets::HitSound, 0.4, false, 0},
          {osmultistep::Assets::Win1Sound, 1, false, 0},
          {osmultistep::Assets::Win1Sound, 0.8, false, 0.4}}},
        {"winMedium",
         {{osmultistep::Assets::HitSound, 0.4, false, 0},
          {osmultistep::Assets::Win1Sound, 1, false, 0},
          {osmultistep::Assets::Win2Sound, 0.8, false, 0.4}}},
        {"winBig",
         {{osmultistep::Assets::HitSound, 0.4, false, 0},
          {osmultistep::Assets::Win1Sound, 1, false, 0},
          {osmultistep::Assets::Win3Sound, 0.8, false, 0.4}}},
        {"jackpot",
         {{osmultistep::Assets::JackpotSound, 0.6, false, 0},
          {osmultistep::Assets::Jackpot2Sound, 0.6, true, 0},
          {osmultistep::Assets::Jackpot3Sound, 0.4, false, 2}}},
        {"knack", {{osmultistep::Assets::KnackSound, 1, true, 0}}},
    };
    const SoundMap& sounds = *first->sounds();
    EXPECT_EQ(sounds.get("ambientSound"), nullptr);  // no music
    expectSounds(sounds, expected);
    // The hit and the first win1 are one object in the three win sounds.
    for (const char* name : {"winMedium", "winBig"}) {
        EXPECT_EQ((*sounds.get(name))[0], (*sounds.get("winSmall"))[0]);
        EXPECT_EQ((*sounds.get(name))[1], (*sounds.get("winSmall"))[1]);
    }
    ASSERT_EQ(first->spinSounds()->size(), 3u);
    for (const auto& spin : *first->spinSounds()) {
        EXPECT_DOUBLE_EQ(spin->volume(), 0.7);
    }
    EXPECT_TRUE(first->randomSpinSounds());
    for (int32_t index = 1; index <= 13; ++index) {
        EXPECT_EQ(first->reelStopSounds()->get(index), std::vector<std::string>{"reelStop"}) << index;
    }

    // The features, in order: a reel shaker that shakes winning reels 2 steps, and the win lights.
    const auto& features = *first->features();
    ASSERT_EQ(features.size(), 2u);
    const auto* shaker = dynamic_cast<const ReelShaker*>(features[0].get());
    const auto* lights = dynamic_cast<const WinLights*>(features[1].get());
    ASSERT_TRUE(shaker && lights);
    EXPECT_EQ(shaker->params().winShakeCount, 2);
    EXPECT_TRUE(shaker->params().symbolsShakingOnStop.empty());
    EXPECT_TRUE(shaker->params().lines.empty());
    EXPECT_EQ(lights->params().resourceName, "win_light");
    EXPECT_DOUBLE_EQ(lights->params().offset, 84);
    EXPECT_NE(dynamic_cast<SimpleFrame*>(first->frame().get()), nullptr);
}

TEST(OsMultiStepConfigTest, EveryPerReelListFitsThreeReelsAndEveryNearMissCanBePlaced) {
    osmultistep::Config config;
    DefinitionFaults faults;
    DefinitionChecks::check(config, kReels, faults);
    EXPECT_TRUE(faults.empty()) << faults.summary();
    EXPECT_EQ(config.reelLayouts()->size(), 3u);
    EXPECT_EQ(config.reelWeights()->size(), 3u);
    EXPECT_EQ(config.reelXPositions()->size(), 3u);
    EXPECT_EQ(config.frameXPositions()->size(), 3u);
    EXPECT_EQ(config.spinDurations()->getDurations(), (std::vector<double>{1.1, 1.45, 1.7}));
    // Whatever member each group gives, every reel holds the symbol its combination asks of it.
    expectEveryNearMissCanBePlaced(config, kReels);
}

TEST(OsMultiStepConfigTest, TheTitleIsRegisteredUnderItsGameId) {
    expectRegisteredUnder<OldSchoolMultiStep>("osmultistep");
}

// The title on the offscreen stage over its generated bundles, with a recording sound player.
class OsMultiStepGameTest : public TitleGameTest<OldSchoolMultiStep> {
protected:
    OsMultiStepGameTest()
        : TitleGameTest({"spinButton", "reelStop", "winSmall", "winMedium", "winBig", "jackpot", "knack"}) {}
};

TEST_F(OsMultiStepGameTest, LoadsFromItsBundlesAndReportsItselfUnderItsId) {
    std::string reported;
    SlotSignals::gameLoaded.add([&reported](const std::string& id) { reported = id; });
    ASSERT_TRUE(startTitle());
    EXPECT_EQ(reported, "osmultistep");
    EXPECT_TRUE(errors->reports.empty());
    EXPECT_EQ(three().getReels().size(), 3u);
}

TEST_F(OsMultiStepGameTest, ABandThreeWinEndsAfterItsDelayAndTheJackpotWaitsForTheKnack) {
    ASSERT_TRUE(startTitle());
    forceLine({WILD, X2, WILD});
    press();
    advance(5.5);
    EXPECT_DOUBLE_EQ(engine->getWinFactor(), 100);
    EXPECT_TRUE(log.has("sound winBig"));
    EXPECT_NEAR(log.at("spinCompletelyDone") - log.at("postSpin"), 2.9, kStep + 1e-6);

    log.entries.clear();
    forceLine({WILD, X5, WILD});
    press();
    advance(2);
    EXPECT_DOUBLE_EQ(engine->getWinFactor(), 250);
    EXPECT_TRUE(log.has("sound knack"));
    EXPECT_FALSE(log.has("sound jackpot"));
    sound->finish("knack");
    EXPECT_TRUE(log.has("sound jackpot"));
    // The dance runs 9.7 s from the knack's end; the spin ends 0.35 s after it.
    advance(9.5);
    EXPECT_FALSE(log.has("spinCompletelyDone"));
    advance(1);
    EXPECT_NEAR(log.at("spinCompletelyDone") - log.at("sound jackpot"), 9.7 + 0.35, 2 * kStep + 1e-6);
}

TEST_F(OsMultiStepGameTest, LoadedASecondTimeItBuildsFreshSoundsAndFeaturesAndPlaysAsTheFirstTime) {
    const auto playOnce = [this]() {
        log.entries.clear();
        forceLine({RED, X3, RED});
        press();
        advance(1.8 + 2.7 + 0.5);
        EXPECT_DOUBLE_EQ(engine->getWinFactor(), 60);
        return soundsPlayed();
    };
    std::vector<std::vector<std::string>> rounds;
    ASSERT_NO_FATAL_FAILURE(loadThreeTimes(7, false, playOnce, rounds));
    EXPECT_EQ(rounds[0], rounds[1]);
    EXPECT_EQ(rounds[0], (std::vector<std::string>{"sound spinButton", "sound spin", "sound reelStop",
                                                   "sound reelStop", "sound reelStop", "sound winMedium"}));
}

TEST_F(OsMultiStepGameTest, TwoInstancesAliveAtOnceShareTheTablesButNothingTheFirstTearsDown) {
    // The first with the real sound player, whose destroy releases the spin sounds and empties the map.
    OldSchoolEngineParts standard = standardEngineParts();
    standard.random = &random;
    standard.topBanner = nullptr;
    ASSERT_TRUE(startTitle(standard));
    const auto first = engine;
    const auto firstConfig = first->getConfig();
    // The next instance is made while the first still stands, as during a switch.
    const auto next = std::make_shared<OldSchoolMultiStep>(recordingParts());
    const auto nextConfig = next->getConfig();
    EXPECT_EQ(nextConfig->payoutTable(), firstConfig->payoutTable());
    EXPECT_EQ(nextConfig->winActions(), firstConfig->winActions());
    EXPECT_NE(nextConfig->sounds(), firstConfig->sounds());
    EXPECT_NE(nextConfig->spinSounds(), firstConfig->spinSounds());
    EXPECT_NE(nextConfig->features(), firstConfig->features());
    EXPECT_NE(nextConfig->frame(), firstConfig->frame());
    for (std::size_t i = 0; i < nextConfig->features()->size(); ++i) {
        EXPECT_NE((*nextConfig->features())[i], (*firstConfig->features())[i]) << i;
    }

    first->destroy();
    engine.reset();
    EXPECT_EQ(firstConfig->sounds()->size(), 0u);
    EXPECT_EQ(nextConfig->sounds()->size(), 7u);
    EXPECT_EQ(nextConfig->spinSounds()->size(), 3u);

    // The next one loads and plays a win with sounds of its own.
    ASSERT_TRUE(startTitle(next));
    forceLine({RED, X3, RED});
    press();
    advance(1.8 + 2.7 + 0.5);
    EXPECT_DOUBLE_EQ(engine->getWinFactor(), 60);
    EXPECT_EQ(soundsPlayed(),
              (std::vector<std::string>{"sound spinButton", "sound spin", "sound reelStop", "sound reelStop",
                                        "sound reelStop", "sound winMedium"}));
}

}  // namespace
}  // namespace velloran::test
