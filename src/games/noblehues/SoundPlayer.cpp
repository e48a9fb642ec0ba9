#include "games/noblehues/SoundPlayer.h"

#include "games/noblehues/Assets.h"

namespace velloran::noblehues {

const HandBuiltSoundPlayer::Definition& SoundPlayer::definition() {
    static const Definition made = [] {
        Definition d;
        for (const CatalogueSound& sound : Assets::catalogue().sounds) {
            d.files[sound.name] = sound.file;
        }
        d.spinRotation = {{SPIN1_SOUND}, {SPIN2_SOUND}, {SPIN3_SOUND}};
        d.winOperations = {
            {"playWinSound1", {WIN1_SOUND, 1}},
            {"playWinSound2", {WIN2_SOUND, 1}},
            {"playWinSound3", {WIN3_SOUND, 1}},
        };
        return d;
    }();
    return made;
}

}  // namespace velloran::noblehues
