#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/sound/SoundChannelContainer.h"
#include "platform/anim/DelayedCall.h"
#include "platform/core/Connection.h"

namespace pf::sound {
class Sound;
}

namespace velloran {

// The sound player of one owner (a game, the big-win show, the common UI sounds). Every effect
// and every music of the app starts through the player of its owner, so that an owner stops its
// own sounds and nobody else's; all players obey the same three mute flags, which they hear as
// the mute signals of SlotSignals. A new player starts unmuted whatever the stored preferences
// say, and takes them up at the next dispatch of the mute signals.
//
// A muted sound still plays, at volume 0, and is heard at its nominal volume from where it has
// got to once the flags allow; it completes as it would unmuted. A sound that gets no channel
// (none free, or no sound at all) calls its callback at once, before the request returns, so that
// a caller waiting for the end goes on. A stopped sound never calls back.
//
// Delayed and repeated starts ride the main frame clock (delays in seconds); their handles, the
// completion listeners and the signal subscriptions are all cut by stop/destroy, so nothing of a
// destroyed player runs afterwards. The owner holds the player alone (one thread, no locking).
class SoundUtil {
public:
    using SoundRef = std::shared_ptr<pf::sound::Sound>;
    using Callback = std::function<void()>;

    // The loop count handed to the sound facility for an endless play (numberOfRepeats -1).
    static constexpr std::int32_t ENDLESS_LOOPS = 2147483647;

    SoundUtil();
    ~SoundUtil();
    SoundUtil(const SoundUtil&) = delete;
    SoundUtil& operator=(const SoundUtil&) = delete;

    // numberOfRepeats: -1 endless, n > 0 that many plays, anything else one play. delay > 0 makes
    // the same request after delay seconds (flags read then); a negative or NaN delay starts
    // nothing and never calls back. repeatDelay > 0 plays once every repeatDelay seconds,
    // numberOfRepeats times (0: until stopped), the first one interval after the request.
    void playSoundEffect(const SoundRef& sound, double volume = 1, Callback callback = nullptr,
                         std::int32_t numberOfRepeats = 0, double delay = 0, double repeatDelay = 0);
    // As an effect without repeat delay, under the music flag.
    void playMusic(const SoundRef& sound, double volume = 1, Callback callback = nullptr,
                   std::int32_t numberOfRepeats = 0, double delay = 0);

    void muteSoundEffects();
    void unmuteSoundEffects();
    void muteMusic();
    void unmuteMusic();
    void muteAllSounds();
    void unmuteAllSounds();

    // Stops this player's effects (no callbacks) and cancels its pending repeated and delayed
    // effect starts; music plays on.
    void stopSoundEffects();
    // Stops this player's music (no callbacks) and cancels its pending music starts.
    void stopMusic();
    // Stops hearing the mute signals and stops everything. Requests made afterwards start nothing
    // and call back at once, as without a channel. The destructor does the same.
    void destroy();

    bool soundEffectsMuted() const { return soundEffectsMuted_; }
    bool musicMuted() const { return musicMuted_; }
    bool allSoundsMuted() const { return allSoundsMuted_; }
    // Plays now running, in start order.
    const std::vector<SoundChannelContainer>& soundEffects() const { return soundEffects_; }
    const std::vector<SoundChannelContainer>& melodies() const { return melodies_; }
    // Delayed and repeated starts still to come.
    std::size_t pendingStarts() const;

private:
    enum class Kind { Effect, Music };

    // One play at once at volume (0 while its kind is muted); no channel calls back at once.
    void startNow(Kind kind, const SoundRef& sound, double volume, const Callback& callback,
                  std::int32_t numberOfRepeats);
    static void refuse(const Callback& callback);
    void startRepeated(const SoundRef& sound, double volume, const Callback& callback,
                       std::int32_t numberOfRepeats, double repeatDelay);
    void completed(Kind kind, const pf::sound::SoundChannel* channel);
    void revolume(Kind kind);
    double startVolume(Kind kind, double volume) const;
    bool kindMuted(Kind kind) const;
    std::vector<SoundChannelContainer>& playing(Kind kind);
    static void stopAll(std::vector<SoundChannelContainer>& plays);
    static void cancelAll(std::vector<pf::anim::DelayedCall>& calls);
    static void keepPending(std::vector<pf::anim::DelayedCall>& calls, pf::anim::DelayedCall call);

    bool soundEffectsMuted_ = false;
    bool musicMuted_ = false;
    bool allSoundsMuted_ = false;
    bool destroyed_ = false;
    std::vector<SoundChannelContainer> soundEffects_;
    std::vector<SoundChannelContainer> melodies_;
    std::vector<pf::anim::DelayedCall> delayedSoundEffects_;
    std::vector<pf::anim::DelayedCall> delayedMelodies_;
    std::vector<pf::anim::DelayedCall> repeatCalls_;
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
