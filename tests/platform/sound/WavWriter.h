#pragma once

#include <cstdint>
#include <vector>

namespace velloran::test {

// The bytes of a PCM WAV file holding a sine tone, for tests that need real sound data.
struct WavTone {
    int frequency = 44100;
    int channels = 1;
    int bitsPerSample = 16;  // 8 or 16
    int frames = 4410;
    double toneHz = 440.0;
    double amplitude = 0.5;    // of full scale
    int silentLeadFrames = 0;  // zero samples before the tone
};

std::vector<std::uint8_t> makeWav(const WavTone& tone);

}  // namespace velloran::test
