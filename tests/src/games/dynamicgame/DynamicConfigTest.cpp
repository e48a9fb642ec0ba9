/*
 * Checks how DynamicConfig turns a game definition into a slot-machine config, and when it refuses
 * to. The tests on definitions mostly take a JSON fixture, change it in one or a few places, run
 * it through readDefinition() and look at the record of that run: how often loading or refusal was
 * announced, the fault lines, and the files asked for. Three tables of cases cover values that are
 * read, values that are refused, and the bounds between the two. Single tests then cover the
 * cipher key, the text of fault lines, the error report, and the order in which engine and assets
 * arrive.
 */
#include "games/dynamicgame/DynamicConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/InstanceManager.h"
#include "common/map/IntVectorStringMap.h"
#include "common/map/StringNumberMap.h"
#include "error/ErrorIds.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/paylines/MultipleWildMultiplierPayLine.h"
#include "games/common/paylines/Scatter.h"
#include "games/common/paytable/PayoutTableItem.h"
#include "games/common/reels/IdleReelDanceData.h"
#include "games/common/reels/ReelDanceData.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefinitionFaults.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"
#include "games/common/topbanner/TopBannerClip.h"
#include "games/engines/oldschool/OutcomeCalculator.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/features/BigWinFeature.h"
#include "games/features/JackpotFeature.h"
#include "games/features/RespinFeature.h"
#include "platform/core/Random.h"
#include "tests/src/asset/RecordingErrorHandler.h"
#include "tests/src/games/dynamicgame/DefinitionTestSupport.h"
#include "tests/support/DeepJson.h"
#include "tests/support/ProcessState.h"

namespace velloran {
namespace {

using pf::json::Value;
using test::definitionFixture;
using test::readDefinition;

// The cast to a reference throws std::bad_cast when a rule is of another class, so the test fails
// there instead of reading fields that are not there.
const MultipleWildMultiplierPayLine& rule(const DynamicConfig& config, std::size_t i) {
    return dynamic_cast<const MultipleWildMultiplierPayLine&>(*config.payoutTable()->at(i));
}

// Each case reads a fixture, maybe changed, and checks what the reader made of one part of it.
struct ReadCase {
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    std::string name;
    std::string fixture;
    // Null when the fixture is read as it stands.
    std::function<void(Value&)> change;
    // Called after the load is complete, so it may look at sounds and bundles as well as at plain
    // settings.
    std::function<void(DynamicConfig&)> check;
};

class DefinitionReadTest : public ::velloran::test::ProcessStateTest,
                           public ::testing::WithParamInterface<ReadCase> {};

TEST_P(DefinitionReadTest, ReadsTheDefinitionAsItIsWritten) {
    const ReadCase& c = GetParam();
    Value definition = definitionFixture(c.fixture);
    // Calling an empty std::function throws, so a case without a change has to be passed over
    // here.
    if (c.change) {
        c.change(definition);
    }
    auto run = readDefinition(definition);
    // A refused definition ends the test here with its first fault printed, before check() relies
    // on a finished load.
    ASSERT_EQ(run->loadedCount, 1) << (run->faults.empty() ? "" : run->faults.front());
    c.check(*run->config);
    run->config->destroy();
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Definitions, DefinitionReadTest,
    ::testing::Values(
        ReadCase{"absent_layout_values_take_their_defaults", "five-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     // A written 0 and a missing value are different inputs: the 0 is kept as the
                     // bounce time, where an absent one would become 0.15.
                     EXPECT_EQ(c.bounceTime(), 0);  // given as 0: no bounce
                     EXPECT_EQ(c.bounceLength(), 4);
                     EXPECT_EQ(c.reelYOffset(), 0);  // null
                     // A size without a value is NaN, which is unequal even to itself, so it has
                     // to be tested with isnan(). Code that uses these getters has to do the same.
                     EXPECT_TRUE(std::isnan(c.originalWidth()));
                     EXPECT_TRUE(std::isnan(c.reelXOffset()));
                     EXPECT_EQ(c.minSpinLength(), 0);
                     EXPECT_EQ(c.backgroundColor(), 0u);
                     EXPECT_FALSE(c.weighStops());
                     EXPECT_TRUE(c.topBannerMaskEnabled());  // null leaves the mask on
                     EXPECT_FALSE(c.idleReelDance());
                     EXPECT_FALSE(c.topBarAlphaSettings());
                     EXPECT_TRUE(c.disabledBetLevels().empty());
                 }},
        ReadCase{"given_layout_values_are_read", "three-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     EXPECT_EQ(c.bounceTime(), 0.15);  // absent
                     EXPECT_EQ(c.originalWidth(), 640);
                     EXPECT_EQ(c.reelXOffset(), 4);
                     EXPECT_EQ(c.minSpinLength(), 20);
                     EXPECT_EQ(c.backgroundColor(), 0x123456u);
                     EXPECT_TRUE(c.weighStops());
                     EXPECT_EQ(c.weightMax(), 100);
                     EXPECT_EQ(c.disabledBetLevels(), (std::vector<double>{100, 200}));
                 }},
        ReadCase{"null_bounce_values_take_their_defaults", "three-reel.json",
                 [](Value& d) {
                     // null has the same effect as leaving the key out: 0.15 and 4 are the
                     // defaults. The third value is a real number, to show that a given offset
                     // next to them is still read.
                     d["bounceTime"] = nullptr;
                     d["bounceLength"] = nullptr;
                     d["reelYOffset"] = 7.5;
                 },
                 [](DynamicConfig& c) {
                     EXPECT_EQ(c.bounceTime(), 0.15);
                     EXPECT_EQ(c.bounceLength(), 4);
                     EXPECT_EQ(c.reelYOffset(), 7.5);
                 }},
        ReadCase{
            "idle_reel_dance_with_its_curves", "three-reel.json",
            [](Value& d) {
                d["idleReelDance"] = Value::parse(
                    R"({"delay": 5, "distance": 8, "duration": 0.4, "reelEase": [[{"s": 0, "cp": 0.5, "e": 1}], [], []]})");
            },
            [](DynamicConfig& c) {
                ASSERT_TRUE(c.idleReelDance());
                EXPECT_EQ(c.idleReelDance()->delay, 5);
                EXPECT_EQ(c.idleReelDance()->distance, 8);
                ASSERT_TRUE(c.idleReelDance()->reelEase);
                // There is one list of curves per reel. The empty ones are kept as places, because
                // dropping them would give a later reel's curves to the wrong reel.
                ASSERT_EQ(c.idleReelDance()->reelEase->size(), 3u);
                EXPECT_EQ(c.idleReelDance()->reelEase->at(0).size(), 1u);
                EXPECT_EQ(c.idleReelDance()->reelEase->at(0)[0].cp, 0.5);
            }},
        ReadCase{"fixed_spin_durations_serve_every_spin", "three-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     // A single flat list serves for each spin, so asking again must neither use
                     // it up nor move it on.
                     for (int spin = 0; spin < 3; ++spin) {
                         EXPECT_EQ(c.spinDurations()->getDurations(), (std::vector<double>{1.0, 1.4, 1.8}));
                     }
                 }},
        ReadCase{"duration_sets_take_turns_from_the_first", "five-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     const std::vector<double> first{1, 2, 3, 4, 5};
                     const std::vector<double> second{2, 3, 4, 5, 6};
                     // getDurations() moves on to the next set with each call, so the order of
                     // these three lines matters. With two sets, the third call is back at the
                     // first.
                     EXPECT_EQ(c.spinDurations()->getDurations(), first);
                     EXPECT_EQ(c.spinDurations()->getDurations(), second);
                     EXPECT_EQ(c.spinDurations()->getDurations(), first);
                 }},
        ReadCase{"win_band_without_upper_bound", "three-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     const WinAction& open = *c.winActions()->at(1);
                     // The largest finite double serves as the missing upper bound, so even a win
                     // of 1e300 lies in the band.
                     EXPECT_EQ(open.maxValue(), 1.7976931348623157e308);
                     EXPECT_TRUE(open.contains(1e300));
                     EXPECT_FALSE(open.contains(20));  // lower bound not inclusive
                     ASSERT_TRUE(open.reelDanceData());
                     EXPECT_EQ(open.reelDanceData()->knackSound, "knack");
                     // A band leaves out its lower bound and includes its upper one, so that of
                     // these two bands a win of exactly 20 belongs to the first alone.
                     EXPECT_TRUE(c.winActions()->at(0)->contains(20));
                 }},
        ReadCase{"pay_rules_resolve_names_to_masks", "three-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     ASSERT_EQ(c.payoutTable()->size(), 2u);
                     // Masks hold one bit per symbol, so that one position can accept several: 2
                     // is a single symbol, while the 3 in rule 1 is 1 | 2. The multiplier's 3 is a
                     // plain index, so the two kinds of number must not be compared with each
                     // other.
                     EXPECT_EQ(rule(c, 0).symbols, (std::vector<int32_t>{2, 2, 2}));
                     EXPECT_EQ(rule(c, 0).wildSymbol, 4);
                     EXPECT_EQ(rule(c, 0).id, 7);
                     EXPECT_TRUE(rule(c, 0).jackpot);
                     ASSERT_EQ(rule(c, 0).multipliers->size(), 1u);
                     EXPECT_EQ(rule(c, 0).multipliers->front().symbol, 3);            // an index, not a mask
                     EXPECT_EQ(rule(c, 1).symbols, (std::vector<int32_t>{3, 3, 3}));  // either of two names
                     EXPECT_EQ(rule(c, 1).respinSymbol, -1);                          // "" as if absent
                     EXPECT_EQ(rule(c, 1).id, -1);
                     EXPECT_TRUE(c.scatterTable()->empty());
                     EXPECT_TRUE(c.combineLineAndScatterWins());
                 }},
        ReadCase{"combine_flag_and_scatters", "five-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     // The flag counts only next to a scatter table. This fixture has one scatter,
                     // so its false is kept; the next case shows the same value ignored where
                     // there is none.
                     EXPECT_FALSE(c.combineLineAndScatterWins());
                     ASSERT_EQ(c.scatterTable()->size(), 1u);
                     EXPECT_EQ(c.scatterTable()->front()->symbols, (std::vector<int32_t>{2, 2, 2}));
                     EXPECT_EQ(c.scatterTable()->front()->ignoreLines, (Scatter::RowPatterns{{1, 1, 1}}));
                     EXPECT_EQ(c.payLines()->size(), 2u);
                 }},
        ReadCase{"combine_flag_is_ignored_without_scatters", "three-reel.json",
                 [](Value& d) { d["payoutTable"]["combineLineAndScatterWins"] = false; },
                 [](DynamicConfig& c) { EXPECT_TRUE(c.combineLineAndScatterWins()); }},
        ReadCase{"symbol_index_outside_1_to_16_has_no_mask", "five-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     // Symbol 12 is kept, not refused, but its mask of 0 shares no bit with the
                     // mask of a pay rule position, so it cannot match there by its bits.
                     EXPECT_EQ(c.symbols()->get(12)->bitmask, 0);
                     EXPECT_EQ(c.symbols()->get(11)->bitmask, 2);
                 }},
        ReadCase{
            "near_miss_groups_and_unknown_group_ids", "three-reel.json", nullptr,
            [](DynamicConfig& c) {
                // A combination below holds positions in this list of groups, not symbols: the 1
                // in {0, 0, 1} points at the group {1, 4}.
                EXPECT_EQ(*c.weighStopsSymbols(), (ISlotMachineConfig::IntLists{{2}, {1, 4}}));
                // "nobody" is no group's id: it stands for the first group.
                EXPECT_EQ(*c.weighStopsSymbolCombos(), (ISlotMachineConfig::IntLists{{0, 0, 1}, {1, 0, 0}}));
                EXPECT_EQ(*c.weights(), (std::vector<double>{3, 1}));
                EXPECT_EQ(*c.forbiddenWeighSymbols(), (std::vector<int32_t>{3}));
            }},
        ReadCase{"reel_stop_sounds_names_before_name_and_later_entries_win", "three-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     EXPECT_EQ(c.reelStopSounds()->get(1), (std::vector<std::string>{"reelStop"}));
                     EXPECT_EQ(c.reelStopSounds()->get(2), (std::vector<std::string>{"sevenLater"}));
                     // A symbol without an entry gives no list at all, not an empty one, so a
                     // caller has to test the result before using it.
                     EXPECT_FALSE(c.reelStopSounds()->get(3));
                 }},
        ReadCase{"pay_table_labels_read_colours_in_both_notations", "three-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     const auto& labels = *c.payoutTableLayout();
                     ASSERT_EQ(labels.size(), 2u);
                     // The style name is put together from the game id, which readDefinitionText()
                     // sets to "testgame", and the position of the label in the list.
                     EXPECT_EQ(labels[0]->styleName(), "testgame_paytable_win0");
                     EXPECT_EQ(labels[0]->fontColor(), 0xFFCC00);
                     EXPECT_EQ(labels[1]->fontColor(), 0xFFCC00);
                     EXPECT_EQ(labels[0]->fontAlignment(), "left");
                     EXPECT_FALSE(labels[0]->text());
                     EXPECT_EQ(labels[1]->text(), "JACKPOT");
                     EXPECT_EQ(labels[1]->payoutTableIndex(), 2);
                 }},
        ReadCase{"sounds_carry_their_bytes_and_timings", "three-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     ASSERT_EQ(c.spinSounds()->size(), 1u);
                     const SoundData& spin = *c.spinSounds()->front();
                     EXPECT_EQ(spin.volume(), 0.8);
                     EXPECT_FALSE(spin.callback());
                     EXPECT_TRUE(spin.isByteArray());
                     const auto& bytes = std::get<SoundData::Bytes>(spin.soundClass());
                     // The test loader answers for an asset with the asset's own name as its
                     // bytes, so "spin" shows that this sound was given its own file and not
                     // another one's.
                     EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "spin");
                     const SoundData& win = *c.sounds()->get("winSmall")->front();
                     EXPECT_TRUE(win.callback());
                     EXPECT_EQ(win.delay(), 0.5);
                     EXPECT_EQ(win.repeats(), 0);  // absent
                     const SoundData& stop = *c.sounds()->get("reelStop")->front();
                     EXPECT_EQ(stop.repeats(), 2);
                     EXPECT_EQ(stop.repeatDelay(), 0.25);
                 }},
        ReadCase{"symbol_settings_and_light_animation_arrays", "three-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     EXPECT_EQ(c.symbolType(), "SimpleReelSymbol");
                     EXPECT_EQ(c.symbolArguments()->size(), 5u);
                     EXPECT_EQ(c.symbolLayersShowTimes()->get("winBig"), 1.5);
                     // The animations are compared as whole JSON values, so nesting, order, empty
                     // lists and null entries all have to come through as shown.
                     EXPECT_EQ(*c.symbolAnimations(),
                               Value::parse(R"([["win", [["all-BAR", 2, ["blink", [0.1]]]]]])"));
                     EXPECT_EQ(*c.topBannerAnimations(),
                               Value::parse(R"([["idle", [["logo", -1, ["chase", [0.2], "odd", null]]]]])"));
                     EXPECT_EQ(*c.topBannerSymbolAnimations(),
                               Value::parse(R"([[2, "winBig", [["logo", 1, ["flash", []]]]]])"));
                     ASSERT_EQ(c.topBannerClips()->size(), 1u);
                     EXPECT_EQ(c.topBannerClips()->front()->relativeWidth, -1);
                     EXPECT_TRUE(c.topBannerClips()->front()->usedInFeature);
                     EXPECT_EQ(c.assets()->get("logo")->getBundleName(), "topbanner");
                 }},
        ReadCase{"features_in_entry_order_with_big_win_last", "three-reel.json", nullptr,
                 [](DynamicConfig& c) {
                     const auto& features = *c.features();
                     ASSERT_EQ(features.size(), 3u);  // the unknown entry is skipped
                     // dynamic_cast gives null for another class, so these lines check the order
                     // of the features as well as their kinds.
                     EXPECT_TRUE(dynamic_cast<RespinFeature*>(features[0].get()));
                     EXPECT_TRUE(dynamic_cast<JackpotFeature*>(features[1].get()));
                     EXPECT_TRUE(dynamic_cast<BigWinFeature*>(features[2].get()));
                     EXPECT_TRUE(c.frame());
                 }}),
    [](const ::testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

TEST(DefinitionWeightsTest, AZeroWeightNeverGivesItsStop) {
    auto run = readDefinition(definitionFixture("three-reel.json"));
    ASSERT_EQ(run->loadedCount, 1);
    // The fixed seed makes the counts the same on each run. The source is declared before the unit
    // that is given its address, so it also outlives it.
    pf::core::Random seeded(7);
    auto unit = OutcomeCalculator::create(run->config, OutcomeCalculator::Reels::Three, &seeded);
    ASSERT_TRUE(unit.ok()) << unit.error();
    // Reel 2 has weights [5, 0, 5]: weight i selects stop i + 1, so stop 2 never comes up.
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 2000; ++i) {
        ++counts[unit.value()->drawStop(2)];
    }
    // Weight 0 selects stop 1, weight 1 stop 2, and weight 2 wraps round to stop 0. The two
    // weights of 5 share the 2000 draws, about 1000 each, so 800 leaves a wide margin for chance.
    EXPECT_EQ(counts[2], 0);
    EXPECT_GT(counts[0], 800);
    EXPECT_GT(counts[1], 800);
    run->config->destroy();
}

TEST(DefinitionCipherTest, TheEncipheredFormIsReadWithTheDeploymentKey) {
    const Value definition = definitionFixture("three-reel.json");
    auto run = readDefinition(definition, {.encipher = true});
    EXPECT_EQ(run->loadedCount, 1);
    // The file name goes with the form of the text: "config.bin" when it is enciphered,
    // "config.json" when it is plain.
    EXPECT_EQ(run->loader->asked.front(), "config.bin");
    EXPECT_EQ(run->config->payoutTable()->size(), 2u);
    run->config->destroy();

    // Another key: refused, nothing loaded.
    auto wrong = readDefinition(definition, {.encipher = true, .key = "MDAwMDAwMDAwMDAwMDAwMA=="});
    EXPECT_EQ(wrong->loadedCount, 0);
    EXPECT_EQ(wrong->refusedCount, 1);
    // A wrong key can show in two ways: deciphering fails, or it succeeds and gives bytes that are
    // not JSON. Which of them happens depends on the key and the text, so both are accepted.
    EXPECT_TRUE(wrong->names("cannot be deciphered") || wrong->names("not JSON")) << wrong->faults.front();
    EXPECT_FALSE(wrong->config->engine());
    // A key that is not Base64 is named as such.
    auto garbled = readDefinition(definition, {.encipher = true, .key = "not base64!"});
    EXPECT_TRUE(garbled->names("not Base64"));
}

// Each case spoils the three-reel fixture in one way; the definition is refused naming it.
struct RefusalCase {
    std::string name;
    std::function<void(Value&)> spoil;
    // A piece of the expected fault line; names() looks for it anywhere in a line, so the words
    // around it may be left out.
    std::string fault;
};

class DefinitionRefusalTest : public ::velloran::test::ProcessStateTest,
                              public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DefinitionRefusalTest, RefusesTheDefinitionNamingTheFault) {
    const RefusalCase& c = GetParam();
    Value definition = definitionFixture("three-reel.json");
    c.spoil(definition);
    // Counts the calls of the engine maker that takes the place of the one for the fixture's
    // engine. It is captured by reference and declared before `run`, so it outlives the config
    // that may hold the maker.
    int made = 0;
    auto run =
        readDefinition(definition, {.engines = {{DynamicConfig::OLD_SCHOOL_ENGINE,
                                                 [&made](const std::string&, std::shared_ptr<DynamicConfig>) {
                                                     ++made;
                                                     return nullptr;
                                                 }}}});
    EXPECT_EQ(run->loadedCount, 0);
    EXPECT_EQ(run->refusedCount, 1);
    // One spoiled value may bring further faults with it, so the test asks only that the expected
    // one is among them.
    EXPECT_TRUE(run->names(c.fault)) << (run->faults.empty() ? "no fault" : run->faults.front());
    EXPECT_TRUE(run->config->isRefused());
    EXPECT_FALSE(run->config->isLoaded());
    EXPECT_EQ(made, 0);  // no engine for a refused definition
    // Nothing is fetched for it either.
    EXPECT_EQ(run->loader->asked.size(), 1u);
    run->config->destroy();
}

// The rows reach into the fixture by position, and the numbers in the fault texts count from 0 in
// the same way. Reordering symbols, pay rules, assets or win bands in three-reel.json therefore
// breaks rows here, even if the game stays the same.
INSTANTIATE_TEST_SUITE_P(
    Definitions, DefinitionRefusalTest,
    ::testing::Values(
        RefusalCase{"unknown_engine", [](Value& d) { d["engine"] = "SteamEngine"; },
                    "\"SteamEngine\", which is not an engine"},
        RefusalCase{"no_top_banner", [](Value& d) { d.erase("topBanner"); }, "\"topBanner\" is missing"},
        RefusalCase{"no_frame", [](Value& d) { d.erase("frame"); }, "\"frame\" is missing"},
        RefusalCase{"unknown_frame_type", [](Value& d) { d["frame"]["type"] = "GoldFrame"; },
                    "\"GoldFrame\""},
        RefusalCase{"no_graphics_assets", [](Value& d) { d["graphicsAssets"] = Value::array(); },
                    "\"graphicsAssets\" has no entry"},
        RefusalCase{"bad_graphics_type", [](Value& d) { d["graphicsAssets"][0]["type"] = "sprites"; },
                    "\"type\" is \"sprites\""},
        RefusalCase{"url_leaving_the_game_folder", [](Value& d) { d["soundAssets"][1]["url"] = "../x"; },
                    "sound asset 1: \"url\" is refused"},
        RefusalCase{"absolute_url", [](Value& d) { d["graphicsAssets"][0]["url"] = "/etc/passwd"; },
                    "graphics asset 0: \"url\" is refused"},
        RefusalCase{"empty_url", [](Value& d) { d["soundAssets"][0]["url"] = ""; },
                    "sound asset 0: \"url\" is empty"},
        RefusalCase{"url_naming_a_folder", [](Value& d) { d["graphicsAssets"][1]["url"] = "art/"; },
                    "graphics asset 1: \"url\" \"art/\" names a folder"},
        RefusalCase{"url_naming_the_definition", [](Value& d) { d["graphicsAssets"][0]["url"] = "config.json"; },
                    "graphics asset 0: \"url\" \"config.json\" names the definition file"},
        RefusalCase{"unknown_symbol_in_a_rule",
                    [](Value& d) { d["payoutTable"]["lines"][0]["symbols"][1][0] = "CHERRY"; },
                    "pay rule 0 position 1 names symbol \"CHERRY\""},
        RefusalCase{"unknown_multiplier_set",
                    [](Value& d) { d["payoutTable"]["lines"][1]["multipliers"] = "triple"; },
                    "multiplier set \"triple\""},
        RefusalCase{"unknown_line_class", [](Value& d) { d["payoutTable"]["lineClass"] = "AnyPayLine"; },
                    "\"lineClass\" is \"AnyPayLine\""},
        RefusalCase{
            "rule_longer_than_a_line",
            [](Value& d) { d["payoutTable"]["lines"][0]["symbols"].push_back(Value::array({"BAR"})); },
            "pay rule 0 wants 4 symbols but a line has 3 cells"},
        RefusalCase{"weights_and_strip_differ", [](Value& d) { d["reelWeights"][0].push_back(1); },
                    "reel 0 has 4 positions but 5 stop weights"},
        RefusalCase{"weights_sum_to_zero",
                    [](Value& d) {
                        // Three zeros keep the list as long as the reel's strip, so that the sum
                        // is the only thing wrong. With a sum of 0 there is no weight to draw a
                        // stop by.
                        d["reelWeights"][2] = Value::array({0, 0, 0});
                    },
                    "reel 2: its stop weights sum to 0"},
        RefusalCase{"strip_id_without_symbol", [](Value& d) { d["reelLayouts"][1][0] = 99; },
                    "holds symbol id 99"},
        RefusalCase{"symbol_in_a_missing_bundle",
                    [](Value& d) { d["symbols"]["symbolList"][0]["bundle"] = "art"; },
                    "lies in bundle \"art\""},
        RefusalCase{"duplicate_symbol_id", [](Value& d) { d["symbols"]["symbolList"][1]["id"] = 1; },
                    "the id 1 is taken"},
        RefusalCase{"symbol_without_index", [](Value& d) { d["symbols"]["symbolList"][2].erase("index"); },
                    "symbol 2: \"index\" is missing"},
        RefusalCase{"no_reel_background", [](Value& d) { d["assets"].erase(0); }, "\"reels_bg\" is missing"},
        RefusalCase{"custom_clip_without_asset",
                    [](Value& d) { d["customReelClips"] = Value::array({"sparkle"}); },
                    "\"sparkle\" is missing"},
        RefusalCase{"clip_without_asset",
                    [](Value& d) { d["topBanner"]["topBannerClips"][0]["resourceName"] = "sun"; },
                    "shows the asset \"sun\""},
        RefusalCase{"durations_for_too_few_reels",
                    [](Value& d) {
                        // The fixture has three reels, so a list of two would leave the last one
                        // without a duration.
                        d["spinDurations"] = Value::array({1, 2});
                    },
                    "\"spinDurations\" list 0 has 2 entries"},
        RefusalCase{"no_spin_durations", [](Value& d) { d.erase("spinDurations"); },
                    "\"spinDurations\" is missing"},
        RefusalCase{"reel_positions_for_too_few_reels", [](Value& d) { d["reelXPositions"].erase(2); },
                    "\"reelXPositions\" has 2 entries"},
        RefusalCase{"near_miss_without_combinations",
                    [](Value& d) { d["weighStops"].erase("weighStopsSymbolCombos"); },
                    "\"weighStopsSymbolCombos\" is missing"},
        RefusalCase{"sound_of_a_missing_asset", [](Value& d) { d["spinSounds"][0]["name"] = "whoosh"; },
                    "plays \"whoosh\", which \"soundAssets\" lacks"},
        RefusalCase{"win_band_without_action", [](Value& d) { d["winActions"][0].erase("action"); },
                    "win band 0: \"action\" is missing"},
        RefusalCase{"feature_without_a_required_key",
                    [](Value& d) {
                        // The type is known and one of its keys is present, so the fault has to
                        // name the single key that is absent and not the feature as a whole.
                        d["features"].push_back(
                            Value::parse(R"({"type": "FreespinFeature", "animateDelay": 1})"));
                    },
                    "(FreespinFeature): \"spinDelay\" is missing"},
        RefusalCase{"feature_naming_a_missing_symbol",
                    [](Value& d) {
                        // Symbol names inside a feature are looked up like those in the pay rules;
                        // "PLUM" is not in the fixture's symbol list.
                        d["features"].push_back(Value::parse(
                            R"({"type": "ReelLock", "symbols": [{"symbol": "PLUM", "rounds": 2}]})"));
                    },
                    "names symbol \"PLUM\""},
        RefusalCase{"feature_light_clip_not_an_asset",
                    [](Value& d) {
                        // The clip of a feature has to be one of the definition's assets, which
                        // "glow" is not.
                        d["features"].push_back(
                            Value::parse(R"({"type": "WinLights", "resourceName": "glow"})"));
                    },
                    "names asset \"glow\""},
        RefusalCase{"jackpot_without_its_clip",
                    [](Value& d) { d["topBanner"]["topBannerClips"][0]["usedInFeature"] = false; },
                    "no top-banner clip flagged \"usedInFeature\""},
        RefusalCase{"too_many_symbols",
                    [](Value& d) {
                        // "<=" runs the list to one entry past the limit: 64 are allowed, 65 are
                        // made. The copies also repeat the id of entry 0, but this row asks only
                        // for the line about the size.
                        Value& list = d["symbols"]["symbolList"];
                        while (list.size() <= DynamicConfig::kMaxSymbols) list.push_back(list[0]);
                    },
                    "\"symbolList\" has 65 entries, allowed are 64"},
        RefusalCase{"too_many_features",
                    [](Value& d) {
                        // Repeats an entry the fixture already has, so that nothing but the number
                        // of entries is new.
                        while (d["features"].size() <= DynamicConfig::kMaxFeatures)
                            d["features"].push_back(d["features"][1]);
                    },
                    "\"features\" has 65 entries, allowed are 64"},
        RefusalCase{"not_an_object", [](Value& d) { d = Value::array({1}); }, "not a JSON object"},
        // Pay rules and symbols that would pay or play wrongly.
        RefusalCase{"scatter_without_entries",
                    [](Value& d) {
                        // An empty list is a fault of the scatter as a whole. An empty entry
                        // inside a filled list, as in the next row, is named by its own number
                        // instead.
                        d["payoutTable"]["scatter"] = Value::parse(R"([{"symbols": [], "winFactor": 5}])");
                    },
                    "scatter 0: \"symbols\" has no entry"},
        RefusalCase{"scatter_entry_without_symbols",
                    [](Value& d) {
                        // The first entry is in order, so the 1 in the fault points at the empty
                        // second one.
                        d["payoutTable"]["scatter"] =
                            Value::parse(R"([{"symbols": [["SEVEN"], []], "winFactor": 5}])");
                    },
                    "scatter 0 entry 1 names no symbol"},
        RefusalCase{"negative_scatter_factor",
                    [](Value& d) {
                        d["payoutTable"]["scatter"] =
                            Value::parse(R"([{"symbols": [["SEVEN"], ["SEVEN"]], "winFactor": -50}])");
                    },
                    "scatter 0: \"winFactor\" is -50; allowed are 0 to 1000000"},
        RefusalCase{"rule_without_positions",
                    [](Value& d) { d["payoutTable"]["lines"][1]["symbols"] = Value::array(); },
                    "pay rule 1: \"symbols\" has no entry"},
        RefusalCase{"rule_position_without_symbols",
                    [](Value& d) { d["payoutTable"]["lines"][0]["symbols"][2] = Value::array(); },
                    "pay rule 0 position 2 names no symbol"},
        RefusalCase{"negative_rule_factor", [](Value& d) { d["payoutTable"]["lines"][1]["winFactor"] = -1; },
                    "pay rule 1: \"winFactor\" is -1"},
        RefusalCase{"rule_factor_past_its_bound",
                    [](Value& d) { d["payoutTable"]["lines"][1]["winFactor"] = 1e6 + 1; },
                    "pay rule 1: \"winFactor\" is 1000001; allowed are 0 to 1000000"},
        RefusalCase{"zero_multiplier",
                    [](Value& d) { d["payoutTable"]["multipliers"][1]["list"][0]["multiplier"] = 0; },
                    "multiplier set 1: \"multiplier\" is 0; allowed are 1 to 1000"},
        RefusalCase{"duplicate_symbol_index", [](Value& d) { d["symbols"]["symbolList"][2]["index"] = 1; },
                    "symbol 2 (\"WILD\"): the index 1 is taken"},
        RefusalCase{"symbol_kind_the_reels_cannot_build",
                    [](Value& d) { d["symbols"]["type"] = "BogusReelSymbol"; },
                    "symbols: \"type\" is \"BogusReelSymbol\""},
        RefusalCase{"own_symbol_kind_the_reels_cannot_build",
                    [](Value& d) { d["symbols"]["symbolList"][1]["type"] = "GhostSymbol"; },
                    "symbol 1 (\"SEVEN\"): \"type\" is \"GhostSymbol\""},
        RefusalCase{"symbol_without_any_kind", [](Value& d) { d["symbols"].erase("type"); },
                    "symbol 0 (\"BAR\") has no kind of its own"},
        // Timings and sizes past every real game.
        RefusalCase{"spin_that_never_ends", [](Value& d) { d["spinDurations"][1] = 1e308; },
                    "\"spinDurations\" list 0 entry 1 is 1e+308; allowed are above 0 to 60"},
        RefusalCase{"bounce_that_never_ends", [](Value& d) { d["bounceTime"] = 1e308; },
                    "\"bounceTime\" is 1e+308; allowed are 0 to 5"},
        RefusalCase{"strip_that_takes_seconds_to_build", [](Value& d) { d["minSpinLength"] = 10000000; },
                    "\"minSpinLength\" is 10000000; allowed are 0 to 200"},
        RefusalCase{"symbol_of_no_height", [](Value& d) { d["symbols"]["symbolList"][3]["height"] = 0; },
                    "symbol 3: \"height\" is 0; allowed are 1 to 10000"},
        RefusalCase{"symbol_of_negative_height",
                    [](Value& d) { d["symbols"]["symbolList"][0]["height"] = -150; },
                    "symbol 0: \"height\" is -150"},
        RefusalCase{"bounce_far_past_the_reel", [](Value& d) { d["bounceLength"] = -2e9; },
                    "\"bounceLength\" is -2000000000; allowed are 0 to 1000"},
        RefusalCase{"win_display_of_years", [](Value& d) { d["winActions"][1]["winAmountTime"] = 1e9; },
                    "win band 1: \"winAmountTime\" is 1000000000; allowed are 0 to 60"},
        RefusalCase{"art_of_no_width", [](Value& d) { d["originalWidth"] = 0; },
                    "\"originalWidth\" is 0; allowed are above 0 to 10000"},
        RefusalCase{"size_that_is_not_a_number", [](Value& d) { d["originalHeight"] = "tall"; },
                    "\"originalHeight\" is not a number"},
        RefusalCase{"spin_shorter_than_its_bounce",
                    [](Value& d) {
                        // Both values are within their own bounds, 5 s for a bounce and 60 s for a
                        // spin. Only their relation is wrong: 1.5 s is shorter than 2 s.
                        d["bounceTime"] = 2;
                        d["spinDurations"][0] = 1.5;
                    },
                    "\"spinDurations\" list 0 entry 0 is shorter than \"bounceTime\""}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

// The reader goes on after a fault and announces the refusal once, with the lines collected. The
// three faults here are of different kinds, a missing part, two lists of unequal length and an
// unknown bundle, so none of them may end the checks before the others are found.
TEST(DefinitionRefusalTest, EveryFaultOfAFileIsNamedInOneRead) {
    Value definition = definitionFixture("three-reel.json");
    definition.erase("topBanner");
    // Adds a fifth weight to a reel of four positions.
    definition["reelWeights"][0].push_back(1);
    definition["assets"][0]["bundle"] = "nowhere";
    auto run = readDefinition(definition);
    EXPECT_EQ(run->refusedCount, 1);
    EXPECT_TRUE(run->names("\"topBanner\" is missing"));
    EXPECT_TRUE(run->names("reel 0 has 4 positions but 5 stop weights"));
    EXPECT_TRUE(run->names("lies in bundle \"nowhere\""));
}

// Each row sets one timing or size at its bound (the definition is read) and just past it (it is
// refused, naming the value).
struct BoundCase {
    std::string name;
    // Puts the tested value in its place, and changes whatever else would make the definition fail
    // for another reason.
    std::function<void(Value&, double)> set;
    // This value itself is accepted. In a row that tests a lower bound it is the smallest one
    // allowed, and pastLimit lies below it, not above.
    double atLimit;
    double pastLimit;
    std::string fault;
};

class DefinitionBoundTest : public ::velloran::test::ProcessStateTest,
                            public ::testing::WithParamInterface<BoundCase> {};

TEST_P(DefinitionBoundTest, TheBoundIsAllowedAndPastItIsRefused) {
    const BoundCase& c = GetParam();
    // Each of the two reads starts from a fresh fixture, so that nothing changed for the first can
    // affect the second.
    Value at = definitionFixture("three-reel.json");
    c.set(at, c.atLimit);
    auto read = readDefinition(at);
    EXPECT_EQ(read->loadedCount, 1) << (read->faults.empty() ? "" : read->faults.front());
    read->config->destroy();

    Value past = definitionFixture("three-reel.json");
    c.set(past, c.pastLimit);
    auto refused = readDefinition(past);
    EXPECT_EQ(refused->loadedCount, 0);
    EXPECT_TRUE(refused->names(c.fault)) << (refused->faults.empty() ? "no fault" : refused->faults.front());
}

// Sets a top-level value.
std::function<void(Value&, double)> top(const char* key) {
    // The closure keeps the pointer and not a copy of the text, so the key has to be a string
    // literal or live as long as the table.
    return [key](Value& d, double v) { d[key] = v; };
}

// Many limits are taken from DynamicConfig's constants, but most values past them and the fault
// texts are written as plain numbers. Changing a constant therefore means changing its row here
// too.
INSTANTIATE_TEST_SUITE_P(
    Definitions, DefinitionBoundTest,
    ::testing::Values(
        BoundCase{"longest_spin",
                  [](Value& d, double v) {
                      // The tested time goes to the third reel, hence "entry 2" in the fault. The
                      // limit of 60 plus 0.5 is the 60.5 it quotes.
                      d["spinDurations"] = Value::array({1, 1.4, v});
                  },
                  DynamicConfig::kMaxSpinSeconds, DynamicConfig::kMaxSpinSeconds + 0.5,
                  "list 0 entry 2 is 60.5; allowed are above 0 to 60"},
        BoundCase{"shortest_spin",
                  [](Value& d, double v) {
                      // A spin may not be shorter than its bounce. Without the 0 here, a spin of
                      // 0.001 s would be refused for that reason, although it is within its own
                      // bound.
                      d["bounceTime"] = 0;
                      d["spinDurations"][0] = v;
                  },
                  0.001, 0, "list 0 entry 0 is 0; allowed are above 0"},
        BoundCase{"longest_bounce",
                  [](Value& d, double v) {
                      // Spins of 6 s stay longer than the longest bounce of 5 s. The fixture's own
                      // spins, 1 to 1.8 s, would be refused as shorter than the bounce.
                      d["bounceTime"] = v;
                      d["spinDurations"] = Value::array({6, 6, 6});
                  },
                  DynamicConfig::kMaxBounceSeconds, 5.01, "\"bounceTime\" is 5.01; allowed are 0 to 5"},
        BoundCase{"no_bounce_but_not_less", top("bounceTime"), 0, -0.01, "\"bounceTime\" is -0.01"},
        BoundCase{"longest_strip", top("minSpinLength"), DynamicConfig::kMaxSpinLength, 201,
                  "\"minSpinLength\" is 201"},
        BoundCase{"widest_bounce", top("bounceLength"), DynamicConfig::kMaxBounceLength, 1001,
                  "\"bounceLength\" is 1001"},
        BoundCase{"no_bounce_length_but_not_less", top("bounceLength"), 0, -1, "\"bounceLength\" is -1"},
        BoundCase{"tallest_symbol", [](Value& d, double v) { d["symbols"]["symbolList"][1]["height"] = v; },
                  DynamicConfig::kMaxArtSize, 10001, "symbol 1: \"height\" is 10001"},
        BoundCase{"lowest_symbol", [](Value& d, double v) { d["symbols"]["symbolList"][3]["height"] = v; }, 1,
                  0.5, "symbol 3: \"height\" is 0.5"},
        BoundCase{"narrowest_art", top("originalWidth"), 1, 0, "\"originalWidth\" is 0"},
        BoundCase{"widest_art", top("paytableOrgWidth"), DynamicConfig::kMaxArtSize, 10001,
                  "\"paytableOrgWidth\" is 10001"},
        BoundCase{"farthest_offset", top("reelXOffset"), -DynamicConfig::kMaxArtOffset, -100001,
                  "\"reelXOffset\" is -100001"},
        BoundCase{"farthest_reel", [](Value& d, double v) { d["reelXPositions"][2] = v; },
                  DynamicConfig::kMaxArtOffset, 100001, "\"reelXPositions\" entry 2 is 100001"},
        BoundCase{"longest_win_display", [](Value& d, double v) { d["winActions"][0]["winAmountTime"] = v; },
                  DynamicConfig::kMaxShowSeconds, 60.5, "win band 0: \"winAmountTime\" is 60.5"},
        BoundCase{"longest_completion", [](Value& d, double v) { d["winActions"][1]["completeDelay"] = v; },
                  DynamicConfig::kMaxShowSeconds, 61, "win band 1: \"completeDelay\" is 61"},
        BoundCase{"longest_reel_dance",
                  [](Value& d, double v) { d["winActions"][1]["reelDance"]["duration"] = v; },
                  DynamicConfig::kMaxShowSeconds, 61, "win band 1 reelDance: \"duration\" is 61"},
        BoundCase{"longest_idle_wait",
                  [](Value& d, double v) {
                      // The other values are ordinary ones, so that "delay" alone decides.
                      // "reelEase" is left out, which the reader has to accept for the row to pass
                      // at its limit.
                      d["idleReelDance"] = Value::parse(R"({"distance": 8, "duration": 0.4})");
                      d["idleReelDance"]["delay"] = v;
                  },
                  DynamicConfig::kMaxIdleSeconds, 3601, "idleReelDance: \"delay\" is 3601"},
        BoundCase{"longest_reveal",
                  [](Value& d, double v) {
                      // The kind and its custom data are set together, with the reveal time as the
                      // only key, so the fault can only concern that value.
                      d["symbols"]["symbolList"][2]["type"] = "MysterySymbol";
                      d["symbols"]["symbolList"][2]["customData"] = {{"revealTime", v}};
                  },
                  DynamicConfig::kMaxShowSeconds, 61, "symbol 2 customData: \"revealTime\" is 61"},
        BoundCase{"longest_timed_layers",
                  [](Value& d, double v) { d["symbols"]["layersShowTime"][0]["time"] = v; },
                  DynamicConfig::kMaxShowSeconds, 61, "\"layersShowTime\" entry 0: \"time\" is 61"}),
    [](const ::testing::TestParamInfo<BoundCase>& row) { return row.param.name; });

TEST(DefinitionFaultsTest, QuotedTextIsEscapedAndCut) {
    EXPECT_EQ(DefinitionFaults::quote("BAR"), "\"BAR\"");
    EXPECT_EQ(DefinitionFaults::quote("a\nb\t\"c\"\\\x01"), "\"a\\nb\\t\\\"c\\\"\\\\\\u0001\"");
    // 3 << 20 is 3145728, the full length that is stated after the cut, so a reader of the line
    // can see how much was left out.
    const std::string longText(3u << 20, 'x');
    EXPECT_EQ(DefinitionFaults::quote(longText),
              "\"" + std::string(DefinitionFaults::kMaxQuotedBytes, 'x') + "\"... (3145728 bytes)");
    // A cut never splits a character: 63 bytes of "x" and then a two-byte character.
    const std::string accented = std::string(63, 'x') + "\xC3\xA9" + "tail";
    // The text has 63 + 2 + 4 = 69 bytes. A cut after 64 would keep only the first byte of the
    // two-byte character, so it moves back to 63.
    EXPECT_EQ(DefinitionFaults::quote(accented), "\"" + std::string(63, 'x') + "\"... (69 bytes)");
}

TEST(DefinitionFaultsTest, AFaultIsOneLineOfBoundedLength) {
    DefinitionFaults faults;
    // Besides the newline, this holds a carriage return and an escape byte, which could act on a
    // terminal that shows the line. Both have to come out as visible text.
    faults.add("first\nsecond\r\x1b[2J");
    // This line is 500 bytes too long. The " [cut]" mark is added after the limit, so a shortened
    // line has kMaxLineBytes + 6 bytes.
    faults.add(std::string(DefinitionFaults::kMaxLineBytes + 500, 'y'));
    const auto lines = faults.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "first\\nsecond\\r\\u001b[2J");
    EXPECT_EQ(lines[1], std::string(DefinitionFaults::kMaxLineBytes, 'y') + " [cut]");
}

TEST(DefinitionRefusalTest, DefinitionTextInAFaultIsEscapedAndCut) {
    Value definition = definitionFixture("three-reel.json");
    // The newline stands near the start, so that it lies in the part of the name that is kept
    // after the cut and its escape can be checked.
    definition["engine"] = "Steam\nEngine" + std::string(1u << 20, 'z');
    definition["symbols"]["symbolList"][0]["bundle"] = "art\"; rm -rf /";
    auto run = readDefinition(definition);
    ASSERT_EQ(run->refusedCount, 1);
    for (const std::string& fault : run->faults) {
        // The 16 leaves room for the " [cut]" mark, which comes on top of the limit.
        EXPECT_LE(fault.size(), DefinitionFaults::kMaxLineBytes + 16);
        EXPECT_EQ(fault.find('\n'), std::string::npos) << fault;
    }
    // The quoted part is limited before it is escaped: "Steam", the newline and "Engine" are 12
    // bytes, and 52 more fill up the 64. The full length is 12 + 1048576 = 1048588.
    EXPECT_TRUE(
        run->names("\"engine\" names \"Steam\\nEngine" + std::string(52, 'z') + "\"... (1048588 bytes)"));
    // The quote inside the name is escaped, so the quoted text does not seem to end after "art".
    EXPECT_TRUE(run->names("lies in bundle \"art\\\"; rm -rf /\""));
}

TEST(DefinitionRefusalTest, TheNewFaultsAreAllNamedInOneRead) {
    Value definition = definitionFixture("three-reel.json");
    // This one scatter has two faults, the empty list and the negative factor. Both are expected
    // below, so the checks of an entry have to go on after its first fault.
    definition["payoutTable"]["scatter"] = Value::parse(R"([{"symbols": [], "winFactor": -5}])");
    definition["symbols"]["type"] = "BogusReelSymbol";
    definition["symbols"]["symbolList"][1]["index"] = 1;
    definition["bounceTime"] = 1e308;
    definition["originalWidth"] = 0;
    auto run = readDefinition(definition);
    EXPECT_EQ(run->refusedCount, 1);
    // Six lines are looked for, though the refusal is announced only once: they all have to arrive
    // in the same call.
    for (const char* fault :
         {"scatter 0: \"symbols\" has no entry", "scatter 0: \"winFactor\" is -5", "\"BogusReelSymbol\"",
          "the index 1 is taken", "\"bounceTime\" is 1e+308", "\"originalWidth\" is 0"}) {
        EXPECT_TRUE(run->names(fault)) << fault;
    }
}

TEST(DefinitionFactorTest, FactorsOfZeroStayAllowed) {
    // A factor-0 rule still asks for its respin; a factor-0 scatter still starts its features.
    Value definition = definitionFixture("three-reel.json");
    // 0 is the lowest factor allowed. The refusal table uses -1 for this same rule, so together
    // the two tests fix the lower bound from both sides.
    definition["payoutTable"]["lines"][1]["winFactor"] = 0;
    definition["payoutTable"]["scatter"] =
        Value::parse(R"([{"symbols": [["SEVEN"], ["SEVEN"]], "winFactor": 0}])");
    auto run = readDefinition(definition);
    EXPECT_EQ(run->loadedCount, 1) << (run->faults.empty() ? "" : run->faults.front());
    run->config->destroy();
}

TEST(DefinitionRefusalTest, ARefusalIsReportedAsAGameLoadingError) {
    auto errors = std::make_shared<test::RecordingErrorHandler>();
    // The handler has to be in place before the read, because the definition is refused, and the
    // refusal reported, inside load().
    InstanceManager::init(nullptr, nullptr, errors, nullptr, nullptr);
    Value definition = definitionFixture("three-reel.json");
    definition.erase("frame");
    // The definition is enciphered so that the read really works with the key whose absence from
    // the report is checked at the end.
    auto run = readDefinition(definition, {.encipher = true, .reportErrors = true});
    // Taken down before the asserts: a failing ASSERT returns at once and would leave this handler
    // in the global state for later tests.
    InstanceManager::resetForTests();
    ASSERT_EQ(errors->reports.size(), 1u);
    const auto& report = errors->reports.front();
    EXPECT_EQ(report.errorId, ErrorIds::GAME_INIT_DEFINITION_REFUSED);
    EXPECT_FALSE(report.fatal);
    EXPECT_NE(report.errorInfo.find("game testgame: definition refused: \"frame\" is missing"),
              std::string::npos)
        << report.errorInfo;
    EXPECT_EQ(report.errorInfo.find(test::developmentKey()), std::string::npos);  // the key stays out of it
}

TEST(DefinitionRefusalTest, TextThatIsNotADefinitionIsRefused) {
    // These cases pass their text directly. readDefinition() starts from a JSON value, which could
    // not give text that breaks off in the middle.
    EXPECT_TRUE(test::readDefinitionText("{\"engine\": ")->names("not JSON"));
    // The text is nested one level deeper than the parser allows. Going past that depth counts as
    // a failed parse, so it gives the same fault as broken text.
    EXPECT_TRUE(test::readDefinitionText(test::objectNested(pf::json::kMaxDepth + 1))->names("not JSON"));
    EXPECT_TRUE(test::readDefinitionText("")->names("not JSON"));
    // One byte past the size bound is refused before it is parsed.
    const std::string big = "{\"pad\": \"" + std::string(DynamicConfig::kMaxFileBytes, 'x') + "\"}";
    // The padding alone fills the bound, and the 11 bytes of JSON around it take the text over. It
    // is well-formed, so the size is its only fault.
    EXPECT_TRUE(test::readDefinitionText(big)->names("bytes, allowed are"));
}

TEST(DefinitionLoadTest, StoredFilesFinishInsideLoadAndTheEngineComesFirst) {
    std::vector<std::string> order;
    std::shared_ptr<DynamicConfig> seen;
    // Called while load() is still running, after the definition was read and before a bundle has
    // arrived. Returning null gives the config no engine, and the load has to finish all the same.
    auto maker = [&](const std::string& gameId, std::shared_ptr<DynamicConfig> config) {
        order.push_back("engine " + gameId);
        EXPECT_TRUE(config->graphicsAssets()->empty());  // before any asset
        seen = config;
        return nullptr;
    };
    auto run = readDefinition(definitionFixture("three-reel.json"),
                              {.engines = {{DynamicConfig::OLD_SCHOOL_ENGINE, maker}}});
    EXPECT_EQ(order, (std::vector<std::string>{"engine testgame"}));
    EXPECT_EQ(seen, run->config);
    // Gives up this extra reference, so that the config is not held on to by the test beyond its
    // destroy() below.
    seen.reset();
    EXPECT_EQ(run->loadedCount, 1);  // inside load()
    // The definition is asked for first, then the bundles, then the sounds, each group in the
    // order of its list.
    EXPECT_EQ(run->loader->asked,
              (std::vector<std::string>{"config.json", "reels", "paytable", "topbanner", "spin", "win"}));
    // The three bundles are sorted by their type into three lists, one in each, so a bundle must
    // not turn up in a list of another type.
    EXPECT_EQ(run->config->graphicsAssets()->size(), 1u);
    EXPECT_EQ(run->config->paytableGraphicsAssets()->size(), 1u);
    EXPECT_EQ(run->config->topBannerGraphicsAssets()->front()->getName(), "topbanner");
    EXPECT_TRUE(run->config->topBannerGraphicsAssets()->front()->isByteArray());
    run->config->destroy();
    // destroy() on the config passes on to the loader, and does so once.
    EXPECT_EQ(run->loader->destroyed, 1);
}

TEST(DefinitionLoadTest, DownloadsMayFinishInAnyOrder) {
    Value definition = definitionFixture("three-reel.json");
    for (const char* name : {"reels2", "reels3"}) {
        definition["graphicsAssets"].push_back(
            {{"url", std::string(name) + ".vlb"}, {"name", name}, {"type", "graphics"}});
    }
    auto run = readDefinition(definition, {.deferred = true});
    auto& loader = *run->loader;
    // The answers wait in asking order: 0 is "reels", 1 "paytable", 2 "topbanner", 3 "reels2", 4
    // "reels3", and 5 and 6 are the sounds.
    ASSERT_EQ(loader.pending.size(), 7u);  // five bundles, two sounds
    // The sounds and the last bundles first; the first bundle last.
    for (std::size_t i : {5u, 6u, 4u, 1u, 3u, 2u}) {
        loader.release(i);
        // Loading counts as finished only with the last of the seven answers, whichever that is,
        // so none of the first six may announce it.
        EXPECT_EQ(run->loadedCount, 0);
    }
    loader.release(0);
    EXPECT_EQ(run->loadedCount, 1);
    std::vector<std::string> names;
    for (const auto& asset : *run->config->graphicsAssets()) {
        names.push_back(asset->getName());
    }
    // The list keeps the order of arrival and not that of the definition: answer 4 came before 3,
    // and 0 came last.
    EXPECT_EQ(names, (std::vector<std::string>{"reels3", "reels2", "reels"}));
    // A repeated answer changes nothing.
    loader.release(0);
    // release() leaves an answer in the waiting list, which keeps the indexes valid and lets the
    // first one run twice. The second run must neither announce the load again nor add a fourth
    // bundle.
    EXPECT_EQ(run->loadedCount, 1);
    EXPECT_EQ(run->config->graphicsAssets()->size(), 3u);
    run->config->destroy();
}

TEST(DefinitionLoadTest, WithoutSoundAssetsTheSoundPartIsDoneAtOnce) {
    auto run = readDefinition(definitionFixture("five-reel.json"), {.deferred = true});
    // The one waiting answer is the bundle's. With no sound to wait for, the sound part has to
    // count as complete by itself, or the load would never be announced.
    ASSERT_EQ(run->loader->pending.size(), 1u);
    run->loader->release(0);
    EXPECT_EQ(run->loadedCount, 1);
    run->config->destroy();
}

TEST(DefinitionLoadTest, AnswersAfterTheConfigIsGoneAreIgnored) {
    auto run = readDefinition(definitionFixture("three-reel.json"), {.deferred = true});
    // Keeps the loader, and with it the waiting answers, independent of the config that is about
    // to go.
    auto loader = run->loader;
    run->config->destroy();
    run->config.reset();
    // The callbacks in these answers came from a config that has been destroyed, so they have to
    // notice that themselves and do nothing. The record still exists, so an announcement made too
    // late would be counted in it.
    for (std::size_t i = 0; i < loader->pending.size(); ++i) {
        loader->release(i);
    }
    EXPECT_EQ(run->loadedCount, 0);
}

}  // namespace
}  // namespace velloran
