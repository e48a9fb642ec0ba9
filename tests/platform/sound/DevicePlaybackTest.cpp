// Playback through SDL_mixer, on SDL's dummy output driver (it consumes audio in real time and
// plays nothing), and the choice between device and silent backend.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundSystem.h"
#include "tests/platform/sound/WavWriter.h"
#include "tests/support/TempDir.h"

namespace {

using pf::sound::Sound;
using pf::sound::SoundBackend;
using pf::sound::SoundChannel;
using pf::sound::SoundSystem;
using Clock = std::chrono::steady_clock;

// Calls update() as the loop would until done() or the time-out; the milliseconds it took.
double pumpSystemUntil(SoundSystem& system, const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
    const auto start = Clock::now();
    while (!done() && Clock::now() - start < timeout) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        system.update();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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

    double pumpUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
        return pumpSystemUntil(*system, done, timeout);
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

// SDL's disk driver writes what the mixer sends the device (16-bit stereo) into a file, in about
// real time: what a listener would hear, sample by sample.
class DiskPlayback : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

TEST_F(DiskPlayback, AMonoSoundFillsBothChannelsForItsOwnLength) {
    struct Case {
        const char* name;
        double startMs;
        int frames;  // of the 44100 Hz output that carry the tone
    };
    for (const Case& c : {Case{"from the start", 0, 2205}, Case{"from 25 ms", 25, 1103}}) {
        SCOPED_TRACE(c.name);
        velloran::test::TempDir dir;
        const std::filesystem::path file = dir.path() / "heard.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        auto made = SoundSystem::create({.backend = SoundBackend::Device, .maxChannels = 1});
        if (!made.ok()) GTEST_SKIP() << "no disk output: " << made.error();
        {
            std::shared_ptr<SoundSystem> system = made.value();
            // A full-scale tone, so that no frame of it rounds to silence but its zero crossings.
            auto decoded =
                Sound::fromBytes(velloran::test::makeWav(
                                     {.frequency = 44100, .channels = 1, .frames = 2205, .amplitude = 0.9}),
                                 *system);
            ASSERT_TRUE(decoded.ok()) << decoded.error();
            int completions = 0;
            auto channel = decoded.value()->play(c.startMs, 1, 1.0);
            ASSERT_TRUE(channel);
            channel->onSoundComplete.add([&] { ++completions; });
            pumpSystemUntil(*system, [&] { return completions > 0; });
            ASSERT_EQ(completions, 1);
            // The end is reported once the mixer has taken the last samples; the driver writes them
            // a buffer or two later. Three more buffers of 1024 frames on file hold them all.
            const auto fileBytes = [&] {
                std::error_code error;
                const auto size = std::filesystem::file_size(file, error);
                return error ? std::uintmax_t{0} : size;
            };
            const std::uintmax_t atEnd = fileBytes();
            pumpSystemUntil(*system, [&] { return fileBytes() >= atEnd + 3 * 1024 * 4; });
            ASSERT_GE(fileBytes(), atEnd + 3 * 1024 * 4);
        }  // the device closes with the last owner, and the file with it

        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
        long first = -1;
        long last = -1;
        int unequal = 0;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {  // left, right
            const long frame = static_cast<long>(i / 2);
            if (samples[i] != samples[i + 1]) ++unequal;
            if (samples[i] != 0) {
                if (first < 0) first = frame;
                last = frame;
            }
        }
        EXPECT_EQ(unequal, 0) << "both channels carry the one channel";
        ASSERT_GE(first, 0) << "the tone was heard";
        EXPECT_NEAR(last - first + 1, c.frames, 3) << "played at its own rate, neither halved nor doubled";
    }
}

}  // namespace
