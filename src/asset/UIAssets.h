/*
 * Holds the strings by which code asks for two embedded bundles and the pictures in them.
 * UIAssetsFactory.cpp uses some of the names as keys when it registers nine-slice and three-slice
 * pictures with a texture creator; the other names have no slicing there. The text is what
 * identifies a picture, so a changed string here has to match the name inside the bundle. The
 * order of the constants carries no meaning.
 */
#pragma once

#include "asset/EmbeddedAsset.h"

namespace velloran {

// The name table of the embedded UI bundle (bars, frames, number fields, level and tournament
// pieces): its key in the ui loader, its data, and its armature names.
struct UIAssets {
    static constexpr const char* ASSET_NAME = "UI_ASSET_NAME";
    // `inline` gives the whole program one object, however many sources include the header.
    inline static const EmbeddedAsset UIAsset{"bundles/ui.vlb"};

    // Has a nine-slice grid in kUiGrids with its centre at 8, 8 and 16 by 16 units, so the borders
    // keep their size when the frame is stretched. A redrawn picture with another border width
    // needs that grid changed as well.
    static constexpr const char* BLACK_FRAME = "export/black_frame";
    static constexpr const char* BLACK_GOLD_FRAME = "export/black_gold_frame";
    static constexpr const char* BOTTOM_BAR = "export/bottombar";
    // The coin and diamond pictures from here to DIAMOND_SHINE have no slicing registered in
    // UIAssetsFactory.cpp.
    static constexpr const char* COIN = "export/coin";
    static constexpr const char* COIN_2 = "export/coin_2";
    static constexpr const char* COINS = "export/coins";
    static constexpr const char* COINS_SMALL = "export/coins_small";
    static constexpr const char* DIAMOND_SHINE = "export/diamond_shine";
    static constexpr const char* DIVIDER = "export/divider";
    static constexpr const char* FRAME = "export/frame";
    // Sliced in three instead of nine: createTexturesData() registers it on its own with 8 and 40,
    // outside kUiGrids.
    static constexpr const char* FRAME_SHADOW = "export/frame_shadow";
    static constexpr const char* GAME_SELECTOR_STAR = "export/game_selector_star";
    static constexpr const char* GOLD_STAR_BIG = "export/gold_star_big";
    static constexpr const char* GOLD_TRANSPARENT_FRAME = "export/gold_transparent_frame";
    static constexpr const char* GUEST_PICTURE = "export/guest_picture";
    static constexpr const char* ICON_ARROW = "export/icon_arrow";
    static constexpr const char* INPUT_FIELD = "export/input_field";
    static constexpr const char* LEVEL_BAR_ANIMATION = "export/level_bar_animation";
    static constexpr const char* LEVEL_STAR = "export/level_star";
    static constexpr const char* NUMBER_FIELD = "export/number_field";
    static constexpr const char* POPUP = "export/popup";
    // Not interchangeable with POPUP when stretched: its centre is 46, 46, 34, 36, against 32, 32,
    // 64, 64.
    static constexpr const char* POPUP_2 = "export/popup_2";
    static constexpr const char* POPUP_FRAME = "export/popup_frame";
    static constexpr const char* RED_BAR = "export/red_bar";
    static constexpr const char* SMALL_BORDERLESS_BUTTON = "export/small_borderless_button";
    static constexpr const char* WELCOME_MAIN = "export/welcome_main";
    // Shares the centre 180, 8, 4, 60 with TOURNAMENT_PLAYER_ROW, so both kinds of row stretch at
    // the same place.
    static constexpr const char* TOURNAMENT_COMPETITOR_ROW = "export/tournament/competitor_row";
    static constexpr const char* TOURNAMENT_CUP = "export/tournament/cup";
    static constexpr const char* TOURNAMENT_HEADER = "export/tournament/header";
    static constexpr const char* TOURNAMENT_HEADER_COLOR = "export/tournament/header_color";
    static constexpr const char* TOURNAMENT_HEADER_OVERLAY = "export/tournament/header_overlay";
    static constexpr const char* TOURNAMENT_PLAYER_ROW = "export/tournament/player_row";
    // Has no grid, unlike TOURNAMENT_PRICE_POOL_FRAME and TOURNAMENT_PRICE_POOL_LABEL below.
    static constexpr const char* TOURNAMENT_PRICE_FRAME = "export/tournament/price_frame";
    static constexpr const char* TOURNAMENT_PRICE_POOL_FRAME = "export/tournament/price_pool_frame";
    static constexpr const char* TOURNAMENT_PRICE_POOL_LABEL = "export/tournament/price_pool_label";
    static constexpr const char* TOURNAMENT_RIBBON = "export/tournament/ribbon";
    static constexpr const char* TOURNAMENT_RIBBON_OVERLAY = "export/tournament/ribbon_overlay";
};

// The name table of the embedded dialogs bundle (pictures of the rating, feedback, bonus,
// diamond-pick, store and gift dialogs).
struct DialogAssets {
    static constexpr const char* ASSET_NAME = "DIALOG_ASSET_NAME";
    // The bundle data (a member cannot share the struct's name in C++).
    inline static const EmbeddedAsset DialogAsset{"bundles/dialogs.vlb"};

    static constexpr const char* RATING_SUBMIT = "export/rating/textsubmit";
    static constexpr const char* RATING_NOT_NOW = "export/rating/textnotnow";
    static constexpr const char* RATING_NO = "export/rating/textno";
    static constexpr const char* RATING_YES = "export/rating/textyes";
    // Names another picture than UIAssets::COIN; the struct in front of the name decides which
    // path is meant.
    static constexpr const char* COIN = "export/bonus_dialog/coin";
    static constexpr const char* DIAMOND = "export/bonus_dialog/diamond";
    // Registered as a horizontal three-slice picture with 41 and 43 in kDialogSlices.
    static constexpr const char* COLLECT_FRAME = "export/collect_frame";
    static constexpr const char* DIAMONDPICKS_TEXT = "export/diamond_pick/text_diamondpicks";
    static constexpr const char* DIAMOND_PICK_SCRATCH1 = "export/diamond_pick/scratch1";
    static constexpr const char* DIAMOND_PICK_SCRATCH2 = "export/diamond_pick/scratch2";
    static constexpr const char* DIAMOND_PICK_SCRATCH3 = "export/diamond_pick/scratch3";
    static constexpr const char* DIAMOND_PICK_AUTOPICK_LIGHT = "export/diamond_pick/autopick_light";
    static constexpr const char* PURCHASE_ITEM_ROW = "export/store/row_standard";
    // Sliced with 120 and 38, where the standard row has 17 and 7, so the slices of one row don't
    // fit the other.
    static constexpr const char* PURCHASE_ITEM_POPULAR_ROW = "export/store/row_popular";
    static constexpr const char* STORE_RED_LINE = "export/store/redline";
    // Carries the same slices as REWARD_COIN_CONTAINER, 25 and 6, but as an entry of its own in
    // kDialogSlices, so a change to one leaves the other alone.
    static constexpr const char* PURCHASE_SUCCESS_COIN_CONTAINER =
        "export/purchase_done_dialog/coincontainer";
    static constexpr const char* DAILY_OFFER_COIN = "export/daily_offer/coin";
    static constexpr const char* REWARD_COIN_CONTAINER = "export/reward_dialog/coincontainer";
    static constexpr const char* REWARD_COINS_TEXT = "export/reward_dialog/textcoins";
    static constexpr const char* REWARD_FREESPINS = "export/reward_dialog/freespin";
};

}  // namespace velloran
