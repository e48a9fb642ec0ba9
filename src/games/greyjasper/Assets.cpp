/*
 * Holds the one table of the game's bundles, their pictures and its sound files. Each bundle entry
 * gives a key, the path of its pack and the pictures inside it; animated pictures add their frame
 * labels and a further name such as "mc". The keys, paths and picture names are written out here
 * and again as constants in the Assets struct, which the reels and the pay table use, so a renamed
 * pack or picture must be changed in both places. The seven reel symbols have no constant: their
 * names are repeated in the layout in Reels.cpp.
 */
#include "games/greyjasper/Assets.h"

namespace velloran::greyjasper {

const AssetCatalogue& Assets::catalogue() {
    // Built on the first call and then kept until the program ends, so every caller shares one
    // table and may hold on to the reference.
    static const AssetCatalogue made = {
        .bundles =
            {
                {"REELS_ASSET_NAME",
                 "games/grey_jasper/reels.pack",
                 {
                     {"export/reels/reels_bg"},
                     {"export/reels/reels_overlay"},
                     {"export/reels/payline", {"normal", "win"}, "mc"},
                     {"export/reels/border_corner"},
                 }},
                {"REEL_SYMBOLS_ASSET_NAME",
                 "games/grey_jasper/reelsymbols.pack",
                 {
                     {"export/reelsymbols/double_pay", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/seven", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/three_bar", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/two_bar", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/one_bar", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/cherry", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/blank", {"normal", "win"}, "mc"},
                 }},
                {"TOP_BANNER_ASSET_NAME",
                 "games/grey_jasper/topbanner.pack",
                 {
                     {"export/topbanner/background_tile"},
                     {"export/topbanner/diamonds", {"idle", "welcome", "winSmall", "winMedium"}, "diamonds"},
                     {"export/topbanner/2x_text"},
                     {"export/topbanner/logo",
                      {"idle", "welcome", "winSmall", "winMedium", "jackpot"},
                      "logo"},
                 }},
                {"PAY_TABLE_NAME",
                 "games/grey_jasper/paytable.pack",
                 {
                     {"export/paytable/paytable"},
                 }},
            },
        .sounds =
            {
                {"SPIN1", "games/grey_jasper/sounds/spin1.mp3"},
                {"SPIN2", "games/grey_jasper/sounds/spin2.mp3"},
                {"SPIN3", "games/grey_jasper/sounds/spin3.mp3"},
                {"REEL_STOP", "games/grey_jasper/sounds/reel_stop.mp3"},
                {"WIN1", "games/grey_jasper/sounds/win1.mp3"},
                {"WIN2", "games/grey_jasper/sounds/win2.mp3"},
                {"WIN3", "games/grey_jasper/sounds/win3.mp3"},
                {"WIN4", "games/grey_jasper/sounds/win4.mp3"},
                {"KNACK", "games/grey_jasper/sounds/knack.mp3"},
                {"JACKPOT_SOUND", "games/grey_jasper/sounds/jackpot_sound.mp3"},
                {"JACKPOT_MUSIC", "games/grey_jasper/sounds/jackpot_music.mp3"},
            },
    };
    return made;
}

}  // namespace velloran::greyjasper
