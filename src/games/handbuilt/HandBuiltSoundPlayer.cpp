/*
 * Loads a title's sounds once, at construction, and plays them by constant. Single effects go
 * through soundUtil_, and spin sounds through spinSoundUtil_, which is itself built on soundUtil_.
 * Both get their sounds from the same lookup in sounds_, where an unknown constant gives a null
 * sound instead of an error. The definition is held by reference and read again on later calls, so
 * it must outlive the player.
 */
#include "games/handbuilt/HandBuiltSoundPlayer.h"

#include "common/sound/SoundLoading.h"
#include "games/handbuilt/AssetCatalogue.h"
#include "platform/sound/Sound.h"

namespace velloran {

std::map<std::string, std::string> HandBuiltSoundPlayer::filesOf(const AssetCatalogue& catalogue) {
    std::map<std::string, std::string> files;
    for (const CatalogueSound& sound : catalogue.sounds) {
        // Keyed by name, so if two catalogue entries share a name the later file wins.
        files[sound.name] = sound.file;
    }
    return files;
}

HandBuiltSoundPlayer::HandBuiltSoundPlayer(const Definition& definition) : definition_(definition) {
    for (const auto& [constant, file] : definition_.files) {
        sounds_[constant] = loadEmbeddedSound(file);
    }
    for (const Effect& step : definition_.spinRotation) {
        // Runs after the loading loop because sound() looks in sounds_; steps that name the same
        // constant share one loaded sound.
        spinSoundUtil_.addSpinSound(sound(step.sound), step.volume);
    }
}

HandBuiltSoundPlayer::~HandBuiltSoundPlayer() {
    destroy();
}

const std::shared_ptr<pf::sound::Sound>& HandBuiltSoundPlayer::sound(const std::string& constant) const {
    // A static null lets the method return a reference even when the constant is unknown.
    static const std::shared_ptr<pf::sound::Sound> none;
    const auto it = sounds_.find(constant);
    return it == sounds_.end() ? none : it->second;
}

const std::string& HandBuiltSoundPlayer::nextSpinSound() const {
    static const std::string none;
    const auto& rotation = definition_.spinRotation;
    if (rotation.empty()) {
        return none;
    }
    // The modulo wraps the counter: with three steps, a counter of 4 gives step 1. The empty check
    // above also prevents a division by zero.
    const auto at = static_cast<std::size_t>(spinSoundUtil_.currentSpinSoundInt()) % rotation.size();
    return rotation[at].sound;
}

void HandBuiltSoundPlayer::playEffect(const Effect& effect, Callback callback, std::int32_t numberOfRepeats) {
    soundUtil_.playSoundEffect(sound(effect.sound), effect.volume, std::move(callback), numberOfRepeats);
}

void HandBuiltSoundPlayer::playSpinSound() {
    soundUtil_.stopSoundEffects();
    spinSoundUtil_.playSpinSound();
}

void HandBuiltSoundPlayer::stopCurrentSounds() {
    soundUtil_.stopSoundEffects();
}

void HandBuiltSoundPlayer::playWinSound(const std::string& operation) {
    const auto it = definition_.winOperations.find(operation);
    if (it != definition_.winOperations.end()) {
        playEffect(it->second);
    }
}

void HandBuiltSoundPlayer::playKnackSound(Callback callback) {
    playEffect(knack(), std::move(callback));
}

void HandBuiltSoundPlayer::playJackpotSound(Callback callback) {
    startJackpotSound(std::move(callback));
}

void HandBuiltSoundPlayer::startJackpotSound(Callback callback) {
    playEffect(jackpot(), std::move(callback));
}

void HandBuiltSoundPlayer::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    soundUtil_.destroy();
    spinSoundUtil_.destroy();
    for (auto& [constant, sound] : sounds_) {
        if (sound) {
            sound->close();
        }
    }
    sounds_.clear();
}

}  // namespace velloran
