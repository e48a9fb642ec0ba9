// Decoding sounds from bytes and from the embedded resources.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundSystem.h"
#include "tests/platform/sound/WavWriter.h"
#include "tests/support/TempDir.h"

namespace {

using pf::sound::Sound;
using pf::sound::SoundBackend;
using pf::sound::SoundSystem;
using velloran::test::makeWav;
using velloran::test::TempDir;
using velloran::test::WavTone;

// Each test gets its own silent SoundSystem driven by a clock that moves only by hand, so decoding
// needs no audio device. The resource root is static state of SoundSystem and outlives a test,
// which is why it is reset in TearDown.
class SoundDecoding : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = SoundSystem::create({.backend = SoundBackend::Silent, .clock = &clock});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference system without checking it.
        ASSERT_TRUE(made.ok()) << made.error();
        system = made.value();
    }

    void TearDown() override { SoundSystem::setResourceRoot({}); }

    // Creates the missing parent folders first, because an ofstream does not create them and the
    // tests write into sub-folders. Binary mode keeps the bytes from newline translation.
    static void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Declared before system because the system is given its address: members are destroyed in
    // reverse order, so the fixture drops its system before the clock goes away.
    pf::core::ManualClock clock;
    std::shared_ptr<SoundSystem> system;
};

struct FormatCase {
    WavTone tone;
    double lengthMs;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter of a failing
// case, in place of a raw byte dump.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.tone.frequency << " Hz " << c.tone.channels << " ch " << c.tone.bitsPerSample << " bit";
}

class WavFormats : public SoundDecoding, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WavFormats, DecodeToTheirLength) {
    auto sound = Sound::fromBytes(makeWav(GetParam().tone), *system);
    ASSERT_TRUE(sound.ok()) << sound.error();
    // The tolerance of 0.05 ms is about two frames at 44100 Hz.
    EXPECT_NEAR(sound.value()->length(), GetParam().lengthMs, 0.05);
    EXPECT_FALSE(sound.value()->isGaplessLoop());
}

// The expected length is frames / frequency, whatever the channel count or sample size: 11025 /
// 44100 is 250 ms, and the same 11025 frames at 22050 Hz last 500 ms.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavFormats,
    ::testing::Values(
        FormatCase{{.frequency = 44100, .channels = 1, .bitsPerSample = 16, .frames = 11025}, 250.0},
        FormatCase{{.frequency = 44100, .channels = 2, .bitsPerSample = 16, .frames = 441}, 10.0},
        FormatCase{{.frequency = 22050, .channels = 1, .bitsPerSample = 16, .frames = 11025}, 500.0},
        FormatCase{{.frequency = 48000, .channels = 2, .bitsPerSample = 8, .frames = 4800}, 100.0}));

TEST_F(SoundDecoding, RefusesWhatIsNotSound) {
    const std::string text = "certainly not audio data, just text";
    std::vector<std::uint8_t> truncated = makeWav({.frames = 4410});
    // The header written by makeWav is 44 bytes long. Cutting at 20 keeps the RIFF and WAVE tags
    // and the start of the format chunk, but none of its fields.
    truncated.resize(20);
    EXPECT_FALSE(Sound::fromBytes(std::span<const std::uint8_t>(), *system).ok());
    EXPECT_FALSE(
        Sound::fromBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, *system).ok());
    EXPECT_FALSE(Sound::fromBytes(truncated, *system).ok());
}

TEST_F(SoundDecoding, ReadsEmbeddedSoundsBelowTheResourceRoot) {
    TempDir dir;
    // 2205 frames at the default 44100 Hz give the 50 ms expected below.
    writeFile(dir.path() / "sounds" / "tone.wav", makeWav({.frames = 2205}));
    SoundSystem::setResourceRoot(dir.path());

    auto sound = Sound::fromResource("sounds/tone.wav", *system);
    ASSERT_TRUE(sound.ok()) << sound.error();
    EXPECT_DOUBLE_EQ(sound.value()->length(), 50.0);
    EXPECT_FALSE(Sound::fromResource("sounds/missing.wav", *system).ok());
}

TEST_F(SoundDecoding, ResourceNamesStayInsideTheRoot) {
    TempDir dir;
    writeFile(dir.path() / "inside" / "tone.wav", makeWav({.frames = 2205}));
    writeFile(dir.path() / "outside.wav", makeWav({.frames = 2205}));
    SoundSystem::setResourceRoot(dir.path() / "inside");

    // The first two names point at a file that does exist, so they must fail for leaving the root
    // and not for a missing file. "./tone.wav" would also reach a real file, so the spelling of
    // the name alone has to rule it out.
    const std::vector<std::string> refused = {"../outside.wav",   (dir.path() / "outside.wav").string(),
                                              "a//tone.wav",      "./tone.wav",
                                              "inside\\tone.wav", ""};
    for (const std::string& name : refused) {
        EXPECT_FALSE(Sound::fromResource(name, *system).ok()) << name;
    }
}

// MP3 through the lame encoder, when it is installed: with the encoder's delay tag the decoder
// drops the codec's silence itself; without it the gapless variant trims it, so a 1 s tone loops
// at 1 s.
class Mp3GaplessLoop : public SoundDecoding {
protected:
    // Returns the encoded bytes of a tone of exactly one second, or an empty vector when lame is
    // absent or fails; the tests take empty as the sign to skip.
    std::vector<std::uint8_t> encode(bool withDelayTag) {
        if (std::system("command -v lame >/dev/null 2>&1") != 0) {
            return {};
        }
        writeFile(dir.path() / "tone.wav", makeWav({.frequency = 44100, .frames = 44100}));
        const std::filesystem::path mp3 = dir.path() / "tone.mp3";
        // The -t switch tells lame to leave out its info tag. The quotes keep paths with spaces in
        // one piece.
        const std::string command = std::string("lame --silent -b 128 ") + (withDelayTag ? "" : "-t ") + "'" +
                                    (dir.path() / "tone.wav").string() + "' '" + mp3.string() + "'";
        if (std::system(command.c_str()) != 0) {
            return {};
        }
        std::ifstream in(mp3, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempDir dir;
};

TEST_F(Mp3GaplessLoop, UntaggedFileLosesItsCodecSilence) {
    const std::vector<std::uint8_t> bytes = encode(false);
    if (bytes.empty()) {
        GTEST_SKIP() << "no MP3 encoder";
    }
    auto plain = Sound::fromBytes(bytes, *system);
    auto gapless = Sound::gaplessLoopFromBytes(bytes, *system);
    // Checked with ASSERT because the value() calls below need both results to be good.
    ASSERT_TRUE(plain.ok() && gapless.ok());
    EXPECT_GT(plain.value()->length(), 1030.0);  // encoder delay and padding kept
    EXPECT_NEAR(gapless.value()->length(), 1000.0, 2.0);
    EXPECT_TRUE(gapless.value()->isGaplessLoop());
}

TEST_F(Mp3GaplessLoop, TaggedFileKeepsAllItsAudio) {
    const std::vector<std::uint8_t> bytes = encode(true);
    if (bytes.empty()) {
        GTEST_SKIP() << "no MP3 encoder";
    }
    auto plain = Sound::fromBytes(bytes, *system);
    auto gapless = Sound::gaplessLoopFromBytes(bytes, *system);
    ASSERT_TRUE(plain.ok() && gapless.ok());
    EXPECT_NEAR(plain.value()->length(), 1000.0, 1.0);
    // When the tag has already led to the trimming, the gapless variant must not cut a second
    // time; 0.1 ms is about four samples.
    EXPECT_NEAR(gapless.value()->length(), plain.value()->length(), 0.1);
}

}  // namespace
