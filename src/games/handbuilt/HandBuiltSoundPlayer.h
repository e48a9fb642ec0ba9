#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/sound/SoundUtil.h"
#include "games/common/sound/SpinSoundUtil.h"

namespace pf::sound {
class Sound;
}

namespace velloran {

struct AssetCatalogue;

// The sound player of a hand-built title: its own SoundUtil, the spin sounds in rotation order
// through a SpinSoundUtil (one entry per step, a sound may stand in several), and one sound per
// other constant, all decoded from the title's embedded files when the player is made. A sound
// that cannot be had is null and plays as one that gets no channel: its callback runs at once.
//
// The win operations are named as the title's win bands name them ("playSmallWinSound", ...), so
// that the band runner reaches them with playWinSound(name). Owned by the game, destroyed with it.
class HandBuiltSoundPlayer {
public:
    using Callback = SoundUtil::Callback;

    struct Effect {
        std::string sound;  // the constant
        double volume = 1;
    };
    struct Definition {
        std::map<std::string, std::string> files;  // constant -> file below the resource folder
        std::vector<Effect> spinRotation;          // in play order
        std::map<std::string, Effect> winOperations;
    };

    // The files of a definition: every sound of the title's catalogue, under its constant.
    static std::map<std::string, std::string> filesOf(const AssetCatalogue& catalogue);

    explicit HandBuiltSoundPlayer(const Definition& definition);
    virtual ~HandBuiltSoundPlayer();
    HandBuiltSoundPlayer(const HandBuiltSoundPlayer&) = delete;
    HandBuiltSoundPlayer& operator=(const HandBuiltSoundPlayer&) = delete;

    // Stops every effect of the player (the last spin's win sounds too), then the next spin sound.
    void playSpinSound();
    // Stops every effect and cancels pending starts, without callbacks.
    void stopCurrentSounds();
    // The band's win operation by name; an unknown name plays nothing.
    void playWinSound(const std::string& operation);
    void playKnackSound(Callback callback);
    void playJackpotSound(Callback callback);
    void destroy();

    SoundUtil& soundUtil() { return soundUtil_; }
    const SpinSoundUtil& spinSounds() const { return spinSoundUtil_; }
    // The constant of the spin sound the next playSpinSound plays.
    const std::string& nextSpinSound() const;
    const std::shared_ptr<pf::sound::Sound>& sound(const std::string& constant) const;

protected:
    void playEffect(const Effect& effect, Callback callback = nullptr, std::int32_t numberOfRepeats = 0);
    virtual Effect knack() const { return {}; }
    virtual Effect jackpot() const { return {}; }
    // The jackpot by default: one effect with the callback.
    virtual void startJackpotSound(Callback callback);

private:
    const Definition& definition_;
    SoundUtil soundUtil_;
    SpinSoundUtil spinSoundUtil_{soundUtil_};
    std::map<std::string, std::shared_ptr<pf::sound::Sound>> sounds_;
    bool destroyed_ = false;
};

}  // namespace velloran
