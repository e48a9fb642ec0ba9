#pragma once

#include "games/common/reels/ReelsBorderBase.h"

namespace velloran {

class AssetBundleLoader;

// The reel border of a hand-built title, as its reels view builds it: once the view's bundles have
// loaded, with the view's reference size, its loader (whose "REELS_ASSET_NAME" holds the border
// pictures; a border of plain rectangles ignores it) and the view's display scale at that moment.
// The view adds the border as its child afterwards; the game owns it and destroys it.
class HandBuiltReelsBorder : public ReelsBorderBase {
public:
    virtual void init(double w, double h, AssetBundleLoader& loader, double scale) = 0;
    // The base's destroy, then whatever pieces the title's border made.
    virtual void destroyBorder() { destroy(); }
};

}  // namespace velloran
