/*
 * Builds, on first use, the one shared sound table: the files from the asset catalogue, the spin
 * sounds in turn, and the win sounds keyed by the names that the win bands use.
 */
#include "games/noblehues/SoundPlayer.h"

#include "games/noblehues/Assets.h"

namespace velloran::noblehues {

const HandBuiltSoundPlayer::Definition& SoundPlayer::definition() {
    static const Definition made = {
        .files = filesOf(Assets::catalogue()),
        .spinRotation = {{SPIN1_SOUND}, {SPIN2_SOUND}, {SPIN3_SOUND}},
        .winOperations =
            {
                {"playWinSound1", {WIN1_SOUND, 1}},
                {"playWinSound2", {WIN2_SOUND, 1}},
                {"playWinSound3", {WIN3_SOUND, 1}},
            },
    };
    return made;
}

}  // namespace velloran::noblehues
