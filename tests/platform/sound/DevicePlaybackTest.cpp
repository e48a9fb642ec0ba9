// Playback through SDL_mixer, on SDL's dummy output driver (it consumes audio in real time and
// plays nothing), and the choice between device and silent backend.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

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
using Clock = std::chrono::steady_clock;

class DevicePlayback : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto made = SoundSystem::create({.backend = SoundBackend::Device, .maxChannels = 3});
        if (!made.ok()) {
            GTEST_SKIP() << "no audio output at all: " << made.error();
        }
        system = made.value();
        auto decoded =
            Sound::fromBytes(velloran::test::makeWav({.frequency = 44100, .frames = 2205}), *system);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        tone = decoded.value();
        ASSERT_DOUBLE_EQ(tone->length(), 50.0);
    }

    // Calls update() as the loop would until done() or the time-out; the milliseconds it took.
    double pumpUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
        const auto start = Clock::now();
        while (!done() && Clock::now() - start < timeout) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            system->update();
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    std::shared_ptr<SoundSystem> system;
    std::shared_ptr<Sound> tone;
};

TEST_F(DevicePlayback, CompletesOnceAfterAllLoopsOnTheLoopThread) {
    const auto loopThread = std::this_thread::get_id();
    int completions = 0;
    bool onLoopThread = true;
    auto channel = tone->play(0, 3, 0.8);
    ASSERT_TRUE(channel);
    EXPECT_FALSE(system->isSilent());
    channel->onSoundComplete.add([&] {
        ++completions;
        onLoopThread = onLoopThread && std::this_thread::get_id() == loopThread;
    });

    const double took = pumpUntil([&] { return completions > 0; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(onLoopThread);
    // Three plays of 50 ms, less up to two of the driver's 1024-frame buffers (23 ms each) that it
    // may take in before the time starts: one play alone would end after about 50 ms.
    EXPECT_GE(took, 100.0);
    EXPECT_EQ(system->playingChannels(), 0);

    pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(completions, 1);
}

TEST_F(DevicePlayback, StartOffsetPlaysTheRestThenWholeLoops) {
    int completions = 0;
    auto channel = tone->play(25, 3, 1.0);
    ASSERT_TRUE(channel);
    channel->onSoundComplete.add([&] { ++completions; });
    const double took = pumpUntil([&] { return completions > 0; });
    EXPECT_EQ(completions, 1);
    EXPECT_GE(took, 75.0);  // 25 + 50 + 50 ms, less up to two driver buffers
}

TEST_F(DevicePlayback, StopEndsAtOnceWithoutCompletion) {
    int completions = 0;
    auto channel = tone->play(0, 1000, 1.0);
    ASSERT_TRUE(channel);
    channel->onSoundComplete.add([&] { ++completions; });
    pumpUntil([] { return false; }, std::chrono::milliseconds(60));
    channel->stop();
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(system->playingChannels(), 0);
    pumpUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_EQ(completions, 0);
}

TEST_F(DevicePlayback, VolumeChangesWhilePlaying) {
    int completions = 0;
    auto channel = tone->play(0, 2, 1.0);
    ASSERT_TRUE(channel);
    channel->onSoundComplete.add([&] { ++completions; });
    for (double volume : {0.0, 1.5, 0.25}) {
        channel->setVolume(volume);
        EXPECT_DOUBLE_EQ(channel->volume(), volume);
        pumpUntil([] { return false; }, std::chrono::milliseconds(15));
    }
    pumpUntil([&] { return completions > 0; });
    EXPECT_EQ(completions, 1);
}

TEST_F(DevicePlayback, NoChannelBeyondTheLimitAndAFreedChannelIsReused) {
    std::shared_ptr<SoundChannel> playing[3];
    for (auto& channel : playing) {
        channel = tone->play(0, 1000, 0.0);
        ASSERT_TRUE(channel);
    }
    EXPECT_EQ(tone->play(), nullptr);

    // The replacement takes the stopped play's mixer channel; the end reported for the stopped
    // play must not end the replacement.
    int completions = 0;
    playing[1]->stop();
    auto replacement = tone->play(0, 1000, 0.0);
    ASSERT_TRUE(replacement);
    replacement->onSoundComplete.add([&] { ++completions; });
    pumpUntil([] { return false; }, std::chrono::milliseconds(120));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(replacement->isPlaying());
    EXPECT_TRUE(playing[0]->isPlaying());
    EXPECT_FALSE(playing[1]->isPlaying());
    EXPECT_EQ(tone->play(), nullptr);
}

TEST_F(DevicePlayback, OneDeviceSystemAtATime) {
    EXPECT_FALSE(SoundSystem::create({.backend = SoundBackend::Device}).ok());
    auto channel = tone->play(0, 1000, 0.0);
    system.reset();
    ASSERT_TRUE(channel);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_TRUE(SoundSystem::create({.backend = SoundBackend::Device}).ok());
}

TEST(SoundBackendChoice, DriversNobodyHearsGiveTheSilentBackend) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pf::core::ManualClock clock;
    auto system = SoundSystem::create({.backend = SoundBackend::Automatic, .clock = &clock});
    ASSERT_TRUE(system.ok());
    EXPECT_TRUE(system.value()->isSilent());
    // It still decodes, so that the app's sounds load the same way headless.
    EXPECT_TRUE(Sound::fromBytes(velloran::test::makeWav({.frames = 441}), *system.value()).ok());
}

TEST(SoundBackendChoice, InstanceIsMadeOnFirstUseAndReplaceable) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundSystem::setInstance(nullptr);
    SoundSystem& made = SoundSystem::instance();
    EXPECT_TRUE(made.isSilent());
    EXPECT_EQ(&SoundSystem::instance(), &made);

    pf::core::ManualClock clock;
    auto own = SoundSystem::create({.backend = SoundBackend::Silent, .maxChannels = 1, .clock = &clock});
    ASSERT_TRUE(own.ok());
    SoundSystem::setInstance(own.value());
    EXPECT_EQ(&SoundSystem::instance(), own.value().get());
    auto sound = Sound::fromBytes(velloran::test::makeWav({.frames = 441}));
    ASSERT_TRUE(sound.ok());
    EXPECT_NE(sound.value()->play(), nullptr);
    EXPECT_EQ(sound.value()->play(), nullptr);  // the installed system's single channel is busy
    SoundSystem::setInstance(nullptr);
}

}  // namespace
