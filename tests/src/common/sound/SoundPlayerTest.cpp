// The common UI sounds: the four embedded sounds the build generates, each played once at its
// volume through the player's own SoundUtil; sounds that cannot be had play nothing.

#include "common/sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "common/SlotSignals.h"
#include "common/sound/SoundLoading.h"
#include "tests/platform/sound/WavWriter.h"
#include "tests/src/common/sound/SoundTestSupport.h"
#include "tests/support/TempDir.h"

namespace velloran::test {
namespace {

// The embedded sounds as the build generates them.
class SoundPlayerTest : public SoundTest {
protected:
    // The base fixture comes first because it installs the sound system. The resource root is
    // static state shared by the whole process, so the old one is kept for TearDown. It has to be
    // set before a test first calls SoundPlayer::getInstance, which loads the embedded sounds at
    // that moment.
    void SetUp() override {
        SoundTest::SetUp();
        previousRoot = pf::sound::SoundSystem::resourceRoot();
        pf::sound::SoundSystem::setResourceRoot(VELLORAN_RESOURCES_DIR);
    }
    // The base TearDown drops the player while the test's root is still in force; the root goes
    // back last, also for a test that has pointed it elsewhere.
    void TearDown() override {
        SoundTest::TearDown();
        pf::sound::SoundSystem::setResourceRoot(previousRoot);
    }

    // Milliseconds until the player's last effect has completed.
    int msUntilQuiet(SoundPlayer& player) {
        // Steps of 1 ms make the count equal the sound's length to within a millisecond. The cap
        // of 10000 keeps a play that never completes from hanging the test; the caller's length
        // check then fails instead. Only the manual clock moves, not the main frame clock, so
        // delayed starts would not fire here.
        int ms = 0;
        while (!player.soundUtil().soundEffects().empty() && ms < 10000) {
            clock->advance(1);
            ++ms;
        }
        return ms;
    }

    std::filesystem::path previousRoot;
};

// One operation of the player, with the resource and the nominal volume it must use.
struct UiSoundCase {
    const char* operation;
    std::function<void(SoundPlayer&)> play;
    const char* resource;
    double volume;
};

void PrintTo(const UiSoundCase& c, std::ostream* out) {
    *out << c.operation;
}

class SoundPlayerSounds : public SoundPlayerTest, public ::testing::WithParamInterface<UiSoundCase> {};

TEST_P(SoundPlayerSounds, PlaysItsOwnSoundOnceAtItsVolume) {
    const UiSoundCase& c = GetParam();
    // Loaded a second time, apart from the player, to learn the length that the player's own play
    // must have.
    auto expected = pf::sound::Sound::fromResource(c.resource, *system);
    ASSERT_TRUE(expected.ok()) << expected.error();

    SoundPlayer& player = SoundPlayer::getInstance();
    c.play(player);
    ASSERT_EQ(player.soundUtil().soundEffects().size(), 1u);
    // This refers into the player's live list, so it is used only up to the wait below, which
    // empties that list.
    const SoundChannelContainer& play = player.soundUtil().soundEffects().front();
    EXPECT_DOUBLE_EQ(play.volume, c.volume);
    EXPECT_DOUBLE_EQ(play.soundChannel->volume(), c.volume);
    EXPECT_EQ(play.soundChannel->plays(), 1);
    EXPECT_TRUE(player.soundUtil().melodies().empty());
    // The length serves as the sound's identity, since the embedded sounds all differ in length. A
    // wrong resource or a second loop would give another number of milliseconds.
    EXPECT_NEAR(msUntilQuiet(player), expected.value()->length(), 1.0) << "the sound of that name, once";
    EXPECT_EQ(player.soundUtil().pendingStarts(), 0u);

    // The player was created before this signal, so its SoundUtil holds the flag when the second
    // play starts, and that play begins at volume 0.
    SlotSignals::muteSound.dispatch();
    c.play(player);
    EXPECT_DOUBLE_EQ(player.soundUtil().soundEffects().front().soundChannel->volume(), 0.0)
        << "the common player hears the mutes";
}

// The operation names double as test name suffixes, so they must stay unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Operations, SoundPlayerSounds,
    ::testing::Values(UiSoundCase{"playRevealOneSound", [](SoundPlayer& p) { p.playRevealOneSound(); },
                                  SoundPlayer::PICK_REVEAL_ONE, 0.6},
                      UiSoundCase{"playCountShortSound", [](SoundPlayer& p) { p.playCountShortSound(); },
                                  SoundPlayer::COUNT_SHORT, 0.3},
                      UiSoundCase{"playCountMediumSound", [](SoundPlayer& p) { p.playCountMediumSound(); },
                                  SoundPlayer::COUNT_MEDIUM, 0.3},
                      UiSoundCase{"playCountLongSound", [](SoundPlayer& p) { p.playCountLongSound(); },
                                  SoundPlayer::COUNT_LONG, 0.3}),
    [](const auto& row) { return std::string(row.param.operation); });

TEST_F(SoundPlayerTest, TheGeneratedSoundsAreDistinctAndFitTheirUse) {
    // The count sounds last about as long as the counts they go with (0.9, 2 and 4 s).
    struct Expected {
        const char* name;
        double minMs;
        double maxMs;
    };
    // Bounds in milliseconds, both inclusive. A count sound far outside its range would end well
    // before its count or run on after it.
    const Expected sounds[] = {{SoundPlayer::PICK_REVEAL_ONE, 300, 1000},
                               {SoundPlayer::COUNT_SHORT, 800, 1000},
                               {SoundPlayer::COUNT_MEDIUM, 1800, 2200},
                               {SoundPlayer::COUNT_LONG, 3600, 4400},
                               {"sounds/empty.wav", 50, 200},
                               {"sounds/big_win.mp3", 2000, 6000},
                               {"sounds/mega_win.mp3", 3000, 8000}};
    // Lengths are cut to whole milliseconds, and equal ones collapse in the set. Seven sounds must
    // leave seven entries; two sounds of the same length would leave six and fail the last check.
    std::set<int> lengths;
    for (const Expected& e : sounds) {
        auto sound = pf::sound::Sound::fromResource(e.name, *system);
        ASSERT_TRUE(sound.ok()) << e.name << ": " << sound.error();
        EXPECT_GE(sound.value()->length(), e.minMs) << e.name;
        EXPECT_LE(sound.value()->length(), e.maxMs) << e.name;
        lengths.insert(static_cast<int>(sound.value()->length()));
    }
    EXPECT_EQ(lengths.size(), std::size(sounds));
}

// The first getInstance call creates the instance, so the direct construction that follows is a
// second one and throws. FAIL returns from the test if it does not.
TEST_F(SoundPlayerTest, IsASingleton) {
    SoundPlayer& player = SoundPlayer::getInstance();
    EXPECT_EQ(&SoundPlayer::getInstance(), &player);
    try {
        SoundPlayer second;
        FAIL() << "a second player was made";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Singleton can only be accessed through SoundPlayer.getInstance()");
    }
}

TEST_F(SoundPlayerTest, MissingEmbeddedSoundsAreLoggedAndPlayNothing) {
    TempDir empty;
    // The root must change before the first getInstance: the player loads its four sounds when it
    // is created, and the warnings are expected right after that, before any play.
    pf::sound::SoundSystem::setResourceRoot(empty.path());
    SoundPlayer& player = SoundPlayer::getInstance();
    for (const char* name : {SoundPlayer::PICK_REVEAL_ONE, SoundPlayer::COUNT_SHORT,
                             SoundPlayer::COUNT_MEDIUM, SoundPlayer::COUNT_LONG}) {
        EXPECT_TRUE(log->has("WARN", std::string("sound not loaded: ") + name)) << log->all();
    }
    player.playRevealOneSound();
    player.playCountShortSound();
    player.playCountMediumSound();
    player.playCountLongSound();
    // A sound that failed to load leaves no entry behind, so the owner's list cannot fill up with
    // plays that would never complete.
    EXPECT_TRUE(player.soundUtil().soundEffects().empty());
    EXPECT_EQ(system->playingChannels(), 0);
}

using SoundLoadingTest = SoundTest;

TEST_F(SoundLoadingTest, BytesThatDoNotDecodeGiveNoSoundAndAWarning) {
    const std::string text = "<html>404 Not Found</html>";
    const std::vector<std::uint8_t> notAudio(text.begin(), text.end());
    // The result is null, not an exception, and the warning carries the given name. Only the part
    // up to the name is checked, as the reason after it comes from the decoder.
    EXPECT_EQ(decodeSound(notAudio, "games/g1/1.0/spin.mp3"), nullptr);
    EXPECT_TRUE(log->has("WARN", "sound not loaded: games/g1/1.0/spin.mp3: ")) << log->all();
    EXPECT_EQ(decodeSound({}, "empty.mp3"), nullptr);
    EXPECT_TRUE(log->has("WARN", "sound not loaded: empty.mp3: "));

    const std::shared_ptr<pf::sound::Sound> good = decodeSound(makeWav({.frames = 4410}), "tone.wav");
    ASSERT_TRUE(good);
    // 4410 frames at 44100 per second last 0.1 s, so the length is 100 ms.
    EXPECT_DOUBLE_EQ(good->length(), 100.0);

    // A null sound plays as one without a channel: the caller still hears its end.
    SoundUtil util;
    int calls = 0;
    util.playSoundEffect(decodeSound(notAudio, "bad.mp3"), 1, [&] { ++calls; });
    // No clock step lies between the request and this check, so the callback has to run inside
    // playSoundEffect.
    EXPECT_EQ(calls, 1);
}

TEST_F(SoundLoadingTest, BytesPastTheBoundAreRefusedBeforeDecoding) {
    std::vector<std::uint8_t> bytes = makeWav({.frames = 4410});
    // The bound is inclusive: exactly MAX_SOUND_BYTES still decodes, and the zeros after the audio
    // data do not disturb the decoder.
    bytes.resize(MAX_SOUND_BYTES, 0);  // a WAV with trailing padding, at the bound: decoded
    EXPECT_TRUE(decodeSound(bytes, "at-the-bound.wav"));
    bytes.push_back(0);
    // One byte more is enough to be refused. The same bytes decoded a moment ago, so the size
    // alone makes the difference, and the warning names both the actual size and the limit.
    EXPECT_EQ(decodeSound(bytes, "past-the-bound.wav"), nullptr);
    EXPECT_TRUE(log->has(
        "WARN", "sound not loaded: past-the-bound.wav: " + std::to_string(MAX_SOUND_BYTES + 1) +
                    " bytes, more than the " + std::to_string(MAX_SOUND_BYTES) + " a sound may have"))
        << log->all();
}

}  // namespace
}  // namespace velloran::test
