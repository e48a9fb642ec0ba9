#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/sound/SoundUtil.h"
#include "games/common/ISlotMachineSoundPlayer.h"
#include "games/common/sound/SpinSoundUtil.h"

namespace velloran {

class SoundData;
class SoundMap;

// The sound player of one slot game: the named lists of its definition (every sound of a list
// starts together, each with its own volume, delay and repetition), its music and its spin sounds.
// It plays through a SoundUtil of its own, so that it follows the mute signals and stopping its
// effects stops nobody else's. The engine makes it when the game is initialised and destroys it
// with the game; a destroyed player is not used again.
//
// A caller that hands playSound a callback waits for the end of the list's flagged entries (the
// engine's jackpot reel dance waits so for "knack"). That wait always ends: the callback also runs
// at once when the list has no flagged entry or an entry cannot play (no sound, no channel, a
// negative delay), and stopCurrentSounds runs the callback of every flagged entry that had not yet
// reported, after the effects have stopped. destroy drops such callbacks without running them.
class SlotMachineSoundPlayer : public ISlotMachineSoundPlayer {
public:
    using SoundDatas = std::vector<std::shared_ptr<SoundData>>;

    // The shortest replay interval a definition gets (seconds): a shorter one would start a play
    // on every frame or several, so it is played at this interval instead, with a WARN line.
    static constexpr double MIN_REPEAT_DELAY = 0.05;

    // Makes every sound of the map and every spin sound playable.
    SlotMachineSoundPlayer(std::shared_ptr<const SoundDatas> spinSounds, std::shared_ptr<SoundMap> sounds,
                           bool randomSpinSound);
    ~SlotMachineSoundPlayer() override;
    SlotMachineSoundPlayer(const SlotMachineSoundPlayer&) = delete;
    SlotMachineSoundPlayer& operator=(const SlotMachineSoundPlayer&) = delete;

    void playSound(const std::string& name, Callback callback = nullptr) override;
    // As playSound under the music flag; repeat delays do not apply to music.
    void playMusic(const std::string& name, Callback callback = nullptr) override;
    void playSpinSound() override;
    void stopCurrentSounds() override;
    bool hasSound(const std::string& name) const override;
    // Stops everything, releases the sounds and empties the map.
    void destroy() override;

    SoundUtil& soundUtil() { return soundUtil_; }
    const SpinSoundUtil& spinSoundUtil() const { return spinSoundUtil_; }

private:
    // One flagged entry's report to the caller, run at most once by a stop.
    struct Wait {
        Callback callback;
        bool reported = false;
    };
    enum class Kind { Effect, Music };

    void play(Kind kind, const std::string& name, const Callback& callback);
    Callback waitFor(const Callback& callback);

    SoundUtil soundUtil_;
    SpinSoundUtil spinSoundUtil_;
    bool randomSpinSound_;
    std::shared_ptr<SoundMap> sounds_;
    std::shared_ptr<const SoundDatas> spinSounds_;
    std::vector<std::shared_ptr<Wait>> waits_;
    bool destroyed_ = false;
};

}  // namespace velloran
