/*
 * Loads both celebration sounds at construction and sends either one through a shared step that
 * limits the gain before playing it.
 */
#include "components/bigwin/BigWinSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/sound/SoundLoading.h"
#include "preferences/UserPreferences.h"

namespace velloran {

BigWinSoundPlayer::BigWinSoundPlayer()
    : bigWin_(loadEmbeddedSound(BIG_WIN)), megaWin_(loadEmbeddedSound(MEGA_WIN)) {
    // A new SoundUtil starts unmuted; the stored preference holds from the first celebration on.
    if (!UserPreferences::getInstance().soundEnabled()) {
        soundUtil_.muteSoundEffects();
    }
}

void BigWinSoundPlayer::playBigWin(double volume, SoundUtil::Callback callback) {
    play(bigWin_, volume, std::move(callback));
}

void BigWinSoundPlayer::playMegaWin(double volume, SoundUtil::Callback callback) {
    play(megaWin_, volume, std::move(callback));
}

void BigWinSoundPlayer::play(const SoundUtil::SoundRef& sound, double volume, SoundUtil::Callback callback) {
    // NaN is tested first because std::clamp would let it through; it plays as silence. The
    // default 1.5 becomes 1.0, and a negative volume becomes 0.
    const double gain = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    soundUtil_.playSoundEffect(sound, gain, std::move(callback));
}

}  // namespace velloran
