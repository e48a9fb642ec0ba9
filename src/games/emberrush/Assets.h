/*
 * Names the resource files of one game as compile-time strings, so that its configuration refers
 * to constants instead of repeating paths. Config.cpp gives the packs their bundle names in
 * makeTables() and sets volumes, delays and repeats of the sounds in makeParts().
 */
#pragma once

namespace velloran::emberrush {

// The embedded data of EmberRush: its four bundles and eleven sounds, as paths below the resource
// folder (generated from content/emberrush/).
struct Assets {
    // Listed there under the bundle name "reels", which is what the asset entries refer to; the
    // path itself appears nowhere else in the configuration.
    static constexpr const char* ReelsAsset = "games/emberrush/reels.pack";
    static constexpr const char* ReelSymbolsAsset = "games/emberrush/reelsymbols.pack";
    static constexpr const char* PayTableAsset = "games/emberrush/paytable.pack";
    static constexpr const char* TopBannerAsset = "games/emberrush/topbanner.pack";

    // Shared by the three win sounds, each starting it after a different delay.
    static constexpr const char* CoinsSound = "games/emberrush/sounds/coins.mp3";
    static constexpr const char* JackpotSound = "games/emberrush/sounds/jackpot.mp3";
    static constexpr const char* PopSound = "games/emberrush/sounds/pop.mp3";
    static constexpr const char* SirenSound = "games/emberrush/sounds/siren.mp3";
    static constexpr const char* Spin1Sound = "games/emberrush/sounds/spin1.mp3";
    static constexpr const char* Spin2Sound = "games/emberrush/sounds/spin2.mp3";
    static constexpr const char* Spin3Sound = "games/emberrush/sounds/spin3.mp3";
    static constexpr const char* Spin4Sound = "games/emberrush/sounds/spin4.mp3";
    static constexpr const char* Win1Sound = "games/emberrush/sounds/win1.mp3";
    static constexpr const char* Win2Sound = "games/emberrush/sounds/win2.mp3";
    static constexpr const char* Win3Sound = "games/emberrush/sounds/win3.mp3";
};

}  // namespace velloran::emberrush
