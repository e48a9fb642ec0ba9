#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Result.h"
#include "platform/sound/Pcm.h"

namespace pf::core {
class Clock;
}

namespace pf::sound {
class SoundChannel;
}

namespace pf::sound::detail {

class MixerSession;

// Where channels play: the SDL_mixer device or the silent stand-in. Owned by its SoundSystem;
// sounds and channels reach it through weak pointers. Loop thread only.
class Backend : public std::enable_shared_from_this<Backend> {
public:
    virtual ~Backend() = default;

    virtual bool isSilent() const = 0;
    // Starts pcm at startMs (first play only) for plays plays at the sanitized volume; null when
    // every channel is busy.
    virtual std::shared_ptr<SoundChannel> start(std::shared_ptr<const Pcm> pcm, double startMs,
                                                std::int32_t plays, double volume) = 0;
    virtual void setVolume(SoundChannel& channel, double volume) = 0;
    // Ends the channel's play without completion.
    virtual void stop(SoundChannel& channel) = 0;
    // Delivers what the device reported since the last call.
    virtual void update() = 0;
    virtual int maxChannels() const = 0;
    virtual int playingChannels() const = 0;

    // Decodes sounds into the format this backend plays; null when no decoder could be opened.
    virtual MixerSession* session() const = 0;
};

// Both backends keep one slot per channel that can play at once; a slot's `channel` is the channel
// playing on it, null while the slot is free.

// The first free slot, or -1 when every slot is busy.
template <class Slot>
int firstFreeSlot(const std::vector<Slot>& slots) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].channel) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <class Slot>
int countPlaying(const std::vector<Slot>& slots) {
    int playing = 0;
    for (const Slot& slot : slots) {
        playing += slot.channel ? 1 : 0;
    }
    return playing;
}

// The silent stand-in: no output; each channel completes when clock reaches start + plays * length
// - start offset, through a call scheduled on clock. session may be null (then nothing decodes).
std::shared_ptr<Backend> makeSilentBackend(std::shared_ptr<MixerSession> session, pf::core::Clock& clock,
                                           int maxChannels);

// Playback on the SDL_mixer device of session; fails while another device backend exists (the
// mixer's channel callback is process-wide).
pf::core::Result<std::shared_ptr<Backend>> makeMixerBackend(std::shared_ptr<MixerSession> session,
                                                            pf::core::Clock& clock, int maxChannels);

}  // namespace pf::sound::detail
