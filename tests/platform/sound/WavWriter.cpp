/*
 * Builds a complete PCM WAV file in memory: a 44-byte header followed by interleaved samples of a
 * sine tone. The sizes are worked out first, because the header states them before the samples are
 * written. Multi-byte numbers go through put16 and put32, which write the low byte first as RIFF
 * requires.
 */
#include "tests/platform/sound/WavWriter.h"

#include <cmath>
#include <numbers>

namespace velloran::test {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    // Copies exactly four characters, so the tag must have at least four; the terminator is left
    // out.
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::uint8_t> makeWav(const WavTone& tone) {
    const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(tone.bitsPerSample / 8);
    const std::uint32_t blockAlign = bytesPerSample * static_cast<std::uint32_t>(tone.channels);
    const std::uint32_t dataSize = blockAlign * static_cast<std::uint32_t>(tone.frames);

    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    // The default tone has 4410 * 2 = 8820 data bytes, giving 8856.
    put32(out, 36 + dataSize);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<std::uint32_t>(tone.channels));
    put32(out, static_cast<std::uint32_t>(tone.frequency));
    put32(out, static_cast<std::uint32_t>(tone.frequency) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<std::uint32_t>(tone.bitsPerSample));
    putTag(out, "data");
    put32(out, dataSize);
    for (int frame = 0; frame < tone.frames; ++frame) {
        double value = 0.0;
        if (frame >= tone.silentLeadFrames) {
            // The phase counts from the end of the silent lead, so the tone starts at zero without
            // a jump.
            value = tone.amplitude * std::sin(2.0 * std::numbers::pi * tone.toneHz *
                                              (frame - tone.silentLeadFrames) / tone.frequency);
        }
        for (int c = 0; c < tone.channels; ++c) {
            if (tone.bitsPerSample == 8) {
                // 8-bit WAV samples are unsigned around 128: silence is 128, and a peak of 0.5
                // gives 191.5, rounded to 192.
                out.push_back(static_cast<std::uint8_t>(std::lround(128.0 + value * 127.0)));
            } else {
                put16(out,
                      static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767.0))));
            }
        }
    }
    return out;
}

}  // namespace velloran::test
