#pragma once

#include <memory>

#include "common/sound/SoundUtil.h"
#include "ui/ISoundPlayer.h"

namespace velloran {

// The app's common UI sounds: the pick-reveal sound of the daily pick and the three count sounds
// of the balance displays, decoded once from the embedded audio when the player is made, each
// played once at once as an effect of the player's own SoundUtil. A sound that could not be
// decoded was logged then and plays nothing.
//
// One instance for the whole run (getInstance()); the per-game sound players are other classes.
class SoundPlayer : public ui::ISoundPlayer {
public:
    // The embedded audio, as paths below the resource folder.
    static constexpr const char* PICK_REVEAL_ONE = "sounds/pick_reveal_one.mp3";
    static constexpr const char* COUNT_SHORT = "sounds/count_short.mp3";
    static constexpr const char* COUNT_MEDIUM = "sounds/count_medium.mp3";
    static constexpr const char* COUNT_LONG = "sounds/count_long.mp3";

    // Fails with "Singleton can only be accessed through SoundPlayer.getInstance()" when the
    // instance exists already.
    SoundPlayer();
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    static SoundPlayer& getInstance();
    // Test-only: drops the instance (its sounds stop) so that the next getInstance() makes a new one.
    static void resetInstance();

    void playRevealOneSound();
    void playCountShortSound() override;
    void playCountMediumSound() override;
    void playCountLongSound() override;

    SoundUtil& soundUtil() { return soundUtil_; }

private:
    SoundUtil soundUtil_;
    SoundUtil::SoundRef revealOne_;
    SoundUtil::SoundRef countShort_;
    SoundUtil::SoundRef countMedium_;
    SoundUtil::SoundRef countLong_;

    inline static std::unique_ptr<SoundPlayer> instance_;
};

}  // namespace velloran
