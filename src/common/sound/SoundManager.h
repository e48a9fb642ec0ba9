#pragma once

#include "platform/core/Connection.h"

namespace velloran {

// Keeps the user's two sound preferences in step with the mute signals: a mute or unmute of
// effects or music, whoever sends it, writes soundEnabled or musicEnabled of UserPreferences
// (which stores the record at once). The all-sounds pair is not heard, so going to the background
// never changes the preferences. dispatchIfMuted announces the stored mutes again, for players
// made since the last announcement (every SoundUtil starts unmuted).
//
// Made once by the shell at the end of its start-up and kept for the run; it stops listening when
// destroyed.
class SoundManager {
public:
    SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // muteSound when sound is off, then muteMusic when music is off; nothing for a setting that is on.
    void dispatchIfMuted();

private:
    pf::core::ConnectionSet connections_;
};

}  // namespace velloran
