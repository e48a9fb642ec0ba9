/*
 * Starts, tracks and stops the plays of one owner. A request is refused after destroy, parked as a
 * delayed call, turned into a repeating call or started at once; parked and repeating calls lead
 * to startNow when they fire. A started play sits in the list of its kind until its completion or
 * a stop takes it out, and a change of mute flag rewrites the volume of the listed channels.
 * Entries leave their list before callbacks or stops run, because those may come back into this
 * object.
 */
#include "common/sound/SoundUtil.h"

#include <algorithm>
#include <utility>

#include "common/FrameClockUtil.h"
#include "common/SlotSignals.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"

namespace velloran {

// The listeners capture this, so they must be cut before the object goes; destroy does that.
SoundUtil::SoundUtil() {
    connections_ += SlotSignals::muteSound.add([this] { muteSoundEffects(); });
    connections_ += SlotSignals::unmuteSound.add([this] { unmuteSoundEffects(); });
    connections_ += SlotSignals::muteMusic.add([this] { muteMusic(); });
    connections_ += SlotSignals::unmuteMusic.add([this] { unmuteMusic(); });
    connections_ += SlotSignals::muteAllSounds.add([this] { muteAllSounds(); });
    connections_ += SlotSignals::unmuteAllSounds.add([this] { unmuteAllSounds(); });
}

SoundUtil::~SoundUtil() {
    destroy();
}

void SoundUtil::playSoundEffect(const SoundRef& sound, double volume, Callback callback,
                                std::int32_t numberOfRepeats, double delay, double repeatDelay) {
    // Written as a negation because comparisons with NaN are false: a test for delay < 0 would let
    // NaN through.
    if (!(delay >= 0)) {
        return;  // a negative or NaN delay starts nothing
    }
    if (destroyed_) {
        refuse(callback);
    } else if (delay > 0) {
        // The call comes back through this method with delay 0, so it is not parked again and the
        // repeat is set up only then. With delay 2 and repeatDelay 3, the first play starts after
        // 5 seconds.
        keepPending(delayedSoundEffects_, FrameClockUtil::delayCall(
                                              [this, sound, volume, callback, numberOfRepeats, repeatDelay] {
                                                  playSoundEffect(sound, volume, callback, numberOfRepeats, 0,
                                                                  repeatDelay);
                                              },
                                              delay));
    } else if (repeatDelay > 0) {
        startRepeated(sound, volume, callback, numberOfRepeats, repeatDelay);
    } else {
        startNow(Kind::Effect, sound, volume, callback, numberOfRepeats);
    }
}

void SoundUtil::playMusic(const SoundRef& sound, double volume, Callback callback,
                          std::int32_t numberOfRepeats, double delay) {
    if (!(delay >= 0)) {
        return;
    }
    if (destroyed_) {
        refuse(callback);
    } else if (delay > 0) {
        keepPending(delayedMelodies_, FrameClockUtil::delayCall(
                                          [this, sound, volume, callback, numberOfRepeats] {
                                              playMusic(sound, volume, callback, numberOfRepeats, 0);
                                          },
                                          delay));
    } else {
        startNow(Kind::Music, sound, volume, callback, numberOfRepeats);
    }
}

void SoundUtil::refuse(const Callback& callback) {
    if (callback) {
        callback();
    }
}

void SoundUtil::startNow(Kind kind, const SoundRef& sound, double volume, const Callback& callback,
                         std::int32_t numberOfRepeats) {
    // A count of -1 becomes ENDLESS_LOOPS, 3 stays 3, and 0 or -5 falls through to one play.
    std::int32_t loops = 1;
    if (numberOfRepeats == -1) {
        loops = ENDLESS_LOOPS;
    } else if (numberOfRepeats > 0) {
        loops = numberOfRepeats;
    }
    // The flags are read now: a delayed or repeated start takes them as they are when it fires.
    std::shared_ptr<pf::sound::SoundChannel> channel =
        sound ? sound->play(0, loops, startVolume(kind, volume)) : nullptr;
    // A null sound and a play without a channel both end here, before anything is listed, so the
    // callback finds the lists unchanged.
    if (!channel) {
        refuse(callback);
        return;
    }
    // Taken before the move leaves channel null. The listener captures this plain pointer, since a
    // shared one held by the channel's own signal would keep the channel alive.
    pf::sound::SoundChannel* raw = channel.get();
    SoundChannelContainer container;
    container.soundChannel = std::move(channel);
    container.callback = callback;
    container.volume = volume;
    container.completion = raw->onSoundComplete.add([this, kind, raw] { completed(kind, raw); });
    playing(kind).push_back(std::move(container));
}

void SoundUtil::startRepeated(const SoundRef& sound, double volume, const Callback& callback,
                              std::int32_t numberOfRepeats, double repeatDelay) {
    // Here numberOfRepeats counts timer calls, and each call starts a single play with its own use
    // of callback. With repeatDelay 2 and numberOfRepeats 3, plays start at 2, 4 and 6 seconds,
    // overlapping if the sound is longer than 2.
    keepPending(repeatCalls_,
                FrameClockUtil::repeatCall(
                    [this, sound, volume, callback] { startNow(Kind::Effect, sound, volume, callback, 0); },
                    repeatDelay, numberOfRepeats));
}

// The channel pointer serves only as an identity to search for; a play no longer listed is
// ignored.
void SoundUtil::completed(Kind kind, const pf::sound::SoundChannel* channel) {
    std::vector<SoundChannelContainer>& plays = playing(kind);
    const auto found = std::find_if(
        plays.begin(), plays.end(),
        [channel](const SoundChannelContainer& entry) { return entry.soundChannel.get() == channel; });
    if (found == plays.end()) {
        return;
    }
    // The play leaves the list before its callback runs, so the callback may start or stop sounds
    // of this player, or destroy it.
    Callback callback = std::move(found->callback);
    // This invalidates found and cuts the completion listener from within its own call, so only
    // the local callback is used from here on.
    plays.erase(found);
    if (callback) {
        callback();
    }
}

void SoundUtil::muteSoundEffects() {
    soundEffectsMuted_ = true;
    revolume(Kind::Effect);
}

void SoundUtil::unmuteSoundEffects() {
    soundEffectsMuted_ = false;
    revolume(Kind::Effect);
}

void SoundUtil::muteMusic() {
    musicMuted_ = true;
    revolume(Kind::Music);
}

void SoundUtil::unmuteMusic() {
    musicMuted_ = false;
    revolume(Kind::Music);
}

// Sets a third flag and leaves the two kind flags alone, so after unmuteAllSounds music stays
// silent if muteMusic was in force before.
void SoundUtil::muteAllSounds() {
    allSoundsMuted_ = true;
    revolume(Kind::Effect);
    revolume(Kind::Music);
}

void SoundUtil::unmuteAllSounds() {
    allSoundsMuted_ = false;
    revolume(Kind::Effect);
    revolume(Kind::Music);
}

// Works from the volume asked for, not the channel's present one: a play requested at 0.6 goes to
// 0 on mute and back to 0.6 on unmute.
void SoundUtil::revolume(Kind kind) {
    for (SoundChannelContainer& entry : playing(kind)) {
        entry.soundChannel->setVolume(startVolume(kind, entry.volume));
    }
}

// Repeating calls exist only for effects, which is why stopMusic has one list fewer to cancel.
void SoundUtil::stopSoundEffects() {
    cancelAll(repeatCalls_);
    stopAll(soundEffects_);
    cancelAll(delayedSoundEffects_);
}

void SoundUtil::stopMusic() {
    stopAll(melodies_);
    cancelAll(delayedMelodies_);
}

void SoundUtil::destroy() {
    // Set before anything is stopped, so a request arriving meanwhile is refused and cannot refill
    // the lists.
    destroyed_ = true;
    connections_.disconnectAll();
    stopSoundEffects();
    stopMusic();
}

// Handles that have fired may stay listed until the next keepPending, so the list sizes alone
// would count too many. A repeating call counts as one, however many plays it has left.
std::size_t SoundUtil::pendingStarts() const {
    std::size_t pending = 0;
    for (const auto* calls : {&delayedSoundEffects_, &delayedMelodies_, &repeatCalls_}) {
        pending += static_cast<std::size_t>(std::count_if(
            calls->begin(), calls->end(), [](const pf::anim::DelayedCall& call) { return call.pending(); }));
    }
    return pending;
}

double SoundUtil::startVolume(Kind kind, double volume) const {
    return kindMuted(kind) ? 0.0 : volume;
}

bool SoundUtil::kindMuted(Kind kind) const {
    return allSoundsMuted_ || (kind == Kind::Effect ? soundEffectsMuted_ : musicMuted_);
}

std::vector<SoundChannelContainer>& SoundUtil::playing(Kind kind) {
    return kind == Kind::Effect ? soundEffects_ : melodies_;
}

void SoundUtil::stopAll(std::vector<SoundChannelContainer>& plays) {
    // Taken out first: nothing a stop does may reach a list that is being walked.
    std::vector<SoundChannelContainer> stopping = std::move(plays);
    plays.clear();
    for (SoundChannelContainer& entry : stopping) {
        // Cut before the stop, so a completion signalled during it could not reach completed and
        // run the callback.
        entry.completion.disconnect();
        entry.soundChannel->stop();
    }
}

void SoundUtil::cancelAll(std::vector<pf::anim::DelayedCall>& calls) {
    // Taken over before cancelling for the same reason as in stopAll: the member list is already
    // empty if a cancel leads back here.
    std::vector<pf::anim::DelayedCall> cancelling = std::move(calls);
    calls.clear();
    for (pf::anim::DelayedCall& call : cancelling) {
        call.cancel();
    }
}

void SoundUtil::keepPending(std::vector<pf::anim::DelayedCall>& calls, pf::anim::DelayedCall call) {
    // Calls that have run are dropped here, so a long-lived player's lists stay short.
    std::erase_if(calls, [](const pf::anim::DelayedCall& entry) { return !entry.pending(); });
    calls.push_back(std::move(call));
}

}  // namespace velloran
