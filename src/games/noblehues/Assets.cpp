/*
 * Holds the title's asset list as one constant table: which pictures belong to which bundle, and
 * which file each sound constant stands for. Bundle keys, pack paths and picture paths are spelled
 * out here even where the header has a constant for them, so a change to such a string has to be
 * made in both places.
 */
#include "games/noblehues/Assets.h"

namespace velloran::noblehues {

// Callers share one table by const reference; it lives until static objects are destroyed at exit,
// so the reference may be kept.
const AssetCatalogue& Assets::catalogue() {
    // A function-local static is set up on the first call, and only once even if several threads
    // arrive together. Some pictures give just a path, others add a list of names and a last
    // string, as the logo does. Sound names must differ from one another, because
    // HandBuiltSoundPlayer::filesOf uses them as map keys and keeps only the last file of a
    // repeated name.
    static const AssetCatalogue made = {
        .bundles =
            {
                {"REELS_ASSET_NAME",
                 "games/noble_hues/reels.pack",
                 {
                     {"export/reels/reels_bg"},
                     {"export/reels/reels_overlay"},
                 }},
                {"REEL_SYMBOLS_ASSET_NAME",
                 "games/noble_hues/reelsymbols.pack",
                 {
                     {"export/reelsymbols/redSeven", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/blueSeven", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/greenSeven", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/redBar", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/blueBar", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/greenBar", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/PlateDiffer-art", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/doublePay", {"normal", "win"}, "mc"},
                     {"export/reelsymbols/triplePay", {"normal", "win"}, "mc"},
                 }},
                {"TOP_BANNER_ASSET_NAME1",
                 "games/noble_hues/topbanner1.pack",
                 {
                     {"export/topbanner/part1/topbanner_left"},
                     {"export/topbanner/part1/topbanner_middle"},
                     {"export/topbanner/part1/topbanner_right"},
                     {"export/topbanner/part1/topbanner_animation", {"win", "welcome", "jackpot"}, "light"},
                     {"export/topbanner/part1/logo",
                      {"idle", "welcome", "winSmall", "winMedium", "jackpot"},
                      "logo"},
                 }},
                {"TOP_BANNER_ASSET_NAME2",
                 "games/noble_hues/topbanner2.pack",
                 {
                     {"export/topbanner/part2/background_tile"},
                     {"export/topbanner/part2/gradient"},
                 }},
                {"PAY_TABLE_NAME",
                 "games/noble_hues/paytable.pack",
                 {
                     {"export/paytable/paytable"},
                 }},
            },
        .sounds =
            {
                {"SPIN1_SOUND", "games/noble_hues/sounds/spin1.mp3"},
                {"SPIN2_SOUND", "games/noble_hues/sounds/spin2.mp3"},
                {"SPIN3_SOUND", "games/noble_hues/sounds/spin3.mp3"},
                {"WIN1_SOUND", "games/noble_hues/sounds/win1.mp3"},
                {"WIN2_SOUND", "games/noble_hues/sounds/win2.mp3"},
                {"WIN3_SOUND", "games/noble_hues/sounds/win3.mp3"},
                {"JACKPOT_SOUND", "games/noble_hues/sounds/jackpot.mp3"},
            },
    };
    return made;
}

}  // namespace velloran::noblehues
