/*
 * Loads four embedded sounds once and plays them on request through one SoundUtil, at a fixed
 * volume for the reveal and another for the counts. The instance is made by the first getInstance
 * call, which therefore bears the cost of all the loading.
 */
#include "common/sound/SoundPlayer.h"

#include <stdexcept>

#include "common/sound/SoundLoading.h"

namespace velloran {

namespace {

constexpr double kRevealVolume = 0.6;
constexpr double kCountVolume = 0.3;

}  // namespace

SoundPlayer::SoundPlayer() {
    // While getInstance constructs the player, instance_ is still null, so that path passes; a
    // later construction throws before it loads anything.
    if (instance_) {
        throw std::logic_error("Singleton can only be accessed through SoundPlayer.getInstance()");
    }
    revealOne_ = loadEmbeddedSound(PICK_REVEAL_ONE);
    countShort_ = loadEmbeddedSound(COUNT_SHORT);
    countMedium_ = loadEmbeddedSound(COUNT_MEDIUM);
    countLong_ = loadEmbeddedSound(COUNT_LONG);
}

SoundPlayer::~SoundPlayer() = default;

SoundPlayer& SoundPlayer::getInstance() {
    if (!instance_) {
        instance_ = std::make_unique<SoundPlayer>();
    }
    return *instance_;
}

// References obtained earlier from getInstance dangle after this.
void SoundPlayer::resetInstance() {
    instance_.reset();
}

void SoundPlayer::playRevealOneSound() {
    soundUtil_.playSoundEffect(revealOne_, kRevealVolume);
}

void SoundPlayer::playCountShortSound() {
    soundUtil_.playSoundEffect(countShort_, kCountVolume);
}

void SoundPlayer::playCountMediumSound() {
    soundUtil_.playSoundEffect(countMedium_, kCountVolume);
}

void SoundPlayer::playCountLongSound() {
    soundUtil_.playSoundEffect(countLong_, kCountVolume);
}

}  // namespace velloran
