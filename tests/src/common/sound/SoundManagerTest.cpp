// The sound preferences kept in step with the mute signals, and stored mutes announced again.

#include "common/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/SlotSignals.h"
#include "common/sound/SoundUtil.h"
#include "preferences/UserPreferences.h"
#include "tests/src/common/sound/SoundTestSupport.h"

namespace velloran::test {
namespace {

// The preferences as the next start of the app reads them from the store.
UserPreferences& restarted() {
    // The reset comes first so that getInstance builds a new object from the store; without it the
    // check would read back values still held in memory and show nothing about storing.
    UserPreferences::resetInstance();
    return UserPreferences::getInstance();
}

// One signal with both preferences before and after it. The start values are the opposite of what
// the signal is to write, so a signal that does nothing fails its row.
struct PreferenceCase {
    const char* signal;
    HubSignal<SlotSignals>* dispatched;
    bool startSound;
    bool startMusic;
    bool soundEnabled;
    bool musicEnabled;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const PreferenceCase& c, std::ostream* out) {
    *out << c.signal;
}

class SoundManagerPreferences : public SoundTest, public ::testing::WithParamInterface<PreferenceCase> {};

TEST_P(SoundManagerPreferences, ASignalWritesAndStoresItsPreference) {
    const PreferenceCase& c = GetParam();
    UserPreferences::getInstance().soundEnabled(c.startSound);
    UserPreferences::getInstance().musicEnabled(c.startMusic);
    SoundManager manager;

    // The manager must be alive here, as its listeners do the writing. The expectations follow
    // with no clock step between, so the write has to happen inside dispatch.
    c.dispatched->dispatch();
    EXPECT_EQ(UserPreferences::getInstance().soundEnabled(), c.soundEnabled);
    EXPECT_EQ(UserPreferences::getInstance().musicEnabled(), c.musicEnabled);
    const UserPreferences& stored = restarted();
    EXPECT_EQ(stored.soundEnabled(), c.soundEnabled);
    EXPECT_EQ(stored.musicEnabled(), c.musicEnabled);
}

// The two all-sounds rows expect the start values back: true, true stays so after muteAllSounds.
// Muting everything is a passing state of playback and must not overwrite what the user chose.
INSTANTIATE_TEST_SUITE_P(
    Signals, SoundManagerPreferences,
    ::testing::Values(PreferenceCase{"muteSound", &SlotSignals::muteSound, true, true, false, true},
                      PreferenceCase{"unmuteSound", &SlotSignals::unmuteSound, false, false, true, false},
                      PreferenceCase{"muteMusic", &SlotSignals::muteMusic, true, true, true, false},
                      PreferenceCase{"unmuteMusic", &SlotSignals::unmuteMusic, false, false, false, true},
                      PreferenceCase{"muteAllSounds", &SlotSignals::muteAllSounds, true, true, true, true},
                      PreferenceCase{"unmuteAllSounds", &SlotSignals::unmuteAllSounds, false, false, false,
                                     false}),
    [](const auto& row) { return std::string(row.param.signal); });

struct AnnounceCase {
    bool soundEnabled;
    bool musicEnabled;
    std::vector<std::string> dispatched;
};

void PrintTo(const AnnounceCase& c, std::ostream* out) {
    *out << "sound " << c.soundEnabled << ", music " << c.musicEnabled;
}

class SoundManagerAnnounce : public SoundTest, public ::testing::WithParamInterface<AnnounceCase> {};

TEST_P(SoundManagerAnnounce, DispatchIfMutedSendsTheStoredMutesInOrder) {
    const AnnounceCase& c = GetParam();
    UserPreferences::getInstance().soundEnabled(c.soundEnabled);
    UserPreferences::getInstance().musicEnabled(c.musicEnabled);
    SoundManager manager;
    std::vector<std::string> heard;
    // The listeners capture heard by reference, so the set that holds their connections is
    // declared after heard and is destroyed before it.
    pf::core::ConnectionSet listening;
    listening += SlotSignals::muteSound.add([&] { heard.push_back("muteSound"); });
    listening += SlotSignals::unmuteSound.add([&] { heard.push_back("unmuteSound"); });
    listening += SlotSignals::muteMusic.add([&] { heard.push_back("muteMusic"); });
    listening += SlotSignals::unmuteMusic.add([&] { heard.push_back("unmuteMusic"); });

    // A player made since the last announcement starts unmuted and takes the stored state now.
    SoundUtil player;
    EXPECT_FALSE(player.soundEffectsMuted());
    EXPECT_FALSE(player.musicMuted());
    // A preference that is on sends nothing, not even an unmute: with sound off and music on,
    // heard is just muteSound. The vector comparison also fixes the order, sound before music.
    manager.dispatchIfMuted();
    EXPECT_EQ(heard, c.dispatched);
    EXPECT_EQ(player.soundEffectsMuted(), !c.soundEnabled);
    EXPECT_EQ(player.musicMuted(), !c.musicEnabled);
    EXPECT_FALSE(player.allSoundsMuted());
    // The manager listens to the same signals it has just sent, so the announcement comes back to
    // it as a write; that write must leave the stored values as they were.
    EXPECT_EQ(UserPreferences::getInstance().soundEnabled(), c.soundEnabled) << "announcing changes nothing";
    EXPECT_EQ(UserPreferences::getInstance().musicEnabled(), c.musicEnabled);
}

INSTANTIATE_TEST_SUITE_P(Preferences, SoundManagerAnnounce,
                         ::testing::Values(AnnounceCase{true, true, {}},
                                           AnnounceCase{false, true, {"muteSound"}},
                                           AnnounceCase{true, false, {"muteMusic"}},
                                           AnnounceCase{false, false, {"muteSound", "muteMusic"}}));

using SoundManagerLifetime = SoundTest;

// The inner block ends the manager's life before the signal goes out. The preference starts as
// true in this fixture, so a listener left connected would show up as false.
TEST_F(SoundManagerLifetime, AGoneManagerWritesNothing) {
    { SoundManager manager; }
    SlotSignals::muteSound.dispatch();
    EXPECT_TRUE(UserPreferences::getInstance().soundEnabled());
}

}  // namespace
}  // namespace velloran::test
