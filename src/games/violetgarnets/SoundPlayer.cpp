/*
 * Describes this title's sounds for the shared player, taking the files from the Assets catalogue.
 */
#include "games/violetgarnets/SoundPlayer.h"

#include "games/violetgarnets/Assets.h"

namespace velloran::violetgarnets {

const HandBuiltSoundPlayer::Definition& SoundPlayer::definition() {
    // The rotation holds each spin sound twice and never puts the same one side by side, even from
    // the last entry back to the first.
    static const Definition made = {
        .files = filesOf(Assets::catalogue()),
        .spinRotation = {{SPIN1}, {SPIN2}, {SPIN3}, {SPIN4}, {SPIN1}, {SPIN4}, {SPIN3}, {SPIN2}},
        .winOperations =
            {
                {"playSmallWinSound", {WIN1, 1.1}},
                {"playMediumWinSound", {WIN2, 1.1}},
                {"playMedium2WinSound", {WIN3, 1.1}},
                {"playBigWinSound", {WIN4, 1.1}},
            },
    };
    return made;
}

}  // namespace velloran::violetgarnets
