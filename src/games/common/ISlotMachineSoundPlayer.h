#pragma once

#include <functional>
#include <string>

namespace velloran {

// The sound player of one game: its named sounds, spin sounds and music, played through a sound
// player of the game's own, so that stopping them stops nobody else's.
class ISlotMachineSoundPlayer {
public:
    using Callback = std::function<void()>;

    virtual ~ISlotMachineSoundPlayer() = default;

    // Every sound listed under the name at once; the callback goes to the entries flagged for it.
    // A name without entries plays nothing.
    virtual void playSound(const std::string& name, Callback callback = nullptr) = 0;
    virtual void playMusic(const std::string& name, Callback callback = nullptr) = 0;
    // The next spin sound in turn, or a random one.
    virtual void playSpinSound() = 0;
    // Stops the effects this player started; music goes on.
    virtual void stopCurrentSounds() = 0;
    virtual bool hasSound(const std::string& name) const = 0;
    virtual void destroy() = 0;
};

}  // namespace velloran
