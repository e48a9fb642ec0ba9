/*
 * Checks the top banner's layout arithmetic on plain numbers, with no stage or banner. A clip's
 * shares of the screen are first turned into a band; the tiler then walks a band row by row,
 * asking a callback to place each tile and to say how far to move on. Clips that are not tiled go
 * through a separate function that works out their position and scale. Most expectations are
 * tables of named cases, so a new rule is covered by adding a row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "games/common/topbanner/TopBannerClip.h"
#include "games/common/topbanner/TopBannerLayout.h"
#include "tests/support/ProcessState.h"

namespace velloran::test {
namespace {

using topbanner::TileBand;
using topbanner::TileStep;

// A band to fill, the step the callback answers with, and the outcome. The cut flag is true when
// the tile limit, not the end of the band, stopped the work.
struct TileCase {
    const char* name;
    TileBand band;
    TileStep step;
    std::size_t expectedTiles;
    bool cut;
};

class TileGrid : public ::velloran::test::ProcessStateTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(TileGrid, MakesTheFirstTileAlwaysAndEndsEveryBand) {
    const TileCase c = GetParam();
    std::vector<std::pair<double, double>> placed;
    // The callback records each position and returns the same step every time. The limit of 1000
    // is what ends the walk when a step is too small to get anywhere.
    const auto count = topbanner::tile(c.band, 1000, [&](double x, double y) {
        placed.emplace_back(x, y);
        return c.step;
    });
    EXPECT_EQ(count.tiles, c.expectedTiles);
    EXPECT_EQ(count.cut, c.cut);
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed.front(), std::make_pair(c.band.x0, c.band.y0));
    for (const auto& [x, y] : placed) {
        if (x != c.band.x0) {
            EXPECT_LT(x, c.band.xEnd);  // only a row's first tile may lie past the end
        }
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// In "grid" the tiles stand at x 0, 39 and 78 and at y 0 and 29, which makes 6. In
// "emptyRowsStartAgainAtX0" x 50 is already past the end at 10, so each of the rows at 0, 20 and
// 40 gets just its first tile. A step that is zero, negative or not a number ends its direction
// after one tile. In "tinyStepIsCut" one row alone would need 10000 tiles, so the limit cuts it at
// 1000.
INSTANTIATE_TEST_SUITE_P(
    Bands, TileGrid,
    ::testing::Values(TileCase{"grid", {0, 0, 100, 50}, {39, 29}, 3 * 2, false},
                      TileCase{"emptyBandStillOneTile", {10, 10, 0, 0}, {39, 29}, 1, false},
                      TileCase{"emptyRowsStartAgainAtX0", {50, 0, 10, 60}, {40, 20}, 3, false},
                      TileCase{"zeroStepOneColumn", {0, 0, 100, 50}, {0, 25}, 2, false},
                      TileCase{"negativeStepOneTile", {0, 0, 100, 50}, {-1, -1}, 1, false},
                      TileCase{"notANumberStep", {0, 0, 100, 50}, {kNaN, kNaN}, 1, false},
                      TileCase{"tinyStepIsCut", {0, 0, 100, 50}, {0.01, 10}, 1000, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TopBannerLayout, TiledBandsFollowTheStoredFormulas) {
    const topbanner::Metrics m{
        .gameWidth = 1000, .gameHeight = 600, .longSide = 1000, .topBarHeight = 100, .uiScale = 0.5};
    TopBannerClip clip{.resourceName = "lights",
                       .relativeXPos = 0.1,
                       .relativeYPos = 0.2,
                       .relativeWidth = 0.9,
                       .relativeHeight = 0.8,
                       .tile = true,
                       .xOffset = 10,
                       .yOffset = kNaN};
    // The band runs from x 55, which is 100 x 0.5 + 5, to 899.9, and from y 20 to 79.9. The end is
    // pulled in by the share itself times the interface scale, not by the start position in units,
    // so it moves by only 0.1.
    TileBand band = topbanner::clipBand(clip, m);
    EXPECT_DOUBLE_EQ(band.x0, 1000 * 0.1 * 0.5 + 10 * 0.5);
    EXPECT_DOUBLE_EQ(band.y0, 100 * 0.2);  // an offset that is not a number counts as 0
    EXPECT_DOUBLE_EQ(band.xEnd, 1000 * 0.9 - 0.1 * 0.5 * 2);
    EXPECT_DOUBLE_EQ(band.yEnd, 100 * 0.8 - 0.2 * 0.5);
    // The flag changes the height that the vertical shares refer to, from the top bar's 100 to the
    // game's 600. The band then runs from y 120 to 479.9.
    clip.relativeToGame = true;
    band = topbanner::clipBand(clip, m);
    EXPECT_DOUBLE_EQ(band.y0, 600 * 0.2);
    EXPECT_DOUBLE_EQ(band.yEnd, 600 * 0.8 - 0.2 * 0.5);
}

// A clip with the kind of screen it is shown on, and the two scales that must come out.
struct PlaceCase {
    const char* name;
    TopBannerClip clip;
    bool widescreen;
    bool desktop;
    double scaleX;
    double scaleY;
};

class ClipPlacement : public ::velloran::test::ProcessStateTest,
                      public ::testing::WithParamInterface<PlaceCase> {};

// A clip 200 x 50 at scale 1, on a 1000 x 600 game with a 100-unit top bar, asset scale 0.5.
TEST_P(ClipPlacement, SizesBySharesAndAppliesTheFirstExtraScaleThatApplies) {
    const PlaceCase c = GetParam();
    const topbanner::Metrics m{.gameWidth = 1000,
                               .gameHeight = 600,
                               .longSide = 1000,
                               .topBarHeight = 100,
                               .uiScale = 0.5,
                               .widescreen = c.widescreen,
                               .desktop = c.desktop};
    const auto p = topbanner::placeClip(c.clip, m, 200, 50, 0.5);
    EXPECT_DOUBLE_EQ(p.x, 1000 * c.clip.relativeXPos);
    EXPECT_DOUBLE_EQ(p.scaleX, c.scaleX);
    EXPECT_DOUBLE_EQ(p.scaleY, c.scaleY);
}

// A share gives the scale by dividing the wanted size by the clip's own: a width of 0.4 is 400 /
// 200 = 2, a height of 0.5 is 50 / 50 = 1, or 300 / 50 = 6 when taken from the game. With one
// share the other direction follows; ignoreRatio lets each keep its own. An extra scale multiplies
// the asset scale of 0.5, so 3 gives 1.5. The desktop scale is tried first, and a scale of 0
// counts as not given.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClipPlacement,
    ::testing::Values(
        PlaceCase{
            "noShareKeepsAssetScale", {.resourceName = "a", .relativeXPos = 0.5}, true, false, 0.5, 0.5},
        PlaceCase{"widthShareKeepsRatio", {.resourceName = "a", .relativeWidth = 0.4}, true, false, 2, 2},
        PlaceCase{"heightShareKeepsRatio", {.resourceName = "a", .relativeHeight = 0.5}, true, false, 1, 1},
        PlaceCase{"heightShareOfTheGame",
                  {.resourceName = "a", .relativeHeight = 0.5, .relativeToGame = true},
                  true,
                  false,
                  6,
                  6},
        PlaceCase{"ignoreRatio",
                  {.resourceName = "a", .relativeWidth = 0.4, .relativeHeight = 0.5, .ignoreRatio = true},
                  true,
                  false,
                  2,
                  1},
        PlaceCase{"nonWidescreenScale", {.resourceName = "a", .nonWidescreenScale = 2}, false, false, 1, 1},
        PlaceCase{"zeroScaleIsNone", {.resourceName = "a", .nonWidescreenScale = 0}, false, false, 0.5, 0.5},
        PlaceCase{"desktopFirst",
                  {.resourceName = "a", .nonWidescreenScale = 2, .desktopScale = 3},
                  false,
                  true,
                  1.5,
                  1.5},
        PlaceCase{"desktopNotGivenFallsThrough",
                  {.resourceName = "a", .nonWidescreenScale = 2, .desktopScale = 0},
                  false,
                  true,
                  1,
                  1},
        PlaceCase{"widescreenScale", {.resourceName = "a", .widescreenScale = 4}, true, false, 2, 2}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velloran::test
