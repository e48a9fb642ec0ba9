#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "games/common/asset/AssetData.h"
#include "games/common/asset/AssetDataMap.h"
#include "games/common/asset/GraphicAsset.h"
#include "games/common/reels/ReelDanceData.h"
#include "games/common/slotmachineconfig/DefaultConfig.h"
#include "games/common/slotmachineconfig/TopBarAlphaSettings.h"
#include "games/common/slotmachineconfig/WinAction.h"
#include "games/common/slotmachineconfig/WinFrameColors.h"

namespace velloran {
namespace {

constexpr double kNoLimit = 1.7976931348623157e+308;

// The first band of the list that holds w, as the spin cycle looks it up; empty for none.
std::string bandOf(const std::vector<WinAction>& bands, double w) {
    for (const WinAction& band : bands) {
        if (band.contains(w)) {
            return band.action();
        }
    }
    return {};
}

TEST(WinActionTest, BoundsBelongToABandOnlyWhenInclusive) {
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
    for (const Case& c : {Case{0, "winSmall"}, Case{9.99, "winSmall"}, Case{10, "winMedium"},
                          Case{99.5, "winMedium"}, Case{100, "winBig"}, Case{100.01, "jackpot"},
                          Case{1e300, "jackpot"}, Case{kNoLimit, "jackpot"}, Case{-1, ""}}) {
        EXPECT_EQ(bandOf(bands, c.w), c.band) << c.w;
    }
    // A factor on a bound that both neighbours exclude falls to no band.
    const std::vector<WinAction> gap = {WinAction(0, false, 5, false, "a", 1, 1, "s"),
                                        WinAction(5, false, 9, true, "b", 1, 1, "s")};
    EXPECT_EQ(bandOf(gap, 5), "");
    EXPECT_EQ(bandOf(gap, std::nan("")), "");
}

TEST(WinActionTest, DestroyReleasesItsReelDance) {
    auto dance = std::make_shared<ReelDanceData>();
    dance->knackSound = "knack";
    WinAction action(0, true, 1, true, "winBig", 2, 0.5, "win3", dance);
    EXPECT_EQ(action.reelDanceData(), dance);
    EXPECT_FALSE(dance->dances());
    action.destroy();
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
    c.destroy();
    EXPECT_TRUE(c.combineLineAndScatterWins());
}

TEST(AssetDataMapTest, LaterDuplicateWinsAndUnknownIdsAreNull) {
    auto x = std::make_shared<AssetData>("export/reels/x", "reels");
    auto y = std::make_shared<AssetData>("export/reels/y", "reels");
    AssetDataMap map({"a", "a"}, {x, y});
    EXPECT_EQ(map.get("a"), y);
    EXPECT_EQ(map.get("b"), nullptr);
    map.put("b", x);
    EXPECT_EQ(map.get("b")->getLocation(), "export/reels/x");
    map.destroy();
    EXPECT_EQ(map.get("a"), nullptr);
    EXPECT_EQ(y->getLocation(), "");
    EXPECT_EQ(x->getBundleName(), "");
}

TEST(GraphicAssetTest, KeepsNameDataAndKind) {
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    GraphicAsset downloaded("reels", bytes, true);
    EXPECT_EQ(downloaded.getName(), "reels");
    EXPECT_TRUE(downloaded.isByteArray());
    EXPECT_EQ(std::get<GraphicAsset::Bytes>(downloaded.getBundleClass()), bytes);
    GraphicAsset embedded("paytable", std::string("paytable.bundle"));
    EXPECT_FALSE(embedded.isByteArray());
}

TEST(TopBarAlphaSettingsTest, ReadsMembersAndTreatsAbsentOnesAsOff) {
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
    EXPECT_TRUE(std::isnan(bare.alpha()));
    EXPECT_TRUE(std::isnan(bare.hideDurationStartup()));
    EXPECT_FALSE(bare.dimsAtStartup());
    EXPECT_FALSE(TopBarAlphaSettings(pf::json::Value::parse(R"({"hideDurationStartup":0})")).dimsAtStartup());
}

TEST(WinFrameColorsTest, AbsentColoursAreBlack) {
    const WinFrameColors colors(pf::json::Value::parse(R"({"frame":16711680,"text":255})"));
    EXPECT_EQ(colors.frame(), 0xFF0000u);
    EXPECT_EQ(colors.text(), 0xFFu);
    EXPECT_EQ(colors.plate(), 0u);
    EXPECT_EQ(colors.gradient(), 0u);
    EXPECT_EQ(colors.highlight(), 0u);
}

}  // namespace
}  // namespace velloran
