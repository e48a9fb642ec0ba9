#pragma once

#include "games/handbuilt/AssetCatalogue.h"

namespace velloran::violetgarnets {

// The embedded catalogue of VioletGarnets: its five bundles (each key's value is its own name),
// their data as paths below the resource folder (generated from content/violetgarnets/), the
// pictures its views build, and the sound files its sound player embeds.
struct Assets {
    static constexpr const char* REELS_ASSET_NAME = "REELS_ASSET_NAME";
    static constexpr const char* REEL_SYMBOLS_ASSET_NAME_1 = "REEL_SYMBOLS_ASSET_NAME_1";
    static constexpr const char* REEL_SYMBOLS_ASSET_NAME_2 = "REEL_SYMBOLS_ASSET_NAME_2";
    static constexpr const char* TOP_BANNER_ASSET_NAME = "TOP_BANNER_ASSET_NAME";
    static constexpr const char* PAY_TABLE_NAME = "PAY_TABLE_NAME";

    static constexpr const char* ReelsAsset = "games/violet_garnets/reels.pack";
    static constexpr const char* ReelSymbolsAsset1 = "games/violet_garnets/reelsymbols1.pack";
    static constexpr const char* ReelSymbolsAsset2 = "games/violet_garnets/reelsymbols2.pack";
    static constexpr const char* TopBannerAsset = "games/violet_garnets/topbanner.pack";
    static constexpr const char* PayTableAsset = "games/violet_garnets/paytable.pack";

    static constexpr const char* REELS_BG = "export/reels/reels_bg";
    static constexpr const char* REELS_OVERLAY = "export/reels/reels_overlay";
    static constexpr const char* PAYLINE = "export/reels/payline";
    static constexpr const char* BORDER_LEFT = "export/reels/border_left";
    static constexpr const char* BORDER_RIGHT = "export/reels/border_right";
    static constexpr const char* BORDER_TOP = "export/reels/border_top";
    static constexpr const char* BORDER_BOTTOM = "export/reels/border_bottom";
    static constexpr const char* BACKGROUND_TILE = "export/topbanner/background_tile";
    static constexpr const char* GRADIENT = "export/topbanner/gradient";
    static constexpr const char* TOPBANNER_TILE = "export/topbanner/topbanner_tile";
    static constexpr const char* LOGO = "export/topbanner/logo";
    static constexpr const char* DIAMOND = "export/topbanner/diamond";
    static constexpr const char* PAY_TABLE = "export/paytable/paytable";

    // Every bundle with its pictures, and every sound file.
    static const AssetCatalogue& catalogue();
};

}  // namespace velloran::violetgarnets
