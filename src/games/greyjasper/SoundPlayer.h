#pragma once

#include "games/handbuilt/HandBuiltSoundPlayer.h"

namespace velloran::greyjasper {

// GreyJasper's sounds: three spin sounds in turn, a reel-stop sound the reels view plays, four win
// sounds, the knack, and a jackpot of two sounds started together: the jackpot sound, repeated,
// and the jackpot music, whose end is the jackpot's end.
class SoundPlayer : public HandBuiltSoundPlayer {
public:
    static constexpr const char* SPIN1 = "SPIN1";
    static constexpr const char* SPIN2 = "SPIN2";
    static constexpr const char* SPIN3 = "SPIN3";
    static constexpr const char* REEL_STOP = "REEL_STOP";
    static constexpr const char* WIN1 = "WIN1";
    static constexpr const char* WIN2 = "WIN2";
    static constexpr const char* WIN3 = "WIN3";
    static constexpr const char* WIN4 = "WIN4";
    static constexpr const char* KNACK = "KNACK";
    static constexpr const char* JACKPOT_SOUND = "JACKPOT_SOUND";
    static constexpr const char* JACKPOT_MUSIC = "JACKPOT_MUSIC";
    // The jackpot sound's plays, handed to the platform as its loop count.
    static constexpr int32_t JACKPOT_SOUND_REPEATS = 5;

    static const Definition& definition();

    SoundPlayer() : HandBuiltSoundPlayer(definition()) {}

    void playReelStopSound() { playEffect({REEL_STOP, 0.2}); }
    void playSmallWinSound() { playWinSound("playSmallWinSound"); }
    void playMediumWinSound() { playWinSound("playMediumWinSound"); }
    void playBigWinSound() { playWinSound("playBigWinSound"); }
    void playBigWin2Sound() { playWinSound("playBigWin2Sound"); }

protected:
    Effect knack() const override { return {KNACK, 0.8}; }
    void startJackpotSound(Callback callback) override;
};

}  // namespace velloran::greyjasper
