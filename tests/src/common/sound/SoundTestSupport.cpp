/*
 * Builds a fresh sound environment around each test and takes it down in reverse dependency order.
 * Both tones are decoded for the fixture's own system, which is also installed as the app's. Time
 * moves only when a test calls run, so starts and completions fall on exact 50 ms frames.
 */
#include "tests/src/common/sound/SoundTestSupport.h"

#include <cmath>

#include "common/sound/SoundPlayer.h"
#include "platform/anim/FrameClock.h"
#include "tests/platform/sound/WavWriter.h"

namespace velloran::test {

namespace {

constexpr int kFrameMs = 50;

}  // namespace

void SoundTest::SetUp() {
    CoreServicesTest::SetUp();
    pf::anim::FrameClock::main().reset();
    system = makeSystem(8);
    ASSERT_TRUE(system);
    pf::sound::SoundSystem::setInstance(system);
    auto shortOne = pf::sound::Sound::fromBytes(makeWav({.frequency = 44100, .frames = 4410}), *system);
    auto longOne = pf::sound::Sound::fromBytes(makeWav({.frequency = 44100, .frames = 66150}), *system);
    ASSERT_TRUE(shortOne.ok()) << shortOne.error();
    ASSERT_TRUE(longOne.ok()) << longOne.error();
    tone = shortOne.value();
    longTone = longOne.value();
}

void SoundTest::TearDown() {
    // The shared player goes first, while the system its channels play on still exists.
    SoundPlayer::resetInstance();
    pf::anim::FrameClock::main().reset();
    pf::sound::SoundSystem::setInstance(nullptr);
    tone.reset();
    longTone.reset();
    system.reset();
    CoreServicesTest::TearDown();
}

void SoundTest::run(double seconds) {
    // Rounding absorbs floating-point error: 0.25 s gives 5 frames. Durations that are not
    // multiples of 50 ms go to the nearest frame, so 0.02 s runs none.
    const auto frames = static_cast<int>(std::lround(seconds * 1000.0 / kFrameMs));
    for (int i = 0; i < frames; ++i) {
        clock->advance(kFrameMs);
        pf::anim::FrameClock::main().advanceTime(kFrameMs / 1000.0);
    }
}

double SoundTest::now() {
    return pf::anim::FrameClock::main().elapsed();
}

std::shared_ptr<pf::sound::SoundSystem> SoundTest::makeSystem(int maxChannels) const {
    // The system gets a raw pointer to the fixture's clock, so the clock has to outlive it.
    auto made = pf::sound::SoundSystem::create(
        {.backend = pf::sound::SoundBackend::Silent, .maxChannels = maxChannels, .clock = clock.get()});
    EXPECT_TRUE(made.ok()) << made.error();
    return made.ok() ? made.value() : nullptr;
}

}  // namespace velloran::test
