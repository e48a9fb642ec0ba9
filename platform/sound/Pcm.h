#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf::sound::detail {

// Decoded audio at the mixer's rate in interleaved signed 16-bit samples, in the mixer's channels
// or in one (a mono source, spread over the mixer's channels as it plays), shared by a Sound and
// every channel playing it, so that closing or dropping the Sound never frees samples the mixer
// is still reading.
struct Pcm {
    std::vector<std::uint8_t> bytes;
    int frequency = 0;      // frames per second
    int channelCount = 0;   // interleaved channels per frame
    int bytesPerFrame = 0;  // channelCount * bytes per sample

    std::size_t frames() const { return bytesPerFrame > 0 ? bytes.size() / bytesPerFrame : 0; }
    // Milliseconds of audio held (fractional).
    double lengthMs() const;
    // Byte offset of the frame at ms (rounded down, never past the end).
    std::size_t byteOffsetAt(double ms) const;
};

// True when bytes look like an MP3 stream: an ID3v2 tag or an MPEG audio frame header first.
bool looksLikeMp3(const std::uint8_t* data, std::size_t size);

// Drops the near-silent frames an MP3 encoder and decoder put before and after the audio when the
// file carries no delay tag telling the decoder to drop them itself: at most maxLeadMs at the start
// and maxTailMs at the end, and only frames whose every sample is within +-threshold.
void trimEdgeSilence(Pcm& pcm, double maxLeadMs, double maxTailMs, int threshold);

// The largest absolute sample value.
int peakLevel(const Pcm& pcm);

// Multiplies signed 16-bit samples by gain in place, saturating at full scale.
void applyGain(std::int16_t* samples, std::size_t count, float gain);

}  // namespace pf::sound::detail
