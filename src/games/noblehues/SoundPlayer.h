/*
 * Names the game's sounds and ties them to the common player: the win methods ask for an entry of
 * definition() by name, while the jackpot sound comes from an override.
 */
#pragma once

#include "games/handbuilt/HandBuiltSoundPlayer.h"

namespace velloran::noblehues {

// NobleHues' sounds: three spin sounds in turn, three win sounds and the jackpot; no knack.
class SoundPlayer : public HandBuiltSoundPlayer {
public:
    static constexpr const char* SPIN1_SOUND = "SPIN1_SOUND";
    static constexpr const char* SPIN2_SOUND = "SPIN2_SOUND";
    static constexpr const char* SPIN3_SOUND = "SPIN3_SOUND";
    static constexpr const char* WIN1_SOUND = "WIN1_SOUND";
    static constexpr const char* WIN2_SOUND = "WIN2_SOUND";
    static constexpr const char* WIN3_SOUND = "WIN3_SOUND";
    static constexpr const char* JACKPOT_SOUND = "JACKPOT_SOUND";

    static const Definition& definition();

    SoundPlayer() : HandBuiltSoundPlayer(definition()) {}

    // The text must equal a winOperations key in definition(), and the win bands in NobleHuesRules
    // use the same names.
    void playWinSound1() { playWinSound("playWinSound1"); }
    void playWinSound2() { playWinSound("playWinSound2"); }
    void playWinSound3() { playWinSound("playWinSound3"); }

protected:
    Effect jackpot() const override { return {JACKPOT_SOUND, 1}; }
};

}  // namespace velloran::noblehues
