#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pf::sound {
class Sound;
}

namespace velloran {

class SoundUtil;

// The spin sounds of a game, played one per spin through the game's SoundUtil: in turn (0, 1, 2,
// 0, ...) or one drawn at random, each once, at once, at its own volume and without a callback.
// Held by the game's sound player, which also owns the SoundUtil.
class SpinSoundUtil {
public:
    explicit SpinSoundUtil(SoundUtil& soundUtil);

    void addSpinSound(std::shared_ptr<pf::sound::Sound> spinSound, double volume = 1);
    // The sound at the index of the next one in turn; nothing when there are none.
    void playSpinSound();
    // One of the sounds, each as likely; the turn goes on from the one played.
    void playRandomSpinSound();
    // Closes every spin sound and forgets them.
    void destroy();

    std::size_t size() const { return spinSounds_.size(); }
    int32_t currentSpinSoundInt() const { return currentSpinSoundInt_; }

private:
    void playCurrent();

    SoundUtil& soundUtil_;
    std::vector<std::shared_ptr<pf::sound::Sound>> spinSounds_;
    std::vector<double> volumes_;
    int32_t currentSpinSoundInt_ = 0;
};

}  // namespace velloran
