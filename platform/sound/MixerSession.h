#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/sound/Pcm.h"

namespace pf::sound::detail {

// The process's open SDL audio subsystem and SDL_mixer device. SDL_mixer has one device per
// process, so every backend shares one session: the first acquire() opens it and the last owner's
// release closes it. Sounds are decoded through it into the device's format (interleaved signed
// 16-bit stereo at the session's frequency), a mono source into one channel. Used on the loop
// thread only.
class MixerSession {
public:
    enum class Output {
        DecodeOnly,  // open SDL's "dummy" driver: decode, never heard
        Device,      // open the default output SDL picks (which may be the dummy driver)
        Automatic,   // as Device, but when nobody hears that output it serves for decoding only
    };

    // Shares the open session when there is one (whatever output it was opened with).
    static pf::core::Result<std::shared_ptr<MixerSession>> acquire(Output output, int frequency);

    ~MixerSession();
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

    // SDL's audio driver name ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }
    // False for drivers nobody hears (dummy, disk).
    bool hasRealOutput() const;
    int frequency() const { return frequency_; }
    int channelCount() const { return channelCount_; }

    // WAV, OGG or MP3 (anything SDL_mixer decodes) fully decoded into the device's format; when
    // both channels come out the same (a mono source), into one channel only.
    pf::core::Result<std::shared_ptr<Pcm>> decode(const std::uint8_t* data, std::size_t size) const;

private:
    MixerSession(std::string driver, int frequency, int channelCount);

    std::string driver_;
    int frequency_;
    int channelCount_;
};

}  // namespace pf::sound::detail
