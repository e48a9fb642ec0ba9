#pragma once

#include "games/handbuilt/AssetCatalogue.h"

namespace velloran::greyjasper {

// The embedded catalogue of GreyJasper: its four bundles (each key's value is its own name), their
// data as paths below the resource folder (generated from content/greyjasper/), the pictures its
// views build, and the sound files its sound player embeds.
struct Assets {
    static constexpr const char* REELS_ASSET_NAME = "REELS_ASSET_NAME";
    static constexpr const char* REEL_SYMBOLS_ASSET_NAME = "REEL_SYMBOLS_ASSET_NAME";
    static constexpr const char* TOP_BANNER_ASSET_NAME = "TOP_BANNER_ASSET_NAME";
    static constexpr const char* PAY_TABLE_NAME = "PAY_TABLE_NAME";

    static constexpr const char* ReelsAsset = "games/grey_jasper/reels.pack";
    static constexpr const char* ReelSymbolsAsset = "games/grey_jasper/reelsymbols.pack";
    static constexpr const char* TopBannerAsset = "games/grey_jasper/topbanner.pack";
    static constexpr const char* PayTableAsset = "games/grey_jasper/paytable.pack";

    static constexpr const char* REELS_BG = "export/reels/reels_bg";
    static constexpr const char* REELS_OVERLAY = "export/reels/reels_overlay";
    static constexpr const char* PAYLINE = "export/reels/payline";
    static constexpr const char* BORDER_CORNER = "export/reels/border_corner";
    static constexpr const char* BACKGROUND_TILE = "export/topbanner/background_tile";
    static constexpr const char* DIAMONDS = "export/topbanner/diamonds";
    static constexpr const char* TWOX_TEXT = "export/topbanner/2x_text";
    static constexpr const char* LOGO = "export/topbanner/logo";
    static constexpr const char* PAY_TABLE = "export/paytable/paytable";

    static const AssetCatalogue& catalogue();
};

}  // namespace velloran::greyjasper
