/*
 * Turns a JSON list of notes into sound data in up to three steps: synthesise mixes the notes into
 * 16-bit samples, encodeWav wraps those in a WAV file in memory, and encodeMp3 has the lame
 * program convert that file. The sample rate that synthesise reports must be handed to encodeWav,
 * since the samples do not carry it. The small put helpers write numbers byte by byte, which makes
 * the output independent of the machine's byte order.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

#include <unistd.h>

namespace velloran::content {
namespace {

using Json = nlohmann::json;

// NAN as the fallback marks the key as required. JSON has no NaN literal, so the marker cannot be
// confused with a value from the data.
double num(const Json& obj, const char* key, const std::string& where, double fallback = NAN) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
        if (std::isnan(fallback)) throw std::runtime_error(where + ": missing \"" + key + "\"");
        return fallback;
    }
    if (!it->is_number()) throw std::runtime_error(where + ": \"" + key + "\" is not a number");
    return it->get<double>();
}

// Lowest byte first, as RIFF files need; the bits above 16 are dropped.
void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (const char* c = tag; *c != '\0'; ++c) out.push_back(static_cast<uint8_t>(*c));
}

}  // namespace

std::vector<int16_t> synthesise(const nlohmann::json& spec, const std::string& where, int& sampleRate) {
    sampleRate = static_cast<int>(num(spec, "sampleRate", where, 22050));
    if (sampleRate < 8000 || sampleRate > 48000)
        throw std::runtime_error(where + ": sample rate outside 8000..48000");
    const auto notes = spec.find("notes");
    if (notes == spec.end() || !notes->is_array() || notes->empty()) {
        throw std::runtime_error(where + ": a sound needs a list of \"notes\"");
    }
    // The sound ends with its latest note, not its last listed one. Checking the limit before the
    // buffer is allocated keeps a bad duration from claiming huge memory.
    double length = 0;
    for (const Json& n : *notes)
        length = std::max(length, num(n, "start", where, 0) + num(n, "duration", where));
    if (length > 60) throw std::runtime_error(where + ": longer than 60 seconds");
    // Rounded up plus one spare sample: 0.5 seconds at 22050 Hz gives 11026.
    std::vector<double> mix(static_cast<std::size_t>(std::ceil(length * sampleRate)) + 1, 0.0);

    // Declared outside the note loop, so the sequence runs on from one noise note to the next;
    // adding one changes those listed after it.
    uint32_t noise = 0x12345678u;
    for (const Json& n : *notes) {
        const double start = num(n, "start", where, 0);
        const double duration = num(n, "duration", where);
        const double f0 = num(n, "frequency", where, 440);
        const double f1 = num(n, "to", where, f0);
        const double volume = num(n, "volume", where, 0.5);
        const double attack = std::max(1e-4, num(n, "attack", where, 0.005));
        // Half the duration caps the default release, so a 0.04 second note fades over 0.02. The
        // tiny minimum for attack and release avoids a division by zero.
        const double release = std::max(1e-4, num(n, "release", where, std::min(0.05, duration / 2)));
        const std::string wave = n.value("wave", std::string("sine"));
        double phase = 0;
        const auto first = static_cast<std::size_t>(start * sampleRate);
        const auto count = static_cast<std::size_t>(duration * sampleRate);
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double f = f0 + (f1 - f0) * (t / duration);
            // Summing the phase step by step keeps the wave continuous while the frequency glides.
            // Wrapping it to 0..1 suits the wave formulas below.
            phase += f / sampleRate;
            phase -= std::floor(phase);
            double v = 0;
            if (wave == "sine")
                v = std::sin(2 * std::numbers::pi * phase);
            else if (wave == "square")
                v = phase < 0.5 ? 0.6 : -0.6;
            else if (wave == "triangle")
                v = 4 * std::abs(phase - 0.5) - 1;
            else if (wave == "saw")
                v = (2 * phase - 1) * 0.7;
            else if (wave == "noise") {
                noise = noise * 1664525u + 1013904223u;
                // The top 24 bits of the state are scaled to -1 up to, but not including, 1.
                v = (static_cast<double>(noise >> 8) / (1u << 24)) * 2 - 1;
            } else {
                throw std::runtime_error(where + ": unknown wave \"" + wave + "\"");
            }
            // The lowest of the three ramps wins. With duration 0.1, attack 0.005 and release
            // 0.05, the level is half at 0.0025 and again at 0.075 seconds.
            const double envelope = std::min({1.0, t / attack, (duration - t) / release});
            mix[first + i] += v * volume * std::max(0.0, envelope);
        }
    }
    std::vector<int16_t> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(), [](double v) {
        // Overlapping notes simply add up, so a sum beyond full scale is cut off here.
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    });
    return out;
}

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    std::vector<uint8_t> out;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVEfmt ");
    putU32(out, 16);
    putU16(out, 1);  // PCM
    putU16(out, 1);  // mono
    putU32(out, static_cast<uint32_t>(sampleRate));
    putU32(out, static_cast<uint32_t>(sampleRate * 2));
    putU16(out, 2);
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (int16_t s : samples) putU16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<uint8_t> encodeMp3(const std::vector<uint8_t>& wav, const std::filesystem::path& scratch) {
    std::filesystem::create_directories(scratch);
    // The process id keeps parallel runs apart in one scratch folder. Calls within one process
    // share the name and must not overlap.
    const auto base = scratch / ("tone-" + std::to_string(::getpid()));
    const auto in = base.string() + ".wav";
    const auto out = base.string() + ".mp3";
    {
        // The inner scope closes the stream, so the file is complete before lame opens it.
        std::ofstream f(in, std::ios::binary);
        f.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        if (!f) throw std::runtime_error("cannot write " + in);
    }
    std::string command = "lame --quiet --noreplaygain --nohist -b 96 '";
    command.append(in).append("' '").append(out).append("'");
    // This is the raw status from system, so on Linux an exit code of 1 appears as 256 in the
    // message.
    const int rc = std::system(command.c_str());  // NOLINT(cert-env33-c): a fixed tool on our own files
    std::filesystem::remove(in);
    if (rc != 0) {
        std::filesystem::remove(out);
        throw std::runtime_error("lame failed (" + std::to_string(rc) + ")");
    }
    std::ifstream f(out, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::filesystem::remove(out);
    return bytes;
}

}  // namespace velloran::content
