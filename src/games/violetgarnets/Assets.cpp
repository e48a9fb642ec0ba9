/*
 * Builds one constant table that ties each bundle key to its pack path and pictures, and each
 * sound key to its mp3. The first call to catalogue fills it and later calls return the same
 * object. Bundle keys, pack paths and picture names are literals here, while the views use the
 * constants of Assets, so the two spellings have to agree. SoundPlayer takes its files from this
 * same table.
 */
#include "games/violetgarnets/Assets.h"

namespace velloran::violetgarnets {

const AssetCatalogue& Assets::catalogue() {
    // The bundle a picture stands under matters: ReelsBorder asks for BORDER_TOP under
    // REELS_ASSET_NAME, and Reels::viewLayout names REEL_SYMBOLS_ASSET_NAME_2 for the cherry, the
    // same pairing as here. Moving a picture to another bundle therefore means changing its user
    // as well. Some pictures list labels beside the path, such as normal and win for the pay line;
    // the others give only the path.
    static const AssetCatalogue made = {
        .bundles =
            {
                {"REELS_ASSET_NAME",
                 "games/violet_garnets/reels.pack",
                 {
                     {"export/reels/reels_bg"},
                     {"export/reels/reels_overlay"},
                     {"export/reels/payline", {"normal", "win"}, "mc"},
                     {"export/reels/border_left"},
                     {"export/reels/border_right"},
                     {"export/reels/border_top"},
                     {"export/reels/border_bottom"},
                 }},
                {"REEL_SYMBOLS_ASSET_NAME_1",
                 "games/violet_garnets/reelsymbols1.pack",
                 {
                     {"export/reelsymbols/part1/double_pay", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/part1/violet_seven", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/part1/black_seven", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/part1/blue_seven", {"normal", "win"}, "mc"},
                 }},
                {"REEL_SYMBOLS_ASSET_NAME_2",
                 "games/violet_garnets/reelsymbols2.pack",
                 {
                     {"export/reelsymbols/part2/three_bar", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/part2/two_bar", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/part2/one_bar", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/part2/cherry", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/part2/blank", {"normal", "win"}, "mc"},
                 }},
                {"TOP_BANNER_ASSET_NAME",
                 "games/violet_garnets/topbanner.pack",
                 {
                     {"export/topbanner/background_tile"},
                     {"export/topbanner/gradient"},
                     {"export/topbanner/topbanner_tile"},
                     {"export/topbanner/logo", {"idle", "welcome", "win"}, "logo"},
                     {"export/topbanner/diamond", {"idle", "winSmall", "winMedium", "jackpot"}, "clip"},
                 }},
                {"PAY_TABLE_NAME",
                 "games/violet_garnets/paytable.pack",
                 {
                     {"export/paytable/paytable"},
                 }},
            },
        .sounds =
            {
                {"SPIN1", "games/violet_garnets/sounds/spin1.mp3"},
                {"SPIN2", "games/violet_garnets/sounds/spin2.mp3"},
                {"SPIN3", "games/violet_garnets/sounds/spin3.mp3"},
                {"SPIN4", "games/violet_garnets/sounds/spin4.mp3"},
                {"WIN1", "games/violet_garnets/sounds/win1.mp3"},
                {"WIN2", "games/violet_garnets/sounds/win2.mp3"},
                {"WIN3", "games/violet_garnets/sounds/win3.mp3"},
                {"WIN4", "games/violet_garnets/sounds/win4.mp3"},
                {"KNACK", "games/violet_garnets/sounds/knack.mp3"},
                {"JACKPOT", "games/violet_garnets/sounds/jackpot.mp3"},
            },
    };
    // The table lives until static objects are destroyed at exit, so callers can hold the
    // reference without a copy.
    return made;
}

}  // namespace velloran::violetgarnets
