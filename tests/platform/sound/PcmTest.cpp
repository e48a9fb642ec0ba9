// The sample operations behind gapless loops and gains above 1.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/sound/Pcm.h"

namespace {

using pf::sound::detail::Pcm;

// Mono 16-bit PCM at 1000 frames per second, so that one frame is one millisecond.
Pcm monoPcm(const std::vector<std::int16_t>& samples) {
    Pcm pcm;
    pcm.frequency = 1000;
    pcm.channelCount = 1;
    pcm.bytesPerFrame = 2;
    pcm.bytes.resize(samples.size() * 2);
    std::memcpy(pcm.bytes.data(), samples.data(), pcm.bytes.size());
    return pcm;
}

std::vector<std::int16_t> samplesOf(const Pcm& pcm) {
    std::vector<std::int16_t> samples(pcm.bytes.size() / 2);
    std::memcpy(samples.data(), pcm.bytes.data(), pcm.bytes.size());
    return samples;
}

// At monoPcm's rate the two limits in milliseconds are also counts of frames, the most that may be
// cut from each edge.
struct TrimCase {
    const char* what;
    std::vector<std::int16_t> in;
    double maxLeadMs;
    double maxTailMs;
    std::vector<std::int16_t> out;
};

// GoogleTest finds this by argument type and prints the case's label instead of its raw bytes.
void PrintTo(const TrimCase& c, std::ostream* out) {
    *out << c.what;
}

class EdgeSilence : public ::testing::TestWithParam<TrimCase> {};

TEST_P(EdgeSilence, TrimsOnlyQuietFramesWithinTheBounds) {
    Pcm pcm = monoPcm(GetParam().in);
    pf::sound::detail::trimEdgeSilence(pcm, GetParam().maxLeadMs, GetParam().maxTailMs, 16);
    EXPECT_EQ(samplesOf(pcm), GetParam().out) << GetParam().what;
}

// With threshold 16 a sample of -16 is still quiet and 17 is not. In the lead case four silent
// frames meet a limit of 2, so two go and two stay. Input that is silent throughout comes back
// whole, not empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeSilence,
    ::testing::Values(TrimCase{"both edges", {0, 3, -16, 900, -900, 5, 0}, 10, 10, {900, -900}},
                      TrimCase{"lead bound", {0, 0, 0, 0, 700}, 2, 10, {0, 0, 700}},
                      TrimCase{"tail bound", {700, 0, 0, 0}, 10, 1, {700, 0, 0}},
                      TrimCase{"above the threshold", {17, 800, -17}, 10, 10, {17, 800, -17}},
                      TrimCase{"quiet inside is kept", {900, 0, 0, 900}, 10, 10, {900, 0, 0, 900}},
                      TrimCase{"all silent stays", {0, 1, 0}, 10, 10, {0, 1, 0}}));

TEST(EdgeSilenceStereo, AFrameIsQuietOnlyWhenEveryChannelIs) {
    Pcm pcm = monoPcm({0, 0, 0, 500, 600, 600, 0, 0});
    // The same eight samples are now four left and right pairs: (0, 0), (0, 500), (600, 600), (0,
    // 0). Only the first and last go; the second stays whole because its right side is loud.
    pcm.channelCount = 2;
    pcm.bytesPerFrame = 4;
    pcm.frequency = 1000;
    pf::sound::detail::trimEdgeSilence(pcm, 10, 10, 16);
    EXPECT_EQ(samplesOf(pcm), (std::vector<std::int16_t>{0, 500, 600, 600}));
}

struct GainCase {
    std::int16_t in;
    float gain;
    std::int16_t out;
};

void PrintTo(const GainCase& c, std::ostream* out) {
    *out << c.in << " x " << c.gain;
}

class Gain : public ::testing::TestWithParam<GainCase> {};

TEST_P(Gain, ScalesAndSaturates) {
    std::int16_t sample = GetParam().in;
    pf::sound::detail::applyGain(&sample, 1, GetParam().gain);
    EXPECT_EQ(sample, GetParam().out);
}

// 30000 x 1.5 is 45000 and stops at 32767; -32768 x 4 stops at -32768. The two limits differ by
// one because the signed 16-bit range is not symmetric.
INSTANTIATE_TEST_SUITE_P(Cases, Gain,
                         ::testing::Values(GainCase{1000, 1.5f, 1500}, GainCase{-1000, 1.5f, -1500},
                                           GainCase{30000, 1.5f, 32767}, GainCase{-30000, 1.5f, -32768},
                                           GainCase{-32768, 4.0f, -32768}, GainCase{0, 4.0f, 0}));

TEST(Mp3Detection, RecognisesTagsAndFrameHeadersOnly) {
    const std::vector<std::vector<std::uint8_t>> mp3 = {{'I', 'D', '3', 4, 0}, {0xFF, 0xFB, 0x90, 0x64}};
    // The lone 0xFF and the empty vector require a length check before any byte is read, and 0xFF
    // followed by 0xFD shows that the first byte alone does not decide.
    const std::vector<std::vector<std::uint8_t>> other = {
        {'R', 'I', 'F', 'F'}, {'O', 'g', 'g', 'S'}, {0xFF, 0xFD, 0x90}, {0xFF}, {}};
    for (const auto& bytes : mp3) {
        EXPECT_TRUE(pf::sound::detail::looksLikeMp3(bytes.data(), bytes.size()));
    }
    for (const auto& bytes : other) {
        EXPECT_FALSE(pf::sound::detail::looksLikeMp3(bytes.data(), bytes.size()));
    }
}

}  // namespace
