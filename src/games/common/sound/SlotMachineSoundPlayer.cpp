/*
 * Turns sound names into plays on one SoundUtil and keeps track of who waits for their end.
 * Construction makes the sounds; playSound and playMusic then share play, which looks up the name
 * and starts its entries, while spin sounds go through a helper given the same SoundUtil. Effect
 * callbacks are recorded in waits_, so that stopCurrentSounds can report those still open. A
 * callback may destroy the player, so destroyed_ is checked again between entries.
 */
#include "games/common/sound/SlotMachineSoundPlayer.h"

#include <utility>

#include "common/DebugConsole.h"
#include "games/common/sound/SoundData.h"
#include "games/common/sound/SoundMap.h"

namespace velloran {

SlotMachineSoundPlayer::SlotMachineSoundPlayer(std::shared_ptr<const SoundDatas> spinSounds,
                                               std::shared_ptr<SoundMap> sounds, bool randomSpinSound)
    : spinSoundUtil_(soundUtil_),
      randomSpinSound_(randomSpinSound),
      sounds_(std::move(sounds)),
      spinSounds_(std::move(spinSounds)) {
    // The map goes first, so that the loop below finds a SoundData shared with a list already
    // holding its sound.
    if (sounds_) {
        sounds_->initSounds();
    }
    if (spinSounds_) {
        for (const std::shared_ptr<SoundData>& data : *spinSounds_) {
            if (!data) {
                continue;
            }
            // A spin sound that is also in a list is playable already; making it again would
            // close the sound the list plays.
            if (!data->sound()) {
                data->initSound();
            }
            spinSoundUtil_.addSpinSound(data->sound(), data->volume());
        }
    }
}

SlotMachineSoundPlayer::~SlotMachineSoundPlayer() {
    destroy();
}

void SlotMachineSoundPlayer::playSound(const std::string& name, Callback callback) {
    play(Kind::Effect, name, callback);
}

void SlotMachineSoundPlayer::playMusic(const std::string& name, Callback callback) {
    play(Kind::Music, name, callback);
}

void SlotMachineSoundPlayer::play(Kind kind, const std::string& name, const Callback& callback) {
    // An unknown name returns without running the callback, as does a destroyed player; a caller
    // that must not wait in vain can ask hasSound first.
    const SoundMap::Sounds* found = destroyed_ || !sounds_ ? nullptr : sounds_->get(name);
    if (!found) {
        return;
    }
    // A copy: a callback that runs at once may play, stop or destroy, and so change the map.
    const SoundMap::Sounds list = *found;
    bool flagged = false;
    for (const std::shared_ptr<SoundData>& entry : list) {
        if (destroyed_) {
            return;
        }
        if (!entry) {
            continue;
        }
        Callback report;
        if (callback && entry->callback()) {
            flagged = true;
            // Written as a negation so that a NaN delay also lands here.
            if (!(entry->delay() >= 0)) {
                callback();  // a negative delay starts nothing, so nothing would ever report
                continue;
            }
            // Only effects are recorded, because stopCurrentSounds stops effects and leaves music
            // alone. Two flagged entries report separately, so the callback runs once for each.
            report = kind == Kind::Effect ? waitFor(callback) : callback;
        }
        if (kind == Kind::Effect) {
            double repeatDelay = entry->repeatDelay();
            // An interval of 0.02 becomes 0.05, while 0 or less is passed on unchanged.
            if (repeatDelay > 0 && repeatDelay < MIN_REPEAT_DELAY) {
                DebugConsole::getInstance().warn("SlotMachineSoundPlayer: \"" + name + "\" replays every " +
                                                 std::to_string(repeatDelay) + " s; played every " +
                                                 std::to_string(MIN_REPEAT_DELAY) + " s");
                repeatDelay = MIN_REPEAT_DELAY;
            }
            soundUtil_.playSoundEffect(entry->sound(), entry->volume(), report, entry->repeatCount(),
                                       entry->delay(), repeatDelay);
        } else {
            soundUtil_.playMusic(entry->sound(), entry->volume(), report, entry->repeatCount(),
                                 entry->delay());
        }
    }
    if (callback && !flagged && !list.empty() && !destroyed_) {
        DebugConsole::getInstance().warn("SlotMachineSoundPlayer: no sound of \"" + name +
                                         "\" reports its end; going on at once");
        callback();
    }
}

ISlotMachineSoundPlayer::Callback SlotMachineSoundPlayer::waitFor(const Callback& callback) {
    // Waits that have reported are dropped here, so the list does not grow with every play.
    std::erase_if(waits_, [](const std::shared_ptr<Wait>& wait) { return wait->reported; });
    auto wait = std::make_shared<Wait>(Wait{.callback = callback, .reported = false});
    waits_.push_back(wait);
    return [wait] {
        // Marked before the callback runs, so a stopCurrentSounds made from inside it does not
        // report a second time. The local copy keeps the callback alive even if that call releases
        // this lambda and its wait.
        wait->reported = true;
        const Callback report = wait->callback;
        report();
    };
}

void SlotMachineSoundPlayer::playSpinSound() {
    if (destroyed_) {
        return;
    }
    if (randomSpinSound_) {
        spinSoundUtil_.playRandomSpinSound();
    } else {
        spinSoundUtil_.playSpinSound();
    }
}

void SlotMachineSoundPlayer::stopCurrentSounds() {
    // Taken out of the member first, so a report that plays new sounds adds its waits to a fresh
    // list and not to the one being walked.
    std::vector<std::shared_ptr<Wait>> stopped = std::move(waits_);
    waits_.clear();
    soundUtil_.stopSoundEffects();
    // The effects are down before anyone hears of it, so a report may start sounds afresh.
    for (const std::shared_ptr<Wait>& wait : stopped) {
        if (destroyed_) {
            return;
        }
        if (!wait->reported) {
            wait->reported = true;
            wait->callback();
        }
    }
}

bool SlotMachineSoundPlayer::hasSound(const std::string& name) const {
    const SoundMap::Sounds* list = sounds_ ? sounds_->get(name) : nullptr;
    return list && !list->empty();
}

void SlotMachineSoundPlayer::destroy() {
    if (destroyed_) {
        return;
    }
    // Set before anything is torn down, so a second call, such as the destructor's, returns at
    // once. Both players stop before the sounds they play are released.
    destroyed_ = true;
    waits_.clear();
    soundUtil_.destroy();
    spinSoundUtil_.destroy();
    if (sounds_) {
        sounds_->destroySounds();
    }
    if (spinSounds_) {
        for (const std::shared_ptr<SoundData>& data : *spinSounds_) {
            if (data) {
                data->destroySound();
            }
        }
    }
    sounds_.reset();
    spinSounds_.reset();
}

}  // namespace velloran
