/*
 * Turns a clip's stored shares and scales into screen numbers for the banner. The metrics are read
 * once from the app's configuration into a plain value, and the clip functions work from that
 * value alone. A tiled clip gets a band that tile() then walks row by row, with the caller's
 * callback making each tile and reporting its size; any other clip gets one position and a scale
 * per axis.
 */
#include "games/common/topbanner/TopBannerLayout.h"

#include <cmath>

#include "common/ClientConfig.h"
#include "common/SizeConfig.h"
#include "games/common/topbanner/TopBannerClip.h"

namespace velloran::topbanner {

namespace {

double orZero(double value) {
    return std::isnan(value) ? 0 : value;
}

// Given in the definition and not 0.
bool given(double scale) {
    // NaN has to be ruled out by name: it compares unequal to 0 and would otherwise be multiplied
    // into both scales.
    return !std::isnan(scale) && scale != 0;
}

// Without this test a step of 0 would place tiles on the same spot until maxTiles stopped the
// loop.
bool advances(double step) {
    return step > 0;  // false for NaN too
}

}  // namespace

Metrics Metrics::current() {
    return Metrics{.gameWidth = static_cast<double>(SizeConfig::GAME_WIDTH),
                   .gameHeight = static_cast<double>(SizeConfig::GAME_HEIGHT),
                   .longSide = static_cast<double>(SizeConfig::getLongSide()),
                   .topBarHeight = SizeConfig::TOP_BAR_HEIGHT * SizeConfig::UI_SCALE_FACTOR,
                   .uiScale = SizeConfig::UI_SCALE_FACTOR,
                   .widescreen = SizeConfig::WIDESCREEN,
                   .desktop = ClientConfig::desktopClient};
}

// With x from 0 to 250, y from 0 to 80 and steps of 100 by 50, the tiles land at x 0, 100 and 200
// in rows 0 and 50, six in all.
TileCount tile(const TileBand& band, std::size_t maxTiles,
               const std::function<TileStep(double x, double y)>& place) {
    TileCount count;
    double y = band.y0;
    bool moreRows = true;
    while (moreRows) {
        double x = band.x0;
        TileStep step;
        bool moreTiles = true;
        while (moreTiles) {
            // Tested before placing, so cut means that a further tile was due; a band that needs
            // exactly maxTiles tiles comes back uncut.
            if (count.tiles == maxTiles) {
                count.cut = true;
                return count;
            }
            step = place(x, y);
            ++count.tiles;
            x += step.x;
            moreTiles = advances(step.x) && x < band.xEnd;
        }
        // The row height is the step reported by the last tile of the row.
        y += step.y;
        moreRows = advances(step.y) && y < band.yEnd;
    }
    return count;
}

// With a top bar of 100, relativeYPos 0.1, yOffset 5 and a UI scale of 2, y0 is 10 + 10 = 20. The
// default size shares of -1 put the end before a start at 0, which leaves a single tile.
TileBand clipBand(const TopBannerClip& clip, const Metrics& m) {
    const double s = m.uiScale;
    const double height = clip.relativeToGame ? m.gameHeight : m.topBarHeight;
    return TileBand{.x0 = m.longSide * clip.relativeXPos * s + orZero(clip.xOffset) * s,
                    .y0 = height * clip.relativeYPos + orZero(clip.yOffset) * s,
                    .xEnd = m.longSide * clip.relativeWidth - clip.relativeXPos * s * 2,
                    .yEnd = height * clip.relativeHeight - clip.relativeYPos * s};
}

Placement placeClip(const TopBannerClip& clip, const Metrics& m, double naturalWidth, double naturalHeight,
                    double assetScale) {
    const double height = clip.relativeToGame ? m.gameHeight : m.topBarHeight;
    Placement p{.x = m.gameWidth * clip.relativeXPos,
                .y = height * clip.relativeYPos,
                .scaleX = assetScale,
                .scaleY = assetScale};
    // The natural size is a divisor below, so an axis that measures 0 counts as not sized.
    const bool byWidth = clip.relativeWidth > 0 && naturalWidth > 0;
    const bool byHeight = clip.relativeHeight > 0 && naturalHeight > 0;
    if (clip.ignoreRatio) {
        if (byWidth) {
            p.scaleX = m.gameWidth * clip.relativeWidth / naturalWidth;
        }
        if (byHeight) {
            p.scaleY = height * clip.relativeHeight / naturalHeight;
        }
    } else if (byWidth) {
        // Width wins when both shares are given. A share of 0.5 in a game 800 wide makes a clip of
        // natural width 200 scale by 2 on both axes, replacing assetScale.
        p.scaleX = p.scaleY = m.gameWidth * clip.relativeWidth / naturalWidth;
    } else if (byHeight) {
        p.scaleX = p.scaleY = height * clip.relativeHeight / naturalHeight;
    }
    double extra = 1;
    // A desktop scale of 0 or NaN doesn't end the choice: the clip then takes the scale for its
    // screen shape, or stays at 1 if that is missing too.
    if (m.desktop && given(clip.desktopScale)) {
        extra = clip.desktopScale;
    } else if (!m.widescreen && given(clip.nonWidescreenScale)) {
        extra = clip.nonWidescreenScale;
    } else if (m.widescreen && given(clip.widescreenScale)) {
        extra = clip.widescreenScale;
    }
    p.scaleX *= extra;
    p.scaleY *= extra;
    return p;
}

}  // namespace velloran::topbanner
