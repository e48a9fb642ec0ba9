/*
 * Gives each embedded file of the title one compile-time path, so the tables need not repeat the
 * text. Nothing is loaded here: makeTables in Config.cpp pairs the bundle paths with the short
 * names its pictures refer to, and makeParts does the same for the sounds.
 */
#pragma once

namespace velloran::osmultistep {

// The embedded data of OldSchoolMultiStep: its five bundles and thirteen sounds, as paths below
// the resource folder (generated from content/osmultistep/).
struct Assets {
    static constexpr const char* ReelsAsset = "games/osmultistep/reels.pack";
    // The symbol pictures are split over two bundles: makeSymbols takes indices 1 to 7 from this
    // one and 8 to 13 from the next.
    static constexpr const char* ReelSymbolsAsset1 = "games/osmultistep/reelsymbols1.pack";
    static constexpr const char* ReelSymbolsAsset2 = "games/osmultistep/reelsymbols2.pack";
    static constexpr const char* PayTableAsset = "games/osmultistep/paytable.pack";
    static constexpr const char* TopBannerAsset = "games/osmultistep/topbanner.pack";

    static constexpr const char* HitSound = "games/osmultistep/sounds/hit.mp3";
    // The three jackpot files are entries of one list, under the single name "jackpot".
    static constexpr const char* JackpotSound = "games/osmultistep/sounds/jackpot.mp3";
    static constexpr const char* Jackpot2Sound = "games/osmultistep/sounds/jackpot2.mp3";
    static constexpr const char* Jackpot3Sound = "games/osmultistep/sounds/jackpot3.mp3";
    static constexpr const char* KnackSound = "games/osmultistep/sounds/knack.mp3";
    static constexpr const char* ReelStopSound = "games/osmultistep/sounds/reel_stop.mp3";
    static constexpr const char* Spin1Sound = "games/osmultistep/sounds/spin1.mp3";
    static constexpr const char* Spin2Sound = "games/osmultistep/sounds/spin2.mp3";
    static constexpr const char* Spin3Sound = "games/osmultistep/sounds/spin3.mp3";
    static constexpr const char* SpinButtonSound = "games/osmultistep/sounds/spinButton.mp3";
    static constexpr const char* Win1Sound = "games/osmultistep/sounds/win1.mp3";
    static constexpr const char* Win2Sound = "games/osmultistep/sounds/win2.mp3";
    static constexpr const char* Win3Sound = "games/osmultistep/sounds/win3.mp3";
};

}  // namespace velloran::osmultistep
