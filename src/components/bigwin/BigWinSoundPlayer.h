#pragma once

#include <functional>

#include "common/sound/SoundUtil.h"

namespace velloran {

// The two celebration sounds (embedded "sounds/big_win.mp3" and "sounds/mega_win.mp3"), played
// once as effects through a SoundUtil of their own. The player follows the effect mute signals and
// starts muted when sound effects are off in the stored preferences, so a celebration of a player
// who switched sound off is silent from the first one on. Owned by its BigWinWidget.
class BigWinSoundPlayer {
public:
    static constexpr const char* BIG_WIN = "sounds/big_win.mp3";
    static constexpr const char* MEGA_WIN = "sounds/mega_win.mp3";
    // The loudness the widget asks for: above full scale, so it plays at full scale.
    static constexpr double DEFAULT_VOLUME = 1.5;

    BigWinSoundPlayer();

    // `volume` is a gain where 1 is full scale; it is clamped to 0..1 before it reaches the mixer.
    void playBigWin(double volume = DEFAULT_VOLUME, SoundUtil::Callback callback = nullptr);
    void playMegaWin(double volume = DEFAULT_VOLUME, SoundUtil::Callback callback = nullptr);

    SoundUtil& soundUtil() { return soundUtil_; }

private:
    void play(const SoundUtil::SoundRef& sound, double volume, SoundUtil::Callback callback);

    SoundUtil soundUtil_;
    SoundUtil::SoundRef bigWin_;
    SoundUtil::SoundRef megaWin_;
};

}  // namespace velloran
