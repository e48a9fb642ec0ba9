#pragma once

#include "games/handbuilt/HandBuiltSoundPlayer.h"

namespace velloran::violetgarnets {

// VioletGarnets' sounds: an eight-step rotation of four spin sounds, a win sound per lower band
// and the big band, the knack and the jackpot.
class SoundPlayer : public HandBuiltSoundPlayer {
public:
    static constexpr const char* SPIN1 = "SPIN1";
    static constexpr const char* SPIN2 = "SPIN2";
    static constexpr const char* SPIN3 = "SPIN3";
    static constexpr const char* SPIN4 = "SPIN4";
    static constexpr const char* WIN1 = "WIN1";
    static constexpr const char* WIN2 = "WIN2";
    static constexpr const char* WIN3 = "WIN3";
    static constexpr const char* WIN4 = "WIN4";
    static constexpr const char* KNACK = "KNACK";
    static constexpr const char* JACKPOT = "JACKPOT";

    static const Definition& definition();

    SoundPlayer() : HandBuiltSoundPlayer(definition()) {}

    void playSmallWinSound() { playWinSound("playSmallWinSound"); }
    void playMediumWinSound() { playWinSound("playMediumWinSound"); }
    void playMedium2WinSound() { playWinSound("playMedium2WinSound"); }
    void playBigWinSound() { playWinSound("playBigWinSound"); }

protected:
    Effect knack() const override { return {KNACK, 0.8}; }
    Effect jackpot() const override { return {JACKPOT, 1.2}; }
};

}  // namespace velloran::violetgarnets
