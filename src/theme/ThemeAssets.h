/*
 * Gives the theme's pictures constant names, so that code asks for a picture without spelling its
 * path. The same constant serves as the key when VelloranTheme registers how a picture is sliced
 * and when ButtonStyles fetches it as a skin or icon, so both have to use the same entry.
 */
#pragma once

#include "asset/EmbeddedAsset.h"

namespace velloran {

// The name table of the embedded theme bundle: button and tab skins, dialog and alert frames, check
// boxes, text pictures of buttons, pop-up buttons, rating stars and diamond-pick buttons. The
// theme registers how its stretchable pictures are sliced on its own texture creator.
struct ThemeAssets {
    // An identifier, not a path: the theme passes it to AssetFactory::create along with the
    // bundle's loader.
    static constexpr const char* THEME_ASSET_NAME = "THEME_ASSET_NAME";
    // Inline, so that the sources including this header share one object.
    inline static const EmbeddedAsset ThemeAsset{"bundles/theme.vlb"};

    // Shown at scale 1 on the large green button, without a disabled counterpart.
    static constexpr const char* ACCEPT_TEXT = "export/accept_text";
    // The unselected icon of both check box styles, at scale 1 and 1.5; the selected picture below
    // is given the same scale.
    static constexpr const char* CHECKBOX = "export/checkbox_deselected";
    static constexpr const char* CHECKBOX_SELECTED = "export/checkbox_selected";
    // Used at 0.5 by the small collect button and at 0.7 by the floating one.
    static constexpr const char* COLLECT_TEXT = "export/collect_text";
    static constexpr const char* COLLECT_TEXT_DISABLED = "export/collect_text_disabled";
    static constexpr const char* PICKER_ICON = "export/picker_icon";
    static constexpr const char* PICKER_ITEM = "export/picker_item";
    // Sliced with the same grid as TAB_INACTIVE (12, 12, 23, 27), so the two pictures need the
    // same border widths.
    static constexpr const char* TAB_BLUE = "export/tab_blue";
    // Shares its grid with ALERT: the stretchable middle starts at 64, 64 and measures 128 by 128
    // before scaling.
    static constexpr const char* DIALOG_BASE = "export/dialog_base";
    static constexpr const char* ALERT = "export/alert";
    // The outer and inner tab dialog frames have a grid each, (51, 63, 14, 69) and (24, 5, 14,
    // 16).
    static constexpr const char* TAB_DIALOG_BASE = "export/tab_dialog_base";
    static constexpr const char* TAB_DIALOG_INNER = "export/tab_dialog_inner";
    static constexpr const char* TAB_INACTIVE = "export/tab_inactive";
    static constexpr const char* BUY_TEXT = "export/text_buy";
    // Three-slice picture; the pressed one uses the same regions, 68 and 92.
    static constexpr const char* BLUE_ROUND_BUTTON = "export/button/blue_round";
    static constexpr const char* BLUE_ROUND_BUTTON_DOWN = "export/button/blue_round_down";
    // Fetched as a plain skin for the idle, hover and pressed states; closeStyle has no disabled
    // picture.
    static constexpr const char* CLOSE_BUTTON = "export/button/close";
    static constexpr const char* CLOSE_BUTTON_DOWN = "export/button/close_down";
    static constexpr const char* CLOSE_BUTTON_OVER = "export/button/close_over";
    static constexpr const char* SMALL_CLOSE_BUTTON = "export/button/close_small";
    // This picture and its disabled and pressed forms are sliced with BUTTON_SCALE9_GRID, so a new
    // drawing of one must keep the borders of the others.
    static constexpr const char* DEFAULT_BUTTON = "export/button/default";
    static constexpr const char* DEFAULT_BUTTON_DISABLED = "export/button/default_disabled";
    // The pressed state reads a picture whose path ends in "_over"; the go-back, gold, offer, spin
    // and white buttons do the same.
    static constexpr const char* DEFAULT_BUTTON_DOWN = "export/button/default_over";
    // The three connect pictures are cut differently: 169 and 4 here, 168 and 2 when pressed, 174
    // and 13 for the main one.
    static constexpr const char* FB_CONNECT_BUTTON = "export/button/fb_connect";
    static constexpr const char* FB_CONNECT_BUTTON_DOWN = "export/button/fb_connect_down";
    static constexpr const char* FB_CONNECT_BUTTON_MAIN = "export/button/fb_connect_main";
    static constexpr const char* GOBACK_BUTTON = "export/button/goback";
    static constexpr const char* GOBACK_BUTTON_DOWN = "export/button/goback_over";
    // Belongs to the nine pictures cut by COLORED_BUTTON_GRID, with the offer, spin and white
    // ones.
    static constexpr const char* GOLD_BUTTON = "export/button/gold";
    static constexpr const char* GOLD_BUTTON_DOWN = "export/button/gold_over";
    // The large green set has a picture for four states and gets no slicing from the theme, as
    // does the small set further down.
    static constexpr const char* GREEN_BUTTON = "export/button/green";
    static constexpr const char* GREEN_BUTTON_DOWN = "export/button/green_down";
    static constexpr const char* GREEN_BUTTON_OVER = "export/button/green_over";
    static constexpr const char* GREEN_BUTTON_DISABLED = "export/button/green_disabled";
    // Cut in three with regions 77 and 73, like its pressed form.
    static constexpr const char* GREEN_ROUND_BUTTON = "export/button/green_round";
    static constexpr const char* GREEN_ROUND_BUTTON_DOWN = "export/button/green_round_down";
    static constexpr const char* GREEN_BUTTON_SMALL = "export/button/green_small";
    static constexpr const char* GREEN_BUTTON_SMALL_DISABLED = "export/button/green_small_disabled";
    static constexpr const char* GREEN_BUTTON_SMALL_DOWN = "export/button/green_small_down";
    static constexpr const char* GREEN_BUTTON_SMALL_OVER = "export/button/green_small_over";
    // Shares SMALL_BUTTON_GRID with SMALL_BUTTON.
    static constexpr const char* INVISIBLE_BUTTON = "export/button/invisible";
    static constexpr const char* OFFER_BUTTON = "export/button/offer";
    static constexpr const char* OFFER_BUTTON_DOWN = "export/button/offer_over";
    static constexpr const char* SMALL_BUTTON = "export/button/small";
    static constexpr const char* SPIN_BUTTON_UP = "export/button/spin";
    static constexpr const char* SPIN_BUTTON_DOWN = "export/button/spin_over";
    static constexpr const char* SPIN_BUTTON_SELECTED = "export/button/spin_selected";
    static constexpr const char* WHITE_BUTTON = "export/button/white";
    static constexpr const char* WHITE_BUTTON_DOWN = "export/button/white_over";
    // The blue pop-up set covers the disabled state; the grey one has three pictures and none for
    // it.
    static constexpr const char* POPUP_BLUE_BUTTON_DISABLED = "export/button/popup/blue_disabled";
    static constexpr const char* POPUP_BLUE_BUTTON_DOWN = "export/button/popup/blue_down";
    static constexpr const char* POPUP_BLUE_BUTTON_IDLE = "export/button/popup/blue_idle";
    static constexpr const char* POPUP_BLUE_BUTTON_OVER = "export/button/popup/blue_over";
    static constexpr const char* POPUP_GREY_BUTTON_DOWN = "export/button/popup/grey_down";
    static constexpr const char* POPUP_GREY_BUTTON_IDLE = "export/button/popup/grey_idle";
    static constexpr const char* POPUP_GREY_BUTTON_OVER = "export/button/popup/grey_over";
    static constexpr const char* RATING_STAR_DESELECTED = "export/button/popup/star_deselected";
    static constexpr const char* RATING_STAR_SELECTED = "export/button/popup/star_selected";
    // Used for the idle look; the style has hover and disabled pictures but none for pressing.
    static constexpr const char* DIAMOND_AUTOPICK_BUTTON = "export/diamond_pick/autopick_button";
    static constexpr const char* DIAMOND_AUTOPICK_BUTTON_DISABLED =
        "export/diamond_pick/autopick_button_disabled";
    static constexpr const char* DIAMOND_AUTOPICK_BUTTON_OVER = "export/diamond_pick/autopick_button_over";
    static constexpr const char* DIAMOND = "export/diamond_pick/diamond";
    // Serves a disabled diamond in both its selected and unselected form.
    static constexpr const char* DIAMOND_DISABLED = "export/diamond_pick/diamond_disabled";
    static constexpr const char* DIAMOND_OVER = "export/diamond_pick/diamond_over";
};

}  // namespace velloran
