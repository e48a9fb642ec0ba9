#pragma once

#include <cstddef>
#include <functional>

namespace velloran {

struct TopBannerClip;

// The arithmetic of the top banner, kept apart from the display so that it can be checked on its
// own. Stored definitions are laid out against these formulas, odd as some of them read (the end of
// a tiled band subtracts its start share times the UI scale), so they are kept as they are.
namespace topbanner {

// What the layout is measured against: W x H the game area, L its long side, h the top bar on
// screen, s the UI scale; the screen kind picks the extra scale of a clip.
struct Metrics {
    double gameWidth = 0;     // W
    double gameHeight = 0;    // H
    double longSide = 0;      // L
    double topBarHeight = 0;  // h
    double uiScale = 1;       // s
    bool widescreen = false;
    bool desktop = false;

    // The app's metrics now (SizeConfig, ClientConfig).
    static Metrics current();
};

// A tiled band: rows from y0 while y < yEnd, each row from x0 while x < xEnd.
struct TileBand {
    double x0 = 0;
    double y0 = 0;
    double xEnd = 0;
    double yEnd = 0;
};

// The distance to the next tile of a row and to the next row.
struct TileStep {
    double x = 0;
    double y = 0;
};

// Places the tiles of a band: place(x, y) makes one tile there and tells how far the next one lies
// (the step is read again after every tile). The first tile is always made at (x0, y0), and every
// row has at least its first tile. A step of 0 or less (or not a number) ends its row, or the
// rows, after one tile, and no band makes more than maxTiles tiles. Returns the tiles made and
// whether the band was cut at maxTiles.
struct TileCount {
    std::size_t tiles = 0;
    bool cut = false;
};
TileCount tile(const TileBand& band, std::size_t maxTiles,
               const std::function<TileStep(double x, double y)>& place);

// The band of a tiled clip: y from h x relativeYPos + yOffset x s to h x relativeHeight -
// relativeYPos x s (H in place of h relative to the game); x from L x relativeXPos x s + xOffset x s
// to L x relativeWidth - relativeXPos x s x 2. Offsets that are not numbers count as 0.
TileBand clipBand(const TopBannerClip& clip, const Metrics& m);

// Where a placed (untiled) clip lands and how it is scaled.
struct Placement {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
};

// naturalWidth and naturalHeight are the clip's size at scale 1; assetScale is the scale it has
// when it is not sized. Sizes come from the width and height shares; then the first extra scale that
// applies (desktop, not widescreen, widescreen; given and not 0) multiplies both axes.
Placement placeClip(const TopBannerClip& clip, const Metrics& m, double naturalWidth, double naturalHeight,
                    double assetScale);

}  // namespace topbanner
}  // namespace velloran
