#include "games/violetgarnets/SoundPlayer.h"

#include "games/violetgarnets/Assets.h"

namespace velloran::violetgarnets {

const HandBuiltSoundPlayer::Definition& SoundPlayer::definition() {
    static const Definition made = [] {
        Definition d;
        for (const CatalogueSound& sound : Assets::catalogue().sounds) {
            d.files[sound.name] = sound.file;
        }
        d.spinRotation = {{SPIN1}, {SPIN2}, {SPIN3}, {SPIN4}, {SPIN1}, {SPIN4}, {SPIN3}, {SPIN2}};
        d.winOperations = {
            {"playSmallWinSound", {WIN1, 1.1}},
            {"playMediumWinSound", {WIN2, 1.1}},
            {"playMedium2WinSound", {WIN3, 1.1}},
            {"playBigWinSound", {WIN4, 1.1}},
        };
        return d;
    }();
    return made;
}

}  // namespace velloran::violetgarnets
