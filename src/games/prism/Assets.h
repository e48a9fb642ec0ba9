/*
 * Names the packs and sounds that Prism's Config.cpp registers. Pack paths are tied in tables() to
 * the bundle names that the asset rows use, while sound paths are given volumes and event names in
 * makeParts(). A constant's name need not match the event it plays for, so follow it into
 * makeParts() before changing a sound.
 */
#pragma once

namespace velloran::prism {

// The embedded data of Prism: its four bundles and eighteen sounds, as paths below the resource
// folder (generated from content/prism/).
struct Assets {
    static constexpr const char* ReelsAsset = "games/prism/reels.pack";
    // One pack for the eight symbols, blank and wilds included.
    static constexpr const char* ReelSymbolsAsset = "games/prism/reelsymbols.pack";
    static constexpr const char* PayTableAsset = "games/prism/paytable.pack";
    static constexpr const char* TopBannerAsset = "games/prism/topbanner.pack";

    static constexpr const char* Spin1Sound = "games/prism/sounds/spin1.mp3";
    static constexpr const char* Spin2Sound = "games/prism/sounds/spin2.mp3";
    static constexpr const char* Spin3Sound = "games/prism/sounds/spin3.mp3";
    static constexpr const char* Spin4Sound = "games/prism/sounds/spin4.mp3";
    static constexpr const char* AnticipationSpinSound = "games/prism/sounds/anticipationSpin.mp3";
    static constexpr const char* Win1Sound = "games/prism/sounds/win1.mp3";
    static constexpr const char* Win2Sound = "games/prism/sounds/win2.mp3";
    static constexpr const char* Win3Sound = "games/prism/sounds/win3.mp3";
    static constexpr const char* Win4Sound = "games/prism/sounds/win4.mp3";
    static constexpr const char* Win5Sound = "games/prism/sounds/win5.mp3";
    // Played under the name "hit", as a wild stops on reel 1 or 2.
    static constexpr const char* WinStartSound = "games/prism/sounds/winStart.mp3";
    static constexpr const char* SpinButtonSound = "games/prism/sounds/spinButton.mp3";
    static constexpr const char* StopSound = "games/prism/sounds/stop.mp3";
    static constexpr const char* KnackSound = "games/prism/sounds/knack.mp3";
    static constexpr const char* JackpotSound = "games/prism/sounds/jackpot.mp3";
    static constexpr const char* Jackpot2Sound = "games/prism/sounds/jackpot2.mp3";
    static constexpr const char* Jackpot3Sound = "games/prism/sounds/jackpot3.mp3";
    // Used at two volumes: 0.6 as the shared opening of the five win sounds, 0.4 inside "hit".
    static constexpr const char* HitSound = "games/prism/sounds/hit.mp3";
};

}  // namespace velloran::prism
