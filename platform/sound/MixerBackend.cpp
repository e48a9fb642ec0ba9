#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/CallbackGuard.h"
#include "platform/core/Clock.h"
#include "platform/sound/Backend.h"
#include "platform/sound/MixerSession.h"
#include "platform/sound/SoundChannel.h"

namespace pf::sound::detail {

namespace {

// Playback on SDL_mixer, one mixer channel per slot.
//
// The mixer reports a channel's end on the audio thread (or, for a halt, inside Mix_HaltChannel);
// the report only queues the slot number, and update() delivers it on the loop thread. A slot is
// not reused before its report has been taken, so every report belongs to the play it names.
// Loops run inside the mixer channel over one decoded buffer, so they join without a gap.
class MixerBackend final : public Backend {
public:
    MixerBackend(std::shared_ptr<MixerSession> session, pf::core::Clock& clock, int maxChannels)
        : session_(std::move(session)),
          clock_(clock),
          slots_(static_cast<std::size_t>(maxChannels)),
          gains_(std::make_unique<std::atomic<float>[]>(static_cast<std::size_t>(maxChannels))) {
        for (int i = 0; i < maxChannels; ++i) {
            gains_[static_cast<std::size_t>(i)].store(1.0f);
        }
        Mix_AllocateChannels(maxChannels);
        Mix_ChannelFinished(&MixerBackend::channelFinished);
    }

    ~MixerBackend() override {
        Mix_ChannelFinished(nullptr);
        active().store(nullptr);
        Mix_HaltChannel(-1);
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            Mix_UnregisterAllEffects(static_cast<int>(i));
            if (auto channel = std::move(slots_[i].channel)) {
                channel->cutFromBackend();
            }
        }
    }

    static std::atomic<MixerBackend*>& active() {
        static std::atomic<MixerBackend*> backend{nullptr};
        return backend;
    }

    bool isSilent() const override { return false; }

    std::shared_ptr<SoundChannel> start(std::shared_ptr<const Pcm> pcm, double startMs, std::int32_t plays,
                                        double volume) override {
        const int slot = firstFreeSlot(slots_);
        if (slot < 0) {
            return nullptr;
        }
        auto channel = std::make_shared<SoundChannel>(weak_from_this(), slot, clock_, pcm->lengthMs(),
                                                      startMs, plays, volume);
        Slot& entry = slots_[static_cast<std::size_t>(slot)];
        entry.pcm = std::move(pcm);
        const Pcm& samples = *entry.pcm;
        // A sound kept in one channel is spread over the device's for as long as it plays.
        const int spreadBy = samples.channelCount == 1 ? session_->channelCount() : 1;
        Uint8* whole = const_cast<Uint8*>(samples.bytes.data());
        std::size_t bytes = samples.bytes.size();
        if (spreadBy > 1) {
            entry.spread = spread(samples.bytes, spreadBy);
            whole = entry.spread.data();
            bytes = entry.spread.size();
        }
        const auto size = static_cast<Uint32>(bytes);
        entry.whole = Mix_Chunk{0, whole, size, MIX_MAX_VOLUME};

        const std::size_t offset = samples.byteOffsetAt(startMs) * static_cast<std::size_t>(spreadBy);
        const std::int32_t total = channel->plays();
        Mix_Chunk* first = &entry.whole;
        int loops = total - 1;
        entry.remainingPlays = 0;
        if (offset > 0) {
            // The first play starts inside the buffer; the rest loop over all of it, started when
            // the first ends (on the next update).
            entry.head = Mix_Chunk{0, whole + offset, size - static_cast<Uint32>(offset), MIX_MAX_VOLUME};
            first = &entry.head;
            loops = 0;
            entry.remainingPlays = total - 1;
        }
        entry.channel = channel;
        applyVolume(slot, channel->volume());
        if (first->alen == 0) {
            // Nothing to play in this run (an empty sound, or a start at its end): report its end
            // as the mixer would, on the next update.
            std::lock_guard<std::mutex> lock(finishedMutex_);
            finished_.push_back(slot);
            return channel;
        }
        if (!playOn(slot, first, loops)) {
            entry = Slot{};
            channel->cutFromBackend();
            return nullptr;
        }
        return channel;
    }

    void setVolume(SoundChannel& channel, double volume) override {
        if (owns(channel)) {
            applyVolume(channel.slot(), volume);
        }
    }

    void stop(SoundChannel& channel) override {
        if (!owns(channel)) {
            return;
        }
        const int slot = channel.slot();
        // Whether the play ends now or ended already, exactly one report for it is queued after
        // the halt; take it so that the slot is free at once.
        Mix_HaltChannel(slot);
        {
            std::lock_guard<std::mutex> lock(finishedMutex_);
            auto it = std::find(finished_.begin(), finished_.end(), slot);
            if (it != finished_.end()) {
                finished_.erase(it);
            }
        }
        std::shared_ptr<SoundChannel> held = std::move(slots_[static_cast<std::size_t>(slot)].channel);
        slots_[static_cast<std::size_t>(slot)] = Slot{};
        held->cutFromBackend();
    }

    void update() override {
        // Reports are taken one at a time so that a completion listener stopping another channel
        // still removes that channel's pending report; those queued meanwhile wait for the next
        // update.
        std::size_t count = 0;
        {
            std::lock_guard<std::mutex> lock(finishedMutex_);
            count = finished_.size();
        }
        for (std::size_t taken = 0; taken < count; ++taken) {
            int slot = -1;
            {
                std::lock_guard<std::mutex> lock(finishedMutex_);
                if (finished_.empty()) {
                    break;
                }
                slot = finished_.front();
                finished_.erase(finished_.begin());
            }
            Slot& entry = slots_[static_cast<std::size_t>(slot)];
            if (!entry.channel) {
                continue;
            }
            if (entry.remainingPlays > 0) {
                const int loops = entry.remainingPlays - 1;
                entry.remainingPlays = 0;
                applyVolume(slot, entry.channel->volume());
                if (playOn(slot, &entry.whole, loops)) {
                    continue;
                }
            }
            std::shared_ptr<SoundChannel> channel = std::move(entry.channel);
            entry = Slot{};
            pf::core::guardedCall([&channel] { channel->finishFromBackend(); });
        }
    }

    int maxChannels() const override { return static_cast<int>(slots_.size()); }

    int playingChannels() const override { return countPlaying(slots_); }

    MixerSession* session() const override { return session_.get(); }

private:
    struct Slot {
        std::shared_ptr<SoundChannel> channel;
        std::shared_ptr<const Pcm> pcm;  // keeps the samples alive while the mixer reads them
        std::vector<Uint8> spread;       // a one-channel sound's samples in every device channel
        Mix_Chunk whole{};
        Mix_Chunk head{};
        std::int32_t remainingPlays = 0;
    };

    // Each 16-bit sample of one channel copied into channels interleaved ones.
    static std::vector<Uint8> spread(const std::vector<std::uint8_t>& mono, int channels) {
        std::vector<Uint8> out(mono.size() * static_cast<std::size_t>(channels));
        Uint8* to = out.data();
        for (std::size_t i = 0; i + 2 <= mono.size(); i += 2) {
            for (int c = 0; c < channels; ++c, to += 2) {
                to[0] = mono[i];
                to[1] = mono[i + 1];
            }
        }
        return out;
    }

    static void channelFinished(int slot) {
        MixerBackend* backend = active().load();
        if (backend != nullptr) {
            std::lock_guard<std::mutex> lock(backend->finishedMutex_);
            backend->finished_.push_back(slot);
        }
    }

    // Runs on the audio thread over the channel's samples before the mixer applies the channel
    // volume: amplifies when the gain is above 1 (the channel volume is then at its maximum).
    static void gainEffect(int, void* stream, int length, void* gain) {
        const float value = static_cast<std::atomic<float>*>(gain)->load(std::memory_order_relaxed);
        if (value > 1.0f) {
            applyGain(static_cast<std::int16_t*>(stream),
                      static_cast<std::size_t>(length) / sizeof(std::int16_t), value);
        }
    }

    bool owns(const SoundChannel& channel) const {
        const auto slot = static_cast<std::size_t>(channel.slot());
        return slot < slots_.size() && slots_[slot].channel.get() == &channel;
    }

    void applyVolume(int slot, double volume) {
        gains_[static_cast<std::size_t>(slot)].store(static_cast<float>(volume), std::memory_order_relaxed);
        Mix_Volume(slot, static_cast<int>(std::lround(std::min(volume, 1.0) * MIX_MAX_VOLUME)));
    }

    // The mixer drops a channel's effects when its play ends, so each run registers the gain again
    // (after clearing, so that it is never applied twice).
    bool playOn(int slot, Mix_Chunk* chunk, int loops) {
        Mix_UnregisterAllEffects(slot);
        Mix_RegisterEffect(slot, &MixerBackend::gainEffect, nullptr, &gains_[static_cast<std::size_t>(slot)]);
        if (Mix_PlayChannel(slot, chunk, loops) < 0) {
            Mix_UnregisterAllEffects(slot);
            return false;
        }
        return true;
    }

    std::shared_ptr<MixerSession> session_;
    pf::core::Clock& clock_;
    std::vector<Slot> slots_;
    std::unique_ptr<std::atomic<float>[]> gains_;
    std::mutex finishedMutex_;
    std::vector<int> finished_;  // slots whose play ended, in report order
};

}  // namespace

pf::core::Result<std::shared_ptr<Backend>> makeMixerBackend(std::shared_ptr<MixerSession> session,
                                                            pf::core::Clock& clock, int maxChannels) {
    using R = pf::core::Result<std::shared_ptr<Backend>>;
    if (!session) {
        return R::failure("no audio device");
    }
    if (MixerBackend::active().load() != nullptr) {
        return R::failure("the audio device is in use by another sound system");
    }
    auto backend = std::make_shared<MixerBackend>(std::move(session), clock, std::max(maxChannels, 1));
    MixerBackend::active().store(backend.get());
    return std::shared_ptr<Backend>(std::move(backend));
}

}  // namespace pf::sound::detail
