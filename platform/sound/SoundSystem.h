#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace pf::core {
class Clock;
}

namespace pf::sound {

namespace detail {
class Backend;
}

enum class SoundBackend {
    Automatic,  // the audio device when one is heard, else Silent
    Device,     // SDL_mixer on whatever output SDL opens (its dummy driver included); fails without one
    Silent,     // no output: plays keep the device's timing on the clock and complete as they would
};

struct SoundSystemDef {
    SoundBackend backend = SoundBackend::Automatic;
    int maxChannels = 32;   // plays at once; beyond them Sound::play gives no channel
    int frequency = 44100;  // output frames per second
    pf::core::Clock* clock =
        nullptr;  // null: pf::core::Clock::runtime() at creation; must outlive the system
};

// The app's audio output: decodes sounds and plays their channels, on the SDL_mixer device or,
// when no device is heard (CI, headless), on a silent backend that plays with the same timing and
// events. One process-wide instance reached by instance(); tests make their own with create() and
// install it with setInstance().
//
// The loop calls update() once per frame: completions the device reports on its own thread are
// delivered there. On the silent backend completions are calls on the clock and arrive when the
// clock fires them. Destroying the system stops every channel (without completion).
class SoundSystem {
public:
    static pf::core::Result<std::shared_ptr<SoundSystem>> create(const SoundSystemDef& def = {});

    // Made with the default definition on first use.
    static SoundSystem& instance();
    // Replaces the process-wide instance; null drops it so that the next instance() makes a new one.
    static void setInstance(std::shared_ptr<SoundSystem> system);

    // Where Sound::fromResource reads the embedded sounds: $VELLORAN_RESOURCES when set, else the
    // "resources" folder next to the executable, unless set here.
    static void setResourceRoot(std::filesystem::path root);
    static std::filesystem::path resourceRoot();

    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    bool isSilent() const;
    int maxChannels() const;
    int playingChannels() const;
    // SDL's audio driver used for decoding and output; empty when none could be opened.
    std::string driver() const;

    void update();

    // For Sound: where its channels play.
    const std::shared_ptr<detail::Backend>& backend() const { return backend_; }

private:
    explicit SoundSystem(std::shared_ptr<detail::Backend> backend);

    std::shared_ptr<detail::Backend> backend_;
};

}  // namespace pf::sound
