// EmberRush through the three-reel engine: its centre-line pay, win bands, stop weights and near
// misses evaluated by the engine's own outcome unit on seeded or scripted draws; its long-run return
// by enumeration and by simulation; and the game itself on the offscreen stage over its generated
// bundles (silent reel stops, no button sound, the dots clip, the jackpot without a reel dance):
// loaded, spun, destroyed and loaded again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asset/GameSymbol.h"
#include "common/map/IntVectorStringMap.h"
#include "games/common/SlotMachineSignals.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionChecks.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/sound/SoundMap.h"
#include "games/common/topbanner/DynamicTopBanner.h"
#include "games/emberrush/Assets.h"
#include "games/emberrush/Config.h"
#include "games/emberrush/EmberRush.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/WinLights.h"
#include "games/frames/SimpleFrame.h"
#include "platform/display/Quad.h"
#include "platform/skel/Armature.h"
#include "tests/src/games/engines/oldschool/OldSchoolTitleTestSupport.h"

namespace velloran::test {
namespace {

// Symbol ids of the strips.
enum Id : int32_t { BURNING = 0, SEVEN = 1, THREEBAR = 2, TWOBAR = 3, ONEBAR = 4, BLANK = 5 };
constexpr int kReels = 3;
constexpr int kStops = 30;

using EmberRushOutcomeTest = TitleOutcomeTest<emberrush::Config, kReels, kStops>;

class EmberRushLines : public EmberRushOutcomeTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(EmberRushLines, PayTheirFactorInTheirBand) {
    expectLinePaysInItsBand(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    CentreLine, EmberRushLines,
    ::testing::Values(
        LineCase{"ThreeBurningSevens", {BURNING, BURNING, BURNING}, 150, "jackpot", 22, 0},
        // The burning seven stands in and never multiplies.
        LineCase{"BurningSevenBurning", {BURNING, SEVEN, BURNING}, 50, "winBig", 1.9, 3.3},
        LineCase{"BurningBurningSeven", {BURNING, BURNING, SEVEN}, 50, "winBig", 1.9, 3.3},
        LineCase{"ThreeSevens", {SEVEN, SEVEN, SEVEN}, 50, "winBig", 1.9, 3.3},
        LineCase{"ThreeTripleBars", {THREEBAR, THREEBAR, THREEBAR}, 15, "winMedium", 1, 2.3},
        LineCase{"ThreeDoubleBars", {TWOBAR, TWOBAR, TWOBAR}, 10, "winMedium", 1, 2.3},
        LineCase{"ThreeSingleBars", {ONEBAR, ONEBAR, ONEBAR}, 5, "winSmall", 0.5, 1.8},
        LineCase{"BurningBurningSingleBar", {BURNING, BURNING, ONEBAR}, 5, "winSmall", 0.5, 1.8},
        LineCase{"BurningTripleBarTripleBar", {BURNING, THREEBAR, THREEBAR}, 15, "winMedium", 1, 2.3},
        LineCase{"SingleDoubleBurning", {ONEBAR, TWOBAR, BURNING}, 2, "winSmall", 0.5, 1.8},
        LineCase{"AnyThreeBars", {THREEBAR, ONEBAR, TWOBAR}, 2, "winSmall", 0.5, 1.8},
        LineCase{"SevenBurningTripleBar", {SEVEN, BURNING, THREEBAR}, 0, "", 0, 0},
        LineCase{"BurningBurningBlank", {BURNING, BURNING, BLANK}, 0, "", 0, 0},
        LineCase{"BlankSevenSeven", {BLANK, SEVEN, SEVEN}, 0, "", 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EmberRushOutcomeTest, EachReelLandsItsSymbolsWithTheTitlesWeights) {
    // Out of 540 per reel, on reels 1, 2 and 3.
    const std::map<int32_t, std::vector<int32_t>> expected = {
        {BLANK, {165, 243, 161}}, {ONEBAR, {164, 48, 147}}, {SEVEN, {78, 61, 44}},
        {TWOBAR, {70, 60, 100}},  {THREEBAR, {37, 18, 68}}, {BURNING, {26, 110, 20}}};
    for (int reel = 0; reel < kReels; ++reel) {
        auto landed = landings(reel, 540);
        for (const auto& [id, perReel] : expected) {
            EXPECT_EQ(landed[id], perReel[static_cast<std::size_t>(reel)])
                << "reel " << reel + 1 << " id " << id;
        }
    }
    // The shift: the first draw of reel 1 lands on stop 1 (a blank), with row 0's weight 13.
    makeScripted({0.0});
    EXPECT_EQ(unit->drawStop(0), 1);
}

TEST_F(EmberRushOutcomeTest, TheNearMissGateWeighsALosingSpinBelowTwoInTen) {
    const struct {
        double gateDraw;
        bool weighed;
    } cases[] = {{0.0, true}, {0.195, true}, {0.205, false}, {0.995, false}};
    const int32_t blanks[kReels] = {1, 0, 1};  // a blank on each reel: a losing line
    for (const auto& c : cases) {
        // Three stop draws (forced anyway), then the gate, then the weighing's own draws.
        const bool moved =
            nearMissMoves(std::vector<int32_t>(blanks, blanks + kReels),
                          {0, 0, 0, c.gateDraw, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.1, 0.5, 0.5, 0.5});
        EXPECT_EQ(moved, c.weighed) << c.gateDraw;
    }
}

TEST_F(EmberRushOutcomeTest, AWeighedNearMissNeverPaysAndShowsOneOfTheCombinations) {
    std::vector<int> seen;
    ASSERT_NO_FATAL_FAILURE(weighNearMisses(20000, seen, [](const std::vector<int32_t>& line, bool) {
        EXPECT_NE(std::count(line.begin(), line.end(), BLANK), 0);
    }));
    for (std::size_t c = 0; c < seen.size(); ++c) {
        EXPECT_GT(seen[c], 0) << c;
    }
    EXPECT_NEAR(seen[0] / 20000.0, 300000.0 / 1000000, 0.015);
}

TEST_F(EmberRushOutcomeTest, TheLongRunReturnIsItsEnumeratedValueAndASimulationAgrees) {
    // The return to player that the tables give, printed below: 94.0124 % of the bet.
    constexpr double kExpectedReturn = 0.940124;
    const auto all = enumerate();
    EXPECT_DOUBLE_EQ(all.total, 540.0 * 540 * 540);
    const double rtp = all.sum / all.total;
    const double sigma = std::sqrt(all.squares / all.total - rtp * rtp);
    std::printf("ember_rush: long-run return %.6f (standard deviation %.6f per spin)\n", rtp, sigma);
    EXPECT_NEAR(rtp, kExpectedReturn, 5e-7);

    // Seeded spins through the same evaluation, near-miss gate included (a near miss never pays,
    // so it leaves the return as it is). A tenth of a million keeps the sanitizer build near 3 s;
    // with a standard deviation near 5.27 per spin, four standard errors are about 0.067.
    constexpr int kSpins = 100'000;
    const double mean = simulate(kSpins).won / kSpins;
    std::printf("ember_rush: simulated return %.6f over %d spins\n", mean, kSpins);
    EXPECT_NEAR(mean, rtp, 4 * sigma / std::sqrt(static_cast<double>(kSpins)));
}

TEST_F(EmberRushOutcomeTest, ThePayTableLabelsPriceTheirRulesAtTheBet) {
    const std::vector<std::string> shown = pricedLabels("HEAVY");
    EXPECT_EQ(shown, (std::vector<std::string>{"15,000", "5,000", "1,500", "1,000", "500", "200"}));
}

TEST(EmberRushConfigTest, EachInstanceBuildsItsOwnSoundsAndFeaturesAndHasNoStopButtonOrAmbientSound) {
    auto first = std::make_shared<emberrush::Config>();
    auto second = std::make_shared<emberrush::Config>();
    EXPECT_EQ(first->payoutTable(), second->payoutTable());
    EXPECT_NE(first->sounds(), second->sounds());
    EXPECT_NE(first->spinSounds(), second->spinSounds());
    EXPECT_NE(first->features(), second->features());
    EXPECT_NE(first->frame(), second->frame());

    using A = emberrush::Assets;
    const std::map<std::string, std::vector<SoundEntry>> expected = {
        {"winSmall", {{A::Win1Sound, 0.6, false, 0.435, 0}, {A::CoinsSound, 0.3, false, 0.4, 0}}},
        {"winMedium", {{A::Win2Sound, 0.6, false, 0.435, 0}, {A::CoinsSound, 0.3, false, 0.8, 0}}},
        {"winBig", {{A::Win3Sound, 0.6, false, 0.435, 0}, {A::CoinsSound, 0.3, false, 1.2, 0}}},
        {"knack", {{A::PopSound, 0.6, true, 0, 0}}},
        {"jackpot", {{A::JackpotSound, 1.2, true, 0, 0}, {A::SirenSound, 0.3, false, 0, 3}}},
    };
    const SoundMap& sounds = *first->sounds();
    for (const char* none : {"spinButton", "reelStop", "ambientSound", "hit"}) {
        EXPECT_EQ(sounds.get(none), nullptr) << none;
    }
    expectSounds(sounds, expected);
    ASSERT_EQ(first->spinSounds()->size(), 4u);
    const char* spins[] = {A::Spin1Sound, A::Spin2Sound, A::Spin3Sound, A::Spin4Sound};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::get<std::string>((*first->spinSounds())[i]->soundClass()), spins[i]);
        EXPECT_DOUBLE_EQ((*first->spinSounds())[i]->volume(), 1);
    }
    EXPECT_FALSE(first->randomSpinSounds());
    for (int32_t index = 1; index <= 6; ++index) {
        EXPECT_FALSE(first->reelStopSounds()->get(index)) << index;
    }
    ASSERT_EQ(first->features()->size(), 1u);
    const auto* lights = dynamic_cast<const WinLights*>(first->features()->at(0).get());
    ASSERT_TRUE(lights);
    EXPECT_EQ(lights->params().resourceName, "win_light");
    EXPECT_DOUBLE_EQ(lights->params().offset, 88);
    EXPECT_NE(dynamic_cast<SimpleFrame*>(first->frame().get()), nullptr);
    EXPECT_EQ(first->topBannerFeatures(), nullptr);
}

TEST(EmberRushConfigTest, EveryPerReelListFitsThreeReelsAndEveryNearMissCanBePlaced) {
    emberrush::Config config;
    DefinitionFaults faults;
    DefinitionChecks::check(config, kReels, faults);
    EXPECT_TRUE(faults.empty()) << faults.summary();
    EXPECT_EQ(config.spinDurations()->getDurations(), (std::vector<double>{1.2, 1.7, 2.1}));
    expectEveryNearMissCanBePlaced(config, kReels);
}

TEST(EmberRushConfigTest, TheTitleIsRegisteredUnderItsGameId) {
    expectRegisteredUnder<EmberRush>("ember_rush");
}

// The top banner over the generated bundle: the gradient, the colour quad and three clips, no
// tiles (a tile size of 0), no code-driven lights and no effects.
using EmberRushTopBannerTest = EngineTest;

TEST_F(EmberRushTopBannerTest, HasItsClipsAndNoTilesLightsOrEffects) {
    auto definition = std::make_shared<emberrush::Config>();
    auto background = pf::display::Sprite::create();
    stage->addChild(background);
    SlotMachineSignals signals;
    auto banner = std::make_shared<DynamicTopBanner>(definition, background, signals, 1.0);
    stage->addChild(banner);
    advance(0.2);
    ASSERT_TRUE(banner->isBuilt());
    EXPECT_EQ(banner->getAnimations().size(), 3u);
    EXPECT_TRUE(banner->getCodeAnimations().empty());
    ASSERT_EQ(banner->getAssets().size(), 1u);  // the screen gradient
    EXPECT_EQ(banner->getAssets()[0]->container(), background);
    ASSERT_TRUE(banner->getTopBannerBgColorClip());
    EXPECT_EQ(banner->getTopBannerBgColorClip()->color(), 0x240000u);
    banner->play("welcome", 0);
    banner->reset();
    banner->destroy();
}

// The title on the offscreen stage over its generated bundles, with a recording sound player.
class EmberRushGameTest : public TitleGameTest<EmberRush> {
protected:
    EmberRushGameTest()
        : TitleGameTest({"spinButton", "reelStop", "anticipationSpin", "win1", "win2", "win3", "win4", "win5",
                         "knack", "jackpot", "hit"}) {}

    // The state the dots clip over the reels last played.
    std::string dots() const {
        const auto& clips = three().customReelClips();
        return clips.size() == 1 && clips[0]->getArmature()
                   ? clips[0]->getArmature()->animation().lastAnimationName()
                   : "";
    }
};

TEST_F(EmberRushGameTest, LoadsFromItsBundlesWithItsDotsClipAndReportsItselfUnderItsId) {
    std::string reported;
    SlotSignals::gameLoaded.add([&reported](const std::string& id) { reported = id; });
    ASSERT_TRUE(startTitle());
    EXPECT_EQ(reported, "ember_rush");
    EXPECT_TRUE(errors->reports.empty());
    EXPECT_EQ(three().getReels().size(), 3u);
    ASSERT_EQ(three().customReelClips().size(), 1u);
    EXPECT_EQ(dots(), "normal");
}

TEST_F(EmberRushGameTest, ASpinPlaysOnlyItsSpinSoundAndTheDotsFollowTheSpinAndTheBand) {
    ASSERT_TRUE(startTitle());
    // No button sound and no stop sound reach a sound: the real player plays nothing for a name
    // its map lacks, so what the recording player logs for them is what the engine asks for.
    forceLine({BURNING, BURNING, ONEBAR});
    press();
    advance(1);
    EXPECT_EQ(dots(), "spin");
    advance(1.2);
    EXPECT_DOUBLE_EQ(engine->getWinFactor(), 5);
    EXPECT_EQ(dots(), "winSmall");
    EXPECT_TRUE(log.has("sound winSmall"));
    for (const char* missing : {"spinButton", "reelStop"}) {
        EXPECT_FALSE(sound->hasSound(missing)) << missing;
    }
    advance(3);
    EXPECT_TRUE(log.has("spinCompletelyDone"));

    log.entries.clear();
    forceLine({SEVEN, BURNING, THREEBAR});
    press();
    advance(3);
    EXPECT_DOUBLE_EQ(engine->getWinFactor(), 0);
    EXPECT_EQ(dots(), "normal");
    EXPECT_TRUE(log.has("spinCompletelyDone"));
}

TEST_F(EmberRushGameTest, ThreeBurningSevensRunTheJackpotWithoutAReelDanceForTwentyTwoSeconds) {
    ASSERT_TRUE(startTitle());
    forceLine({BURNING, BURNING, BURNING});
    press();
    advance(2.5);
    EXPECT_DOUBLE_EQ(engine->getWinFactor(), 150);
    EXPECT_EQ(dots(), "jackpot");
    EXPECT_TRUE(log.has("sound knack"));
    sound->finish("knack");
    EXPECT_TRUE(log.has("sound jackpot"));
    const auto& reels = three().getReels();
    std::vector<double> rest;
    for (const auto& reel : reels) {
        rest.push_back(reel->y());
    }
    advance(10);
    for (std::size_t r = 0; r < reels.size(); ++r) {
        EXPECT_DOUBLE_EQ(reels[r]->y(), rest[r]) << "reel " << r + 1;  // no dance
    }
    advance(11.8);
    EXPECT_FALSE(log.has("spinCompletelyDone"));
    advance(1);
    EXPECT_NEAR(log.at("spinCompletelyDone") - log.at("sound jackpot"), 22 + 0.35, 2 * kStep + 1e-6);
}

TEST_F(EmberRushGameTest, LoadedASecondTimeItBuildsFreshSoundsAndFeaturesAndPlaysAsTheFirstTime) {
    const auto playOnce = [this]() {
        log.entries.clear();
        forceLine({TWOBAR, TWOBAR, TWOBAR});
        press();
        advance(2.1 + 2.3 + 0.5);
        EXPECT_DOUBLE_EQ(engine->getWinFactor(), 10);
        return soundsPlayed();
    };
    // The real sound player the first time round: the names its map lacks play nothing.
    const auto playFirst = [this](const ISlotMachineConfig&) {
        forceLine({TWOBAR, TWOBAR, TWOBAR});
        press();
        advance(2.1 + 2.3 + 0.5);
        EXPECT_DOUBLE_EQ(engine->getWinFactor(), 10);
    };
    std::vector<std::vector<std::string>> rounds;
    ASSERT_NO_FATAL_FAILURE(loadThreeTimes(5, true, playOnce, rounds, playFirst));
    EXPECT_EQ(rounds[0], rounds[1]);
    // What the engine asks for: the button and stop names, which the map lacks, then the band.
    EXPECT_EQ(rounds[0], (std::vector<std::string>{"sound spinButton", "sound spin", "sound reelStop",
                                                   "sound winMedium"}));
}

}  // namespace
}  // namespace velloran::test
