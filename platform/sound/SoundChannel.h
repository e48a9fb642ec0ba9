#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Signal.h"

namespace pf::core {
class Clock;
}

namespace pf::sound {

namespace detail {
class Backend;
}

// One play of a Sound, handed out by Sound::play. While it plays, its volume can change and it
// can be stopped; it dispatches onSoundComplete once, after its last loop. A stopped channel never
// completes. Once it has stopped or completed it is inert: further calls change nothing and it
// stays at the position it reached.
//
// The sound system keeps a playing channel alive, so a play runs to its end even when the caller
// drops its pointer; the channel reaches its backend only through a weak link, so it is safe to
// keep after the sound system is gone (that stops it, without completion).
class SoundChannel {
public:
    // Made by the backends only (Sound::play).
    SoundChannel(std::weak_ptr<detail::Backend> backend, int slot, const pf::core::Clock& clock,
                 double lengthMs, double startMs, std::int32_t plays, double volume);
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // The gain: 0 silent, 1 the sound's own level, above 1 louder (samples saturate at full
    // scale). NaN and negative values count as 0, values above maxVolume as maxVolume.
    double volume() const { return volume_; }
    void setVolume(double volume);
    static constexpr double maxVolume = 4.0;

    // Milliseconds into the sound (within the current loop); frozen once the channel is done.
    double position() const;
    // Plays asked for (at least 1).
    std::int32_t plays() const { return plays_; }
    bool isPlaying() const { return playing_; }

    // Ends the play now, without completion; nothing when it is done already.
    void stop();

    // Dispatched once, on the loop thread, after the last loop has played.
    pf::core::Signal<> onSoundComplete;

    // Backend side: the channel has played to the end (dispatches onSoundComplete) or was cut.
    void finishFromBackend();
    void cutFromBackend();
    int slot() const { return slot_; }

    static double sanitizeVolume(double volume);

private:
    void freezePosition();

    std::weak_ptr<detail::Backend> backend_;
    int slot_;
    const pf::core::Clock* clock_;
    double lengthMs_;
    double startMs_;
    std::int32_t plays_;
    double volume_;
    std::int64_t startedAtMs_;
    bool playing_ = true;
    double frozenPositionMs_ = 0.0;
};

}  // namespace pf::sound
