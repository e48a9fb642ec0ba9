/*
 * Gives the shared player this title's sound table and starts the two sounds of a jackpot.
 */
#include "games/greyjasper/SoundPlayer.h"

#include "games/greyjasper/Assets.h"

namespace velloran::greyjasper {

const HandBuiltSoundPlayer::Definition& SoundPlayer::definition() {
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Definition made = {
        .files = filesOf(Assets::catalogue()),
        .spinRotation = {{SPIN1}, {SPIN2}, {SPIN3}},
        .winOperations =
            {
                {"playSmallWinSound", {WIN1, 0.8}},
                {"playMediumWinSound", {WIN2, 0.8}},
                {"playBigWinSound", {WIN3, 0.8}},
                {"playBigWin2Sound", {WIN4, 0.8}},
            },
    };
    return made;
}

void SoundPlayer::startJackpotSound(Callback callback) {
    playEffect({JACKPOT_SOUND, 0.2}, nullptr, JACKPOT_SOUND_REPEATS);
    // The callback travels with the music alone, so the end of the repeated sound reports nothing.
    playEffect({JACKPOT_MUSIC, 1}, std::move(callback));
}

}  // namespace velloran::greyjasper
