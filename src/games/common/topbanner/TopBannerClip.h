#pragma once

#include <string>

namespace velloran {

// The placement record of one top-banner clip: which asset, where (shares of the top bar or of
// the game), how it scales and tiles, and whether the spin features are told of it. Read-only;
// the defaults are those of a record made in code.
struct TopBannerClip {
    std::string resourceName;  // asset id of the clip's armature
    double relativeXPos = 0;
    double relativeYPos = 0;
    double relativeWidth = -1;   // used only when above 0
    double relativeHeight = -1;  // used only when above 0
    bool animateInCode = false;
    double nonWidescreenScale = 1;  // 0: none
    bool tile = false;
    double xOffset = 0;  // tiling only, reference units
    double yOffset = 0;  // tiling only, reference units
    bool ignoreRatio = false;
    bool relativeToGame = false;
    bool downLightOnTopBannerSymbolAnimationWin = false;
    bool usedInFeature = false;
    double widescreenScale = 1;
    double desktopScale = 1;
};

}  // namespace velloran
