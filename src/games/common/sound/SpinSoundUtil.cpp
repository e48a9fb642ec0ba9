/*
 * Plays one sound per call from a list, either in turn or by a random draw. Both ways set
 * currentSpinSoundInt_ and then go through playCurrent, which moves it one further. spinSounds_
 * and volumes_ are parallel: entry i of one belongs to entry i of the other, so they must grow and
 * shrink together.
 */
#include "games/common/sound/SpinSoundUtil.h"

#include <algorithm>
#include <utility>

#include "common/Util.h"
#include "common/sound/SoundUtil.h"
#include "platform/sound/Sound.h"

namespace velloran {

SpinSoundUtil::SpinSoundUtil(SoundUtil& soundUtil) : soundUtil_(soundUtil) {}

void SpinSoundUtil::addSpinSound(std::shared_ptr<pf::sound::Sound> spinSound, double volume) {
    spinSounds_.push_back(std::move(spinSound));
    volumes_.push_back(volume);
}

void SpinSoundUtil::playSpinSound() {
    if (spinSounds_.empty()) {
        return;
    }
    // The index may equal the list size after the last sound, so it wraps here, before use: with 3
    // sounds, 3 becomes 0.
    if (currentSpinSoundInt_ >= static_cast<int32_t>(spinSounds_.size())) {
        currentSpinSoundInt_ = 0;
    }
    playCurrent();
}

void SpinSoundUtil::playRandomSpinSound() {
    if (spinSounds_.empty()) {
        return;
    }
    const double last = static_cast<double>(spinSounds_.size()) - 1;
    // A scripted source may give exactly 1: the draw stays within the list.
    currentSpinSoundInt_ = static_cast<int32_t>(std::clamp(Util::randomNumber(0, last), 0.0, last));
    playCurrent();
}

void SpinSoundUtil::playCurrent() {
    const auto index = static_cast<std::size_t>(currentSpinSoundInt_);
    soundUtil_.playSoundEffect(spinSounds_[index], volumes_[index]);
    ++currentSpinSoundInt_;
}

void SpinSoundUtil::destroy() {
    for (const std::shared_ptr<pf::sound::Sound>& sound : spinSounds_) {
        if (sound) {
            sound->close();
        }
    }
    // The index goes back to 0 with the lists, so sounds added afterwards start from the first.
    spinSounds_.clear();
    volumes_.clear();
    currentSpinSoundInt_ = 0;
}

}  // namespace velloran
