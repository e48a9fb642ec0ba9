/*
 * Names the packs and sounds that this title's Config.cpp puts into its tables and parts. Pack
 * paths go into tables() under bundle names that the symbol and asset rows repeat, and sound paths
 * go into makeParts() under event names. The paths are plain compile-time strings, so a renamed
 * resource is not noticed by the compiler.
 */
#pragma once

namespace velloran::osvelloran2x {

// The embedded data of OldSchoolVelloran2X: its five bundles and seventeen sounds, as paths below
// the resource folder (generated from content/osvelloran2x/).
struct Assets {
    static constexpr const char* ReelsAsset = "games/osvelloran2x/reels.pack";
    // Holds the 2X and the three sevens, symbol ids 0 to 3.
    static constexpr const char* ReelSymbolsAsset1 = "games/osvelloran2x/reelsymbols1.pack";
    // Holds the three bars and the blank, symbol ids 4 to 7.
    static constexpr const char* ReelSymbolsAsset2 = "games/osvelloran2x/reelsymbols2.pack";
    static constexpr const char* TopBannerAsset = "games/osvelloran2x/topbanner.pack";
    static constexpr const char* PayTableAsset = "games/osvelloran2x/paytable.pack";

    static constexpr const char* Spin1Sound = "games/osvelloran2x/sounds/spin1.mp3";
    static constexpr const char* Spin2Sound = "games/osvelloran2x/sounds/spin2.mp3";
    static constexpr const char* Spin3Sound = "games/osvelloran2x/sounds/spin3.mp3";
    static constexpr const char* Spin4Sound = "games/osvelloran2x/sounds/spin4.mp3";
    static constexpr const char* Win1Sound = "games/osvelloran2x/sounds/win1.mp3";
    static constexpr const char* Win2Sound = "games/osvelloran2x/sounds/win2.mp3";
    static constexpr const char* Win3Sound = "games/osvelloran2x/sounds/win3.mp3";
    static constexpr const char* Win4Sound = "games/osvelloran2x/sounds/win4.mp3";
    static constexpr const char* AnticipationSpinSound = "games/osvelloran2x/sounds/anticipationSpin.mp3";
    // Listed together with SpinButtonSound under the one name "spinButton".
    static constexpr const char* AmbientSpinSound = "games/osvelloran2x/sounds/ambientSpin.mp3";
    static constexpr const char* SpinButtonSound = "games/osvelloran2x/sounds/spinButton.mp3";
    static constexpr const char* StopSound = "games/osvelloran2x/sounds/stop.mp3";
    static constexpr const char* KnackSound = "games/osvelloran2x/sounds/knack.mp3";
    static constexpr const char* JackpotSound = "games/osvelloran2x/sounds/jackpot.mp3";
    static constexpr const char* WinCoinsSound = "games/osvelloran2x/sounds/winCoins.mp3";
    static constexpr const char* HitSound = "games/osvelloran2x/sounds/hit.mp3";
    // Registered as "hit", the name the reel-stop map gives for the 2X.
    static constexpr const char* TocuchSound = "games/osvelloran2x/sounds/touch.mp3";
};

}  // namespace velloran::osvelloran2x
