/*
 * Pins down, with GoogleTest, the contracts of the value types behind a slot machine's
 * configuration: win bands, the default configuration, the one backed by a SlotMachineDefinition,
 * and the asset, alpha and colour holders. Each test builds its own objects and shares no state
 * with the others, so they can run in any order. Two patterns recur. Distinct objects or numbers
 * are put in and must come back from the matching getter, and the test keeps its own shared_ptr to
 * an object so that it can still inspect it after the owner's destroy() has run. Missing input is
 * covered as well: unknown keys, absent JSON members and factors outside every band.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/map/IntVectorStringMap.h"
#include "common/map/StringNumberMap.h"
#include "common/map/StringVectorStringMap.h"
#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/reels/IdleReelDanceData.h"
#include "games/common/reels/ReelDanceData.h"
#include "games/common/reels/Symbol.h"
#include "games/common/reels/SymbolMap.h"
#include "games/common/slotmachineconfig/DefaultConfig.h"
#include "games/common/slotmachineconfig/DefinitionConfig.h"
#include "games/common/slotmachineconfig/SlotMachineDefinition.h"
#include "games/common/slotmachineconfig/TopBarAlphaSettings.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/slotmachineconfig/WinFrameColors.h"
#include "games/common/sound/SoundMap.h"
#include "games/engines/oldschool/SpinDurations.h"
#include "games/frames/SimpleFrame.h"

namespace velloran {
namespace {

// The largest finite double. As an inclusive upper bound it leaves the last band open to every
// finite factor above its lower bound.
constexpr double kNoLimit = 1.7976931348623157e+308;

// The first band of the list that holds w, as the spin cycle looks it up; empty for none.
std::string bandOf(const std::vector<WinAction>& bands, double w) {
    // Where bands overlap, list order decides, because the search stops at the first match.
    for (const WinAction& band : bands) {
        if (band.contains(w)) {
            return band.action();
        }
    }
    // An empty result would look the same as a matching band whose action is an empty string, so
    // the lists passed in give every band a non-empty name.
    return {};
}

// The first four constructor arguments are the lower bound, whether it belongs to the band, the
// upper bound, and whether that one belongs. The remaining arguments play no part in these
// lookups.
TEST(WinActionTest, BoundsBelongToABandOnlyWhenInclusive) {
    // Neighbouring bands meet at 10 and at 100, and exactly one band claims each meeting point. At
    // 100, winMedium excludes its upper bound, winBig is the single point 100 with both ends
    // included, and jackpot excludes its lower bound, so the answer is winBig.
    const std::vector<WinAction> bands = {
        WinAction(0, true, 10, false, "winSmall", 1, 1, "s"),
        WinAction(10, true, 100, false, "winMedium", 1, 1, "s"),
        WinAction(100, true, 100, true, "winBig", 1, 1, "s"),
        WinAction(100, false, kNoLimit, true, "jackpot", 1, 1, "s"),
    };
    struct Case {
        double w;
        std::string band;
    };
    // The factors sit on and just beside the bounds: 9.99 is still winSmall while 10 is already
    // winMedium, and 100.01 has passed the one-point winBig band. The factor -1 lies below the
    // first band and so expects the empty string.
    for (const Case& c : {Case{0, "winSmall"}, Case{9.99, "winSmall"}, Case{10, "winMedium"},
                          Case{99.5, "winMedium"}, Case{100, "winBig"}, Case{100.01, "jackpot"},
                          Case{1e300, "jackpot"}, Case{kNoLimit, "jackpot"}, Case{-1, ""}}) {
        // EXPECT_EQ lets the loop go on after a mismatch, and the streamed factor tells which case
        // failed.
        EXPECT_EQ(bandOf(bands, c.w), c.band) << c.w;
    }
    // A factor on a bound that both neighbours exclude falls to no band.
    const std::vector<WinAction> gap = {WinAction(0, false, 5, false, "a", 1, 1, "s"),
                                        WinAction(5, false, 9, true, "b", 1, 1, "s")};
    EXPECT_EQ(bandOf(gap, 5), "");
    // NaN compares false with every bound, so no band may claim it. A contains() written as "not
    // below and not above" would accept NaN and fail here.
    EXPECT_EQ(bandOf(gap, std::nan("")), "");
}

// The action holds the very ReelDanceData it was given, and destroy() reaches through to clear
// that object. A dance shared by two actions would therefore lose its knackSound for both as soon
// as one is destroyed.
TEST(WinActionTest, DestroyReleasesItsReelDance) {
    auto dance = std::make_shared<ReelDanceData>();
    dance->knackSound = "knack";
    WinAction action(0, true, 1, true, "winBig", 2, 0.5, "win3", dance);
    EXPECT_EQ(action.reelDanceData(), dance);
    // Setting only a knackSound does not make the data count as a dance.
    EXPECT_FALSE(dance->dances());
    action.destroy();
    // Read through the test's own shared_ptr, which keeps the object alive whatever the action has
    // let go of.
    EXPECT_EQ(dance->knackSound, "");
    EXPECT_EQ(action.action(), "");
}

TEST(DefaultConfigTest, IsNeutralExceptForTheTwoTrueFlags) {
    DefaultConfig c;
    EXPECT_TRUE(c.combineLineAndScatterWins());
    EXPECT_TRUE(c.topBannerMaskEnabled());
    for (bool flag : {c.weighStops(), c.randomSpinSounds(), c.symbolHideOthersWhenWinning(), c.hideTickClip(),
                      c.scaleTopbannerAccordingToReels(), c.hasTopBannerDivider(), c.topBannerOnFront()}) {
        EXPECT_FALSE(flag);
    }
    // The integer getters are cast because a braced list in a range-for needs a single element
    // type. Zero is exact in double, so comparing with EXPECT_EQ is sound.
    for (double number : {c.originalWidth(),
                          c.originalHeight(),
                          c.reelContainerY(),
                          c.reelContainerHeight(),
                          c.reelXOffset(),
                          c.reelYOffset(),
                          c.paylineX(),
                          c.paylineY(),
                          c.reelDanceDuration(),
                          c.paytableOrgWidth(),
                          c.paytableOrgHeight(),
                          c.topBannerTileWidth(),
                          c.topBannerTileHeight(),
                          c.bgTileWidth(),
                          c.bgTileHeight(),
                          c.bounceTime(),
                          c.topBannerDividerY(),
                          static_cast<double>(c.weightMax()),
                          static_cast<double>(c.weightFactorLimit()),
                          static_cast<double>(c.minSpinLength()),
                          static_cast<double>(c.reelDanceDistance()),
                          static_cast<double>(c.bounceLength()),
                          static_cast<double>(c.backgroundColor()),
                          static_cast<double>(c.topBannerBackgroundColor())}) {
        EXPECT_EQ(number, 0);
    }
    EXPECT_EQ(c.symbolType(), "");
    // Every object getter is folded into one flag, so a failure says that some getter returned an
    // object but not which one.
    const bool anyObject =
        c.payoutTable() || c.scatterTable() || c.payoutTableLayout() || c.reelLayouts() || c.reelWeights() ||
        c.spinDurations() || c.reelEase() || c.symbols() || c.symbolAnimations() ||
        c.timelineSymbolAnimations() || c.assets() || c.weighStopsSymbols() || c.weighStopsSymbolCombos() ||
        c.weights() || c.forbiddenWeighSymbols() || c.graphicsAssets() || c.paytableGraphicsAssets() ||
        c.topBannerGraphicsAssets() || c.topBannerClips() || c.winActions() || c.reelXPositions() ||
        c.frameXPositions() || c.features() || c.frame() || c.spinSounds() || c.sounds() ||
        c.reelStopSounds() || c.customReelClips() || c.reelOverlayXPositions() || c.topBannerAnimations() ||
        c.topBannerSymbolAnimations() || c.topBannerFeatures() || c.symbolArguments() ||
        c.symbolLayersWhenWinning() || c.symbolLayersShowTimes() || c.tickTockLayers() || c.idleReelDance() ||
        c.winFrameColors() || c.topBarAlphaSettings() || c.payLines();
    EXPECT_FALSE(anyObject);
    // destroy() has to cope with a configuration that holds no objects, and the flag that defaults
    // to true must still read true afterwards.
    c.destroy();
    EXPECT_TRUE(c.combineLineAndScatterWins());
}

// Each getter answers its own field: a getter that read a neighbour of the same type would pass
// every test that sets only one of the two.
TEST(DefinitionConfigTest, EachGetterAnswersItsOwnFieldOfTheRecordOrOfTheParts) {
    using D = SlotMachineDefinition;
    // Makes a new array on each call. The four JSON fields then hold equal content at different
    // addresses, which is what exposes a getter returning the wrong one of them.
    const auto json = [] { return std::make_shared<pf::json::Value>(pf::json::Value::array()); };
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new field has to be inserted at its declared position. The numeric fields count up from 1 to
    // 24 without repeats, so each value identifies its field. The flags are left at their defaults
    // here and are tested separately below.
    const D d{
        .payoutTable = std::make_shared<D::PayLines>(),
        .scatterTable = std::make_shared<D::Scatters>(),
        .payoutTableLayout = std::make_shared<D::PayoutTableItems>(),
        .reelLayouts = std::make_shared<D::Strips>(),
        .reelWeights = std::make_shared<D::IntLists>(),
        .spinDurations = std::make_shared<SpinDurations>(std::vector<SpinDurations::Durations>{{1}}),
        .reelEase = json(),
        .originalWidth = 1,
        .originalHeight = 2,
        .symbols = std::make_shared<SymbolMap>(nullptr, std::vector<std::shared_ptr<Symbol>>{}),
        .symbolAnimations = json(),
        .timelineSymbolAnimations = std::make_shared<StringVectorStringMap>(),
        .assets = std::make_shared<AssetDataMap>(),
        .weightMax = 3,
        .weightFactorLimit = 4,
        .weighStopsSymbols = std::make_shared<D::IntLists>(),
        .weighStopsSymbolCombos = std::make_shared<D::IntLists>(),
        .weights = std::make_shared<D::Numbers>(),
        .forbiddenWeighSymbols = std::make_shared<D::Ints>(),
        .minSpinLength = 5,
        .graphicsAssets = std::make_shared<D::GraphicAssets>(),
        .paytableGraphicsAssets = std::make_shared<D::GraphicAssets>(),
        .topBannerGraphicsAssets = std::make_shared<D::GraphicAssets>(),
        .topBannerClips = std::make_shared<D::TopBannerClips>(),
        .winActions = std::make_shared<D::WinActions>(),
        .reelXPositions = std::make_shared<D::Numbers>(),
        .frameXPositions = std::make_shared<D::Numbers>(),
        .reelContainerY = 6,
        .reelContainerHeight = 7,
        .reelXOffset = 8,
        .reelYOffset = 9,
        .paylineX = 10,
        .paylineY = 11,
        .reelStopSounds = std::make_shared<IntVectorStringMap>(),
        .reelDanceDistance = 12,
        .reelDanceDuration = 13,
        .paytableOrgWidth = 14,
        .paytableOrgHeight = 15,
        .topBannerTileWidth = 16,
        .topBannerTileHeight = 17,
        .bgTileWidth = 18,
        .bgTileHeight = 19,
        .backgroundColor = 20,
        .topBannerBackgroundColor = 21,
        .customReelClips = std::make_shared<D::Texts>(),
        .reelOverlayXPositions = std::make_shared<D::Numbers>(),
        .topBannerAnimations = json(),
        .topBannerSymbolAnimations = json(),
        .symbolType = "AnimatedReelSymbol",
        .symbolArguments = std::make_shared<D::Numbers>(),
        .symbolLayersWhenWinning = std::make_shared<D::Texts>(),
        .symbolLayersShowTimes = std::make_shared<StringNumberMap>(),
        .tickTockLayers = std::make_shared<D::Texts>(),
        .bounceTime = 22,
        .bounceLength = 23,
        .idleReelDance = std::make_shared<IdleReelDanceData>(),
        .topBannerDividerY = 24,
        .winFrameColors = std::make_shared<WinFrameColors>(pf::json::Value::object()),
        .topBarAlphaSettings = std::make_shared<TopBarAlphaSettings>(pf::json::Value::object()),
        .payLines = std::make_shared<D::IntLists>(),
    };
    // These five objects are supplied beside the definition, and the configuration has to answer
    // for both sources through one set of getters.
    const SlotMachineInstanceParts parts{
        .spinSounds = std::make_shared<ISlotMachineConfig::SoundDatas>(),
        .sounds = std::make_shared<SoundMap>(),
        .features = std::make_shared<ISlotMachineConfig::Features>(),
        .frame = SimpleFrame::create(),
        .topBannerFeatures = std::make_shared<ISlotMachineConfig::TopBannerFeatures>(),
    };
    const DefinitionConfig c(d, parts);

    // Smart pointers compare by address, so these checks demand the same object and not merely an
    // equal one. The three graphics asset lists, for example, are all empty and could not be told
    // apart by content.
    EXPECT_EQ(c.payoutTable(), d.payoutTable);
    EXPECT_EQ(c.scatterTable(), d.scatterTable);
    EXPECT_EQ(c.payoutTableLayout(), d.payoutTableLayout);
    EXPECT_EQ(c.reelLayouts(), d.reelLayouts);
    EXPECT_EQ(c.reelWeights(), d.reelWeights);
    EXPECT_EQ(c.spinDurations(), d.spinDurations);
    EXPECT_EQ(c.reelEase(), d.reelEase);
    EXPECT_EQ(c.symbols(), d.symbols);
    EXPECT_EQ(c.symbolAnimations(), d.symbolAnimations);
    EXPECT_EQ(c.timelineSymbolAnimations(), d.timelineSymbolAnimations);
    EXPECT_EQ(c.assets(), d.assets);
    EXPECT_EQ(c.weighStopsSymbols(), d.weighStopsSymbols);
    EXPECT_EQ(c.weighStopsSymbolCombos(), d.weighStopsSymbolCombos);
    EXPECT_EQ(c.weights(), d.weights);
    EXPECT_EQ(c.forbiddenWeighSymbols(), d.forbiddenWeighSymbols);
    EXPECT_EQ(c.graphicsAssets(), d.graphicsAssets);
    EXPECT_EQ(c.paytableGraphicsAssets(), d.paytableGraphicsAssets);
    EXPECT_EQ(c.topBannerGraphicsAssets(), d.topBannerGraphicsAssets);
    EXPECT_EQ(c.topBannerClips(), d.topBannerClips);
    EXPECT_EQ(c.winActions(), d.winActions);
    EXPECT_EQ(c.reelXPositions(), d.reelXPositions);
    EXPECT_EQ(c.frameXPositions(), d.frameXPositions);
    EXPECT_EQ(c.reelStopSounds(), d.reelStopSounds);
    EXPECT_EQ(c.customReelClips(), d.customReelClips);
    EXPECT_EQ(c.reelOverlayXPositions(), d.reelOverlayXPositions);
    EXPECT_EQ(c.topBannerAnimations(), d.topBannerAnimations);
    EXPECT_EQ(c.topBannerSymbolAnimations(), d.topBannerSymbolAnimations);
    EXPECT_EQ(c.symbolArguments(), d.symbolArguments);
    EXPECT_EQ(c.symbolLayersWhenWinning(), d.symbolLayersWhenWinning);
    EXPECT_EQ(c.symbolLayersShowTimes(), d.symbolLayersShowTimes);
    EXPECT_EQ(c.tickTockLayers(), d.tickTockLayers);
    EXPECT_EQ(c.idleReelDance(), d.idleReelDance);
    EXPECT_EQ(c.winFrameColors(), d.winFrameColors);
    EXPECT_EQ(c.topBarAlphaSettings(), d.topBarAlphaSettings);
    EXPECT_EQ(c.payLines(), d.payLines);
    // From here to topBannerFeatures the expected objects come from the parts instead of the
    // definition.
    EXPECT_EQ(c.spinSounds(), parts.spinSounds);
    EXPECT_EQ(c.sounds(), parts.sounds);
    EXPECT_EQ(c.features(), parts.features);
    EXPECT_EQ(c.frame(), parts.frame);
    EXPECT_EQ(c.topBannerFeatures(), parts.topBannerFeatures);
    EXPECT_EQ(c.symbolType(), "AnimatedReelSymbol");
    // The order must follow the numbers assigned in the definition above: index 0 holds the field
    // set to 1 and index 23 the field set to 24. The getters of other numeric types are cast so
    // that all fit in one vector.
    const std::vector<double> numbers = {c.originalWidth(),
                                         c.originalHeight(),
                                         static_cast<double>(c.weightMax()),
                                         static_cast<double>(c.weightFactorLimit()),
                                         static_cast<double>(c.minSpinLength()),
                                         c.reelContainerY(),
                                         c.reelContainerHeight(),
                                         c.reelXOffset(),
                                         c.reelYOffset(),
                                         c.paylineX(),
                                         c.paylineY(),
                                         static_cast<double>(c.reelDanceDistance()),
                                         c.reelDanceDuration(),
                                         c.paytableOrgWidth(),
                                         c.paytableOrgHeight(),
                                         c.topBannerTileWidth(),
                                         c.topBannerTileHeight(),
                                         c.bgTileWidth(),
                                         c.bgTileHeight(),
                                         static_cast<double>(c.backgroundColor()),
                                         static_cast<double>(c.topBannerBackgroundColor()),
                                         c.bounceTime(),
                                         static_cast<double>(c.bounceLength()),
                                         c.topBannerDividerY()};
    // Index i expects i + 1, so weightMax at index 2 must read 3. A getter left out of the middle
    // of the list shifts the rest and fails, but one left off the end would go unnoticed.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(numbers[i], static_cast<double>(i + 1)) << "the number set to " << i + 1;
    }

    // The flags one at a time: only the getter of the flag turned over changes.
    struct Flag {
        // Member pointers pair a definition field with its getter, so the loops below can treat
        // all flags alike. A new flag is covered only once it has a row in the table.
        bool D::*field;
        bool (ISlotMachineConfig::*getter)() const;
    };
    const Flag flags[] = {
        {&D::combineLineAndScatterWins, &ISlotMachineConfig::combineLineAndScatterWins},
        {&D::weighStops, &ISlotMachineConfig::weighStops},
        {&D::topBannerMaskEnabled, &ISlotMachineConfig::topBannerMaskEnabled},
        {&D::randomSpinSounds, &ISlotMachineConfig::randomSpinSounds},
        {&D::symbolHideOthersWhenWinning, &ISlotMachineConfig::symbolHideOthersWhenWinning},
        {&D::hideTickClip, &ISlotMachineConfig::hideTickClip},
        {&D::scaleTopbannerAccordingToReels, &ISlotMachineConfig::scaleTopbannerAccordingToReels},
        {&D::hasTopBannerDivider, &ISlotMachineConfig::hasTopBannerDivider},
        {&D::topBannerOnFront, &ISlotMachineConfig::topBannerOnFront},
    };
    // Supplies the default of each flag, so the test need not repeat which ones start out true.
    const D neutral;
    for (const Flag& turned : flags) {
        D one;
        // Inverts the default instead of setting true, since a flag that already defaults to true
        // would otherwise not change.
        one.*turned.field = !(one.*turned.field);
        const DefinitionConfig config(one);
        for (const Flag& flag : flags) {
            // The != between two bools works as an exclusive or: the expected value is the
            // default, inverted only in the turned row. A flag defaulting to true expects true !=
            // true, which is false, in its own round and true in the others. Comparing addresses
            // works because both loops take references into the same array, and subtracting the
            // array start gives the row numbers for the message.
            EXPECT_EQ((config.*flag.getter)(), (neutral.*flag.field) != (&flag == &turned))
                << &flag - flags << " with " << &turned - flags << " turned";
        }
    }
}

TEST(AssetDataMapTest, LaterDuplicateWinsAndUnknownIdsAreNull) {
    auto x = std::make_shared<AssetData>("export/reels/x", "reels");
    auto y = std::make_shared<AssetData>("export/reels/y", "reels");
    // Ids and assets are paired by position, so "a" first gets x and is then overwritten with y.
    AssetDataMap map({"a", "a"}, {x, y});
    EXPECT_EQ(map.get("a"), y);
    EXPECT_EQ(map.get("b"), nullptr);
    // Puts x back in the map under its own key, so that destroy() below has two assets to reach.
    map.put("b", x);
    EXPECT_EQ(map.get("b")->getLocation(), "export/reels/x");
    map.destroy();
    EXPECT_EQ(map.get("a"), nullptr);
    // destroy() clears the assets themselves as well as the map's entries, so other holders of the
    // same AssetData see empty fields too.
    EXPECT_EQ(y->getLocation(), "");
    EXPECT_EQ(x->getBundleName(), "");
}

TEST(GraphicAssetTest, KeepsNameDataAndKind) {
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    GraphicAsset downloaded("reels", bytes, true);
    EXPECT_EQ(downloaded.getName(), "reels");
    EXPECT_TRUE(downloaded.isByteArray());
    // The bundle is held as one of several alternatives, and std::get throws if it is not the
    // Bytes one. The pointers are compared, so the asset must keep the same buffer and not a copy.
    EXPECT_EQ(std::get<GraphicAsset::Bytes>(downloaded.getBundleClass()), bytes);
    // Without the third argument an asset does not count as a byte array.
    GraphicAsset embedded("paytable", std::string("paytable.bundle"));
    EXPECT_FALSE(embedded.isByteArray());
}

TEST(TopBarAlphaSettingsTest, ReadsMembersAndTreatsAbsentOnesAsOff) {
    // standardscreen is present but false, which checks that the member's value is read and not
    // just its presence.
    const TopBarAlphaSettings full(pf::json::Value::parse(
        R"({"widescreen":true,"standardscreen":false,"leftObjects":true,"rightObjects":true,"alpha":0.4,)"
        R"("hideDurationStartup":2.5})"));
    EXPECT_TRUE(full.widescreen());
    EXPECT_FALSE(full.standardscreen());
    EXPECT_TRUE(full.leftObjects());
    EXPECT_TRUE(full.rightObjects());
    EXPECT_DOUBLE_EQ(full.alpha(), 0.4);
    EXPECT_DOUBLE_EQ(full.hideDurationStartup(), 2.5);
    EXPECT_TRUE(full.dimsAtStartup());

    const TopBarAlphaSettings bare(pf::json::Value::parse(R"({"widescreen":true})"));
    EXPECT_FALSE(bare.leftObjects());
    // An absent number reads as NaN, which keeps it distinct from an explicit 0, while an absent
    // flag reads as false. NaN is unequal even to itself, so isnan is needed in place of
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(bare.alpha()));
    EXPECT_TRUE(std::isnan(bare.hideDurationStartup()));
    // Dimming at startup needs a real duration: NaN from an absent member and an explicit 0 both
    // give false, while 2.5 above gives true. A plain test for "not 0" would go wrong on NaN.
    EXPECT_FALSE(bare.dimsAtStartup());
    EXPECT_FALSE(TopBarAlphaSettings(pf::json::Value::parse(R"({"hideDurationStartup":0})")).dimsAtStartup());
}

TEST(WinFrameColorsTest, AbsentColoursAreBlack) {
    // JSON has no hexadecimal literals, so the colours are written in decimal: 16711680 is 255 *
    // 65536, or 0xFF0000. The three members left out must read as 0, unlike the absent numbers of
    // TopBarAlphaSettings, which read as NaN.
    const WinFrameColors colors(pf::json::Value::parse(R"({"frame":16711680,"text":255})"));
    EXPECT_EQ(colors.frame(), 0xFF0000u);
    EXPECT_EQ(colors.text(), 0xFFu);
    EXPECT_EQ(colors.plate(), 0u);
    EXPECT_EQ(colors.gradient(), 0u);
    EXPECT_EQ(colors.highlight(), 0u);
}

}  // namespace
}  // namespace velloran
