#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/core/Result.h"

namespace pf::sound {

class SoundChannel;
class SoundSystem;

namespace detail {
class Backend;
struct Pcm;
}  // namespace detail

// A decoded sound (WAV, OGG or MP3), ready to play any number of times at once. Shared by its
// owners; the samples live as long as the Sound or any channel still playing them.
//
// A sound prepared for gapless looping (gaplessLoopFromBytes) loops without a gap: loops run
// inside one mixer channel over one decoded buffer, and for MP3 the silence the encoder and
// decoder add at the edges is cut: the decoder drops it itself when the file has the encoder's
// delay tag; otherwise at most 60 ms at the start and 40 ms at the end are trimmed, of frames
// quieter than 1/256 of the sound's peak. Other formats are kept whole.
class Sound {
public:
    static pf::core::Result<std::shared_ptr<Sound>> fromBytes(std::span<const std::uint8_t> bytes,
                                                              SoundSystem& system);
    static pf::core::Result<std::shared_ptr<Sound>> fromBytes(std::span<const std::uint8_t> bytes);
    static pf::core::Result<std::shared_ptr<Sound>> fromBytes(std::string_view bytes);
    static pf::core::Result<std::shared_ptr<Sound>> gaplessLoopFromBytes(std::span<const std::uint8_t> bytes,
                                                                         SoundSystem& system);
    static pf::core::Result<std::shared_ptr<Sound>> gaplessLoopFromBytes(std::span<const std::uint8_t> bytes);
    // An embedded sound: name is a relative path below SoundSystem::resourceRoot().
    static pf::core::Result<std::shared_ptr<Sound>> fromResource(std::string_view name, SoundSystem& system);
    static pf::core::Result<std::shared_ptr<Sound>> fromResource(std::string_view name);

    Sound(std::weak_ptr<detail::Backend> backend, std::shared_ptr<const detail::Pcm> pcm, bool gaplessLoop);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Milliseconds of audio (fractional).
    double length() const { return lengthMs_; }
    bool isGaplessLoop() const { return gaplessLoop_; }

    // Starts a play startTime ms into the sound (its later loops start at 0). loops is the number
    // of plays, below 1 counting as 1 (2147483647 is endless in practice); volume as in
    // SoundChannel::setVolume. Null when no channel can be had: every channel is busy, the sound
    // is closed or its sound system is gone.
    std::shared_ptr<SoundChannel> play(double startTime = 0, std::int32_t loops = 0, double volume = 1);

    // Releases the samples; channels already playing finish normally, later plays give null.
    void close();
    bool isClosed() const { return !pcm_; }

private:
    static pf::core::Result<std::shared_ptr<Sound>> decode(std::span<const std::uint8_t> bytes,
                                                           SoundSystem& system, bool gaplessLoop);

    std::weak_ptr<detail::Backend> backend_;
    std::shared_ptr<const detail::Pcm> pcm_;
    double lengthMs_;
    bool gaplessLoop_;
};

}  // namespace pf::sound
