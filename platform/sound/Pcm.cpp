/*
 * Arithmetic on decoded 16-bit audio: converting between time and bytes, recognising MP3 data,
 * trimming quiet edges, finding the peak and applying gain. Positions are worked out in whole
 * frames and turned into bytes last, so a cut never splits the samples of one frame. The functions
 * share no state; trimEdgeSilence and applyGain change the samples in place, the others only read.
 */
#include "platform/sound/Pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pf::sound::detail {

double Pcm::lengthMs() const {
    if (frequency <= 0) {
        return 0.0;
    }
    return static_cast<double>(frames()) * 1000.0 / frequency;
}

std::size_t Pcm::byteOffsetAt(double ms) const {
    // The negated comparison also sends NaN to offset 0.
    if (!(ms > 0.0) || frequency <= 0) {
        return 0;
    }
    const double frame = std::floor(ms * frequency / 1000.0);
    // The clamp is done in double because converting an out-of-range double to an integer is
    // undefined. At 44100 Hz in 4-byte frames, 10.5 ms is frame 463.05, floored to 463, which
    // gives byte 1852.
    const auto clamped = static_cast<std::size_t>(std::min(frame, static_cast<double>(frames())));
    return clamped * static_cast<std::size_t>(bytesPerFrame);
}

}  // namespace pf::sound::detail

namespace pf::sound::detail {

namespace {

bool frameIsQuiet(const Pcm& pcm, std::size_t frame, int threshold) {
    const std::uint8_t* base = pcm.bytes.data() + frame * pcm.bytesPerFrame;
    for (int c = 0; c < pcm.channelCount; ++c) {
        std::int16_t sample = 0;
        std::memcpy(&sample, base + c * sizeof(std::int16_t), sizeof sample);
        if (std::abs(static_cast<int>(sample)) > threshold) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool looksLikeMp3(const std::uint8_t* data, std::size_t size) {
    if (size >= 3 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
        return true;
    }
    // Frame sync (11 set bits), a valid MPEG version and layer III.
    return size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && (data[1] & 0x18) != 0x08 &&
           (data[1] & 0x06) == 0x02;
}

void trimEdgeSilence(Pcm& pcm, double maxLeadMs, double maxTailMs, int threshold) {
    const std::size_t frames = pcm.frames();
    if (frames == 0 || pcm.frequency <= 0) {
        return;
    }
    const auto limit = [&](double ms) {
        return std::min(frames, static_cast<std::size_t>(std::max(0.0, ms) * pcm.frequency / 1000.0));
    };
    std::size_t lead = 0;
    const std::size_t maxLead = limit(maxLeadMs);
    while (lead < maxLead && frameIsQuiet(pcm, lead, threshold)) {
        ++lead;
    }
    if (lead == frames) {
        return;  // all silence: a silent sound stays as it is
    }
    std::size_t tail = 0;
    // lead is below frames here, so the subtraction cannot wrap, and the -1 keeps at least one
    // frame.
    const std::size_t maxTail = std::min(limit(maxTailMs), frames - lead - 1);
    while (tail < maxTail && frameIsQuiet(pcm, frames - 1 - tail, threshold)) {
        ++tail;
    }
    const auto frameBytes = static_cast<std::size_t>(pcm.bytesPerFrame);
    // The tail is cut first, while the frame count taken at the top still matches the buffer;
    // erasing the lead would shift it.
    pcm.bytes.resize((frames - tail) * frameBytes);
    pcm.bytes.erase(pcm.bytes.begin(), pcm.bytes.begin() + static_cast<std::ptrdiff_t>(lead * frameBytes));
}

int peakLevel(const Pcm& pcm) {
    int peak = 0;
    for (std::size_t offset = 0; offset + sizeof(std::int16_t) <= pcm.bytes.size();
         offset += sizeof(std::int16_t)) {
        std::int16_t sample = 0;
        std::memcpy(&sample, pcm.bytes.data() + offset, sizeof sample);
        // Widening to int first lets -32768 become 32768, which a 16-bit value cannot hold.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

void applyGain(std::int16_t* samples, std::size_t count, float gain) {
    for (std::size_t i = 0; i < count; ++i) {
        const float scaled = static_cast<float>(samples[i]) * gain;
        // Clamping comes before the narrowing cast: 20000 at gain 2 is 40000 and is stored as
        // 32767 instead of wrapping.
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(scaled, -32768.0f, 32767.0f)));
    }
}

}  // namespace pf::sound::detail
