/*
 * Subscribes to four mute signals and stores each as a preference, and in the other direction
 * replays stored mutes as signals.
 */
#include "common/sound/SoundManager.h"

#include "common/SlotSignals.h"
#include "preferences/UserPreferences.h"

namespace velloran {

SoundManager::SoundManager() {
    connections_ += SlotSignals::muteSound.add([] { UserPreferences::getInstance().soundEnabled(false); });
    connections_ += SlotSignals::unmuteSound.add([] { UserPreferences::getInstance().soundEnabled(true); });
    connections_ += SlotSignals::muteMusic.add([] { UserPreferences::getInstance().musicEnabled(false); });
    connections_ += SlotSignals::unmuteMusic.add([] { UserPreferences::getInstance().musicEnabled(true); });
}

void SoundManager::dispatchIfMuted() {
    if (!UserPreferences::getInstance().soundEnabled()) {
        // The listener added in the constructor hears this dispatch too and writes false again,
        // which is the value just read.
        SlotSignals::muteSound.dispatch();
    }
    if (!UserPreferences::getInstance().musicEnabled()) {
        SlotSignals::muteMusic.dispatch();
    }
}

}  // namespace velloran
