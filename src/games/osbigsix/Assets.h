/*
 * Holds nothing but compile-time path strings. Config.cpp pairs each bundle path with a short
 * name, such as "reels", by which the picture entries refer to it, and gives the sounds their
 * volumes and delays.
 */
#pragma once

namespace velloran::osbigsix {

// The embedded data of OldSchoolBigSix: its four bundles and thirteen sounds, as paths below the
// resource folder (generated from content/osbigsix/).
struct Assets {
    // This bundle and the next are listed together for the reels; the banner and the pay table
    // have lists of their own.
    static constexpr const char* ReelsAsset = "games/osbigsix/reels.pack";
    static constexpr const char* ReelSymbolsAsset = "games/osbigsix/reelsymbols.pack";
    static constexpr const char* TopBannerAsset = "games/osbigsix/topbanner.pack";
    static constexpr const char* PayTableAsset = "games/osbigsix/paytable.pack";

    // Used at two volumes: 0.8 as the "hit" reel stop and 0.4 within the three win sounds.
    static constexpr const char* HitSound = "games/osbigsix/sounds/hit.mp3";
    static constexpr const char* JackpotSound = "games/osbigsix/sounds/jackpot.mp3";
    static constexpr const char* Jackpot2Sound = "games/osbigsix/sounds/jackpot2.mp3";
    static constexpr const char* Jackpot3Sound = "games/osbigsix/sounds/jackpot3.mp3";
    static constexpr const char* KnackSound = "games/osbigsix/sounds/knack.mp3";
    static constexpr const char* ReelStopSound = "games/osbigsix/sounds/reel_stop.mp3";
    static constexpr const char* Spin1Sound = "games/osbigsix/sounds/spin1.mp3";
    static constexpr const char* Spin2Sound = "games/osbigsix/sounds/spin2.mp3";
    static constexpr const char* RespinSound = "games/osbigsix/sounds/respin.mp3";
    static constexpr const char* SpinButtonSound = "games/osbigsix/sounds/spinButton.mp3";
    // Belongs to all three win sounds, and in "winSmall" it is entered a second time with a delay
    // of 0.4.
    static constexpr const char* Win1Sound = "games/osbigsix/sounds/win1.mp3";
    static constexpr const char* Win2Sound = "games/osbigsix/sounds/win2.mp3";
    static constexpr const char* Win3Sound = "games/osbigsix/sounds/win3.mp3";
};

}  // namespace velloran::osbigsix
