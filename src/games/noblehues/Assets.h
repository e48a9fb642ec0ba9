#pragma once

#include "games/handbuilt/AssetCatalogue.h"

namespace velloran::noblehues {

// The embedded catalogue of NobleHues: its five bundles (each key's value is its own name), their
// data as paths below the resource folder (generated from content/noblehues/), the pictures its
// views build, and the sound files its sound player embeds. Its reel border is drawn, not pictured.
struct Assets {
    static constexpr const char* REELS_ASSET_NAME = "REELS_ASSET_NAME";
    static constexpr const char* REEL_SYMBOLS_ASSET_NAME = "REEL_SYMBOLS_ASSET_NAME";
    static constexpr const char* TOP_BANNER_ASSET_NAME1 = "TOP_BANNER_ASSET_NAME1";
    static constexpr const char* TOP_BANNER_ASSET_NAME2 = "TOP_BANNER_ASSET_NAME2";
    static constexpr const char* PAY_TABLE_NAME = "PAY_TABLE_NAME";

    static constexpr const char* ReelsAsset = "games/noble_hues/reels.pack";
    static constexpr const char* ReelSymbolsAsset = "games/noble_hues/reelsymbols.pack";
    static constexpr const char* TopBannerAsset1 = "games/noble_hues/topbanner1.pack";
    static constexpr const char* TopBannerAsset2 = "games/noble_hues/topbanner2.pack";
    static constexpr const char* PayTableAsset = "games/noble_hues/paytable.pack";

    static constexpr const char* REELS_BG = "export/reels/reels_bg";
    static constexpr const char* REELS_OVERLAY = "export/reels/reels_overlay";
    static constexpr const char* TOP_BANNER_LEFT = "export/topbanner/part1/topbanner_left";
    static constexpr const char* TOP_BANNER_MIDDLE = "export/topbanner/part1/topbanner_middle";
    static constexpr const char* TOP_BANNER_RIGHT = "export/topbanner/part1/topbanner_right";
    static constexpr const char* TOP_BANNER_ANIMATION = "export/topbanner/part1/topbanner_animation";
    static constexpr const char* LOGO = "export/topbanner/part1/logo";
    static constexpr const char* BACKGROUND_TILE = "export/topbanner/part2/background_tile";
    static constexpr const char* GRADIENT = "export/topbanner/part2/gradient";
    static constexpr const char* PAY_TABLE = "export/paytable/paytable";

    static const AssetCatalogue& catalogue();
};

}  // namespace velloran::noblehues
