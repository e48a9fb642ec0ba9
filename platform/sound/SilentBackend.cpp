/*
 * Imitates a playback device with timers. Each started play takes a free slot holding its channel
 * and a timer set for the moment the audio would have run out. When the timer fires, the slot is
 * emptied and the channel told it finished; a stop or the backend's destruction cancels the timer
 * and cuts the channel instead. The session is held so that sounds can still be decoded through
 * it.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/sound/Backend.h"
#include "platform/sound/MixerSession.h"
#include "platform/sound/SoundChannel.h"

namespace pf::sound::detail {

namespace {

// Channels that play nothing and end on the clock, so that headless runs and tests see the same
// plays, busy channels and completions as the device would give.
class SilentBackend final : public Backend {
public:
    SilentBackend(std::shared_ptr<MixerSession> session, pf::core::Clock& clock, int maxChannels)
        : session_(std::move(session)),
          clock_(clock),
          slots_(static_cast<std::size_t>(std::max(maxChannels, 0))) {}

    // Timers are cancelled before their channels are cut, so no completion follows. By now weak
    // links to this backend have expired, so the channels must be told directly. Cutting one reads
    // the clock to freeze its position, so the clock has to outlive the backend.
    ~SilentBackend() override {
        for (Slot& slot : slots_) {
            slot.completion.cancel();
            if (auto channel = std::move(slot.channel)) {
                channel->cutFromBackend();
            }
        }
    }

    bool isSilent() const override { return true; }

    std::shared_ptr<SoundChannel> start(std::shared_ptr<const Pcm> pcm, double startMs, std::int32_t plays,
                                        double volume) override {
        const int slot = firstFreeSlot(slots_);
        if (slot < 0) {
            return nullptr;
        }
        const double lengthMs = pcm->lengthMs();
        auto channel =
            std::make_shared<SoundChannel>(weak_from_this(), slot, clock_, lengthMs, startMs, plays, volume);
        const double offset = std::clamp(startMs, 0.0, lengthMs);
        // The start offset shortens only the first loop: 3 plays of 1500 ms from 400 ms take 4500
        // - 400 = 4100 ms. channel->plays() is used because the channel has already raised counts
        // below 1 to 1. Rounding up keeps completion from coming before the audio's end.
        const double totalMs = std::ceil(static_cast<double>(channel->plays()) * lengthMs - offset);
        constexpr double kFarFuture = static_cast<double>(std::numeric_limits<std::int64_t>::max()) / 4.0;
        const auto delayMs = static_cast<std::int64_t>(std::min(std::max(totalMs, 0.0), kFarFuture));

        // The timer holds only a weak link; a strong one would let a pending play keep the backend
        // alive.
        std::weak_ptr<Backend> self = weak_from_this();
        Slot& entry = slots_[static_cast<std::size_t>(slot)];
        entry.channel = channel;
        entry.completion = clock_.schedule(delayMs, [self, slot] {
            if (auto backend = self.lock()) {
                static_cast<SilentBackend&>(*backend).complete(slot);
            }
        });
        return channel;
    }

    void setVolume(SoundChannel&, double) override {}

    void stop(SoundChannel& channel) override {
        Slot& entry = slots_.at(static_cast<std::size_t>(channel.slot()));
        // The slot may already belong to a later play, which must not be cut in this channel's
        // place.
        if (entry.channel.get() != &channel) {
            return;
        }
        // A timer left running would complete whichever play took this slot next.
        entry.completion.cancel();
        // The slot may have held the last owner, so held keeps the channel alive through the cut.
        std::shared_ptr<SoundChannel> held = std::move(entry.channel);
        held->cutFromBackend();
    }

    void update() override {}

    int maxChannels() const override { return static_cast<int>(slots_.size()); }

    int playingChannels() const override { return countPlaying(slots_); }

    MixerSession* session() const override { return session_.get(); }

private:
    struct Slot {
        std::shared_ptr<SoundChannel> channel;
        pf::core::TimerHandle completion;
    };

    void complete(int slot) {
        // The slot is free before listeners run, so a listener can start the next play at once.
        std::shared_ptr<SoundChannel> channel = std::move(slots_[static_cast<std::size_t>(slot)].channel);
        if (channel) {
            channel->finishFromBackend();
        }
    }

    std::shared_ptr<MixerSession> session_;
    pf::core::Clock& clock_;
    std::vector<Slot> slots_;
};

}  // namespace

std::shared_ptr<Backend> makeSilentBackend(std::shared_ptr<MixerSession> session, pf::core::Clock& clock,
                                           int maxChannels) {
    return std::make_shared<SilentBackend>(std::move(session), clock, maxChannels);
}

}  // namespace pf::sound::detail
