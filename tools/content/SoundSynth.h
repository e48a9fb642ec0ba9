#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velloran::content {

// Placeholder sounds as synthesised tones: a list of notes, each a waveform (sine, square,
// triangle, saw or noise) at a frequency that may glide to another, with a volume and a linear
// attack and release, mixed into 16-bit mono PCM. Noise comes from a fixed-seed generator, so the
// same description always gives the same samples. Throws std::runtime_error naming `where`.
std::vector<int16_t> synthesise(const nlohmann::json& spec, const std::string& where, int& sampleRate);

// A RIFF/WAVE file of 16-bit mono PCM.
std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate);

// MP3 through Debian's lame (no ReplayGain, no ID3 tag), which is deterministic for given input.
// `scratch` is a folder for its temporary files.
std::vector<uint8_t> encodeMp3(const std::vector<uint8_t>& wav, const std::filesystem::path& scratch);

}  // namespace velloran::content
