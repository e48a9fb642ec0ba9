// Playback on the silent backend: the timing and events the app sees when no device is heard.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundSystem.h"
#include "tests/platform/sound/WavWriter.h"

namespace {

using pf::sound::Sound;
using pf::sound::SoundBackend;
using pf::sound::SoundChannel;
using pf::sound::SoundSystem;

// A silent sound system on a manual clock with two channels, and a 100 ms tone.
class SilentPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        // Time moves only when a test advances this clock, and completions arrive inside that
        // call, so no test here sleeps or pumps update().
        auto made = SoundSystem::create({.backend = SoundBackend::Silent, .maxChannels = 2, .clock = &clock});
        ASSERT_TRUE(made.ok()) << made.error();
        system = made.value();
        ASSERT_TRUE(system->isSilent());
        // 4410 frames at 44100 Hz last 100 ms, the unit behind the times expected below.
        auto decoded =
            Sound::fromBytes(velloran::test::makeWav({.frequency = 44100, .frames = 4410}), *system);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        tone = decoded.value();
        ASSERT_DOUBLE_EQ(tone->length(), 100.0);
    }

    // Plays tone and counts its completions in *completions.
    std::shared_ptr<SoundChannel> playCounting(int* completions, double start = 0, std::int32_t loops = 0) {
        // Gives null when no channel is free, and then nothing is counted. The listener keeps the
        // raw pointer, so the caller's counter must live as long as the channel can still
        // complete.
        auto channel = tone->play(start, loops, 1.0);
        if (channel) {
            channel->onSoundComplete.add([completions] { ++*completions; });
        }
        return channel;
    }

    // Declared first and so destroyed last: the system was given its address.
    pf::core::ManualClock clock;
    std::shared_ptr<SoundSystem> system;
    std::shared_ptr<Sound> tone;
};

// The end is due at plays x 100 - start: from 40 with three plays, 60 + 100 + 100 = 260 ms.
struct LoopCase {
    double start;
    std::int32_t loops;
    std::int32_t plays;
    std::int64_t completesAtMs;
};

void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << "start " << c.start << " loops " << c.loops;
}

// Adds the parameter to the existing fixture by WithParamInterface, since TestWithParam would
// bring in a second Test base.
class SilentLoops : public SilentPlayback, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SilentLoops, CompletesOnceAfterTheLastLoop) {
    const LoopCase& c = GetParam();
    int completions = 0;
    auto channel = playCounting(&completions, c.start, c.loops);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->plays(), c.plays);

    // Stopping 1 ms short and then adding that 1 ms pins the end to the exact millisecond.
    clock.advance(c.completesAtMs - 1);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(channel->isPlaying());

    clock.advance(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    EXPECT_EQ(system->playingChannels(), 0);

    clock.advance(1000);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(LoopCounts, SilentLoops,
                         ::testing::Values(LoopCase{0, 0, 1, 100},   // 0 is a single play
                                           LoopCase{0, 1, 1, 100},   //
                                           LoopCase{0, 3, 3, 300},   // the count is the number of plays
                                           LoopCase{0, -5, 1, 100},  // negative is a single play
                                           LoopCase{40, 1, 1, 60},   // a start offset shortens the first play
                                           LoopCase{40, 3, 3, 260}));  // ... and only the first

TEST_F(SilentPlayback, EndlessLoopCountKeepsPlayingUntilStopped) {
    int completions = 0;
    auto channel = playCounting(&completions, 0, std::numeric_limits<std::int32_t>::max());
    ASSERT_TRUE(channel);

    // Thirty days are 2,592,000,000 ms, too many for a signed 32-bit integer, hence the LL. They
    // hold 25,920,000 whole plays, far below the count asked for, and the extra 25 ms is the
    // position left over.
    clock.advance(30LL * 24 * 3600 * 1000 + 25);  // a month
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->position(), 25.0);

    channel->stop();
    clock.advance(1000);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(system->playingChannels(), 0);
}

TEST_F(SilentPlayback, PositionFollowsTheClockAcrossLoops) {
    auto channel = tone->play(40, 3, 1.0);
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel->position(), 40.0);
    // 40 + 80 is 120, so the first play has ended and the second is 20 ms in.
    clock.advance(80);
    EXPECT_DOUBLE_EQ(channel->position(), 20.0);  // second loop, from the start of the sound
}

TEST_F(SilentPlayback, StoppedChannelNeverCompletesAndIsInert) {
    int completions = 0;
    auto channel = playCounting(&completions, 0, 2);
    ASSERT_TRUE(channel);
    // 130 ms is one whole play and 30 ms of the second, the position that stays frozen after the
    // stop.
    clock.advance(130);
    channel->stop();
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->position(), 30.0);
    EXPECT_EQ(system->playingChannels(), 0);

    // On a stopped channel a second stop and a volume change have no effect: the volume stays 1.0,
    // and passing the old end at 200 ms completes nothing.
    channel->stop();
    channel->setVolume(0.7);
    clock.advance(500);
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(channel->position(), 30.0);
    EXPECT_DOUBLE_EQ(channel->volume(), 1.0);
}

TEST_F(SilentPlayback, StoppingOneChannelLeavesTheOthers) {
    int firstDone = 0;
    int secondDone = 0;
    auto first = playCounting(&firstDone);
    auto second = playCounting(&secondDone);
    ASSERT_TRUE(first && second);
    first->stop();
    clock.advance(100);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
}

TEST_F(SilentPlayback, ChannelPlaysOnWhenTheCallerDropsIt) {
    int completions = 0;
    // The returned pointer is dropped at once, so the system itself has to keep the channel alive
    // until its second play ends.
    playCounting(&completions, 0, 2);
    EXPECT_EQ(system->playingChannels(), 1);
    clock.advance(200);
    EXPECT_EQ(completions, 1);
}

struct VolumeCase {
    double asked;
    double kept;
};

void PrintTo(const VolumeCase& c, std::ostream* out) {
    *out << "volume " << c.asked;
}

class SilentVolume : public SilentPlayback, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SilentVolume, ChangesWhilePlayingWithoutChangingTheTiming) {
    int completions = 0;
    auto channel = playCounting(&completions, 0, 2);
    ASSERT_TRUE(channel);
    // 50 + 149 + 1 is 200, two plays of 100 ms, so a change of volume half-way through the first
    // play neither restarts nor delays it.
    clock.advance(50);
    channel->setVolume(GetParam().asked);
    EXPECT_DOUBLE_EQ(channel->volume(), GetParam().kept);
    clock.advance(149);
    EXPECT_EQ(completions, 0);
    clock.advance(1);
    EXPECT_EQ(completions, 1);
}

// Values above the limit come down to it and negative ones go up to 0. NaN fails every ordered
// comparison, so it needs a result of its own, and that is silence.
INSTANTIATE_TEST_SUITE_P(Volumes, SilentVolume,
                         ::testing::Values(VolumeCase{0.0, 0.0},  // mute
                                           VolumeCase{0.3, 0.3},  //
                                           VolumeCase{1.5, 1.5},  // louder than the sound's own level
                                           VolumeCase{9.0, SoundChannel::maxVolume}, VolumeCase{-1.0, 0.0},
                                           VolumeCase{std::nan(""), 0.0}));

TEST_F(SilentPlayback, StartVolumeIsSanitisedLikeLaterChanges) {
    auto loud = tone->play(0, 1, 1.5);
    auto broken = tone->play(0, 1, -2.0);
    ASSERT_TRUE(loud && broken);
    EXPECT_DOUBLE_EQ(loud->volume(), 1.5);
    EXPECT_DOUBLE_EQ(broken->volume(), 0.0);
}

TEST_F(SilentPlayback, NoChannelWhenAllAreBusyUntilOneIsFree) {
    int completions = 0;
    auto first = playCounting(&completions, 0, 1);
    auto second = playCounting(&completions, 0, 3);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(tone->play(), nullptr);
    EXPECT_EQ(system->playingChannels(), 2);

    // The first play ends here and the second has 200 ms left, so one channel is free: the next
    // play takes it, and the one after gets none.
    clock.advance(100);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(tone->play(), nullptr);
    EXPECT_EQ(tone->play(), nullptr);

    second->stop();
    EXPECT_NE(tone->play(), nullptr);
}

TEST_F(SilentPlayback, CompletionListenerCanStartTheNextPlayOnTheFreedChannel) {
    auto a = tone->play();
    auto b = tone->play();
    ASSERT_TRUE(a && b);
    std::vector<std::shared_ptr<SoundChannel>> next;
    // Both channels are busy until the sounds end, so the new play succeeds only if one is
    // released before the listener runs.
    a->onSoundComplete.add([&] { next.push_back(tone->play()); });
    clock.advance(100);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NE(next[0], nullptr);
}

TEST_F(SilentPlayback, NoChannelFromAClosedSoundWhilePlaysRunOn) {
    int completions = 0;
    auto channel = playCounting(&completions);
    tone->close();
    EXPECT_TRUE(tone->isClosed());
    EXPECT_EQ(tone->play(), nullptr);
    clock.advance(100);
    EXPECT_EQ(completions, 1);
}

TEST_F(SilentPlayback, DestroyingTheSystemStopsChannelsWithoutCompletion) {
    int completions = 0;
    auto channel = playCounting(&completions, 0, 3);
    // Neither the sound nor the channel keeps the system alive. Both are used after it is gone,
    // and advancing the clock must not bring a completion from the destroyed system.
    system.reset();
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(tone->play(), nullptr);
    channel->setVolume(0.5);
    channel->stop();
    clock.advance(1000);
    EXPECT_EQ(completions, 0);
}

TEST_F(SilentPlayback, GaplessLoopLeavesPcmInputWhole) {
    // Only MP3 carries codec silence; a WAV's own leading silence is part of the sound.
    auto gapless = Sound::gaplessLoopFromBytes(
        velloran::test::makeWav({.frames = 4851, .silentLeadFrames = 441}), *system);
    ASSERT_TRUE(gapless.ok()) << gapless.error();
    EXPECT_TRUE(gapless.value()->isGaplessLoop());
    // 4851 frames are 110 ms, 441 of them silent; cutting that lead would leave 100.
    EXPECT_DOUBLE_EQ(gapless.value()->length(), 110.0);
}

}  // namespace
