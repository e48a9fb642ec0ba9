#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace velloran::content {

// Where generated files go: an output path in the data is "<root>/<relative path>", the root being
// "resources" (embedded bundles and sounds, installed next to the executable), "content" (the
// content server's tree) or "tests" (fixtures of the test executables).
struct OutputRoots {
    std::filesystem::path resources;
    std::filesystem::path content;
    std::filesystem::path tests;
};

// Turns every content data file (*.json below a folder, read in path order) into its outputs:
// "bundles" (see BundleBuilder), "sounds" (SoundSynth; .wav or .mp3 by the output's extension),
// "images" (a picture written as .png or .jpg) and "definitions" (a downloadable game's definition,
// written as "config.json" and, enciphered under the game-definition key, as "config.bin").
// Output is the same bytes for the same data; a file whose bytes are already those is not written
// again.
//
// A definition item is {"output": "<folder>/config.bin", "definition": {...}}. Before it is written,
// every asset `url` it lists must be an output of the same data file below the same folder, and
// every symbol and named asset must name an armature of the bundle it says holds it, so that a
// downloaded sample never asks for a file or a picture that is not there.
class ContentGenerator {
public:
    // definitionKey: the game-definition key as the deployment settings hold it (24 Base64
    // characters of 16 hexadecimal digits); needed only when the data holds definitions.
    explicit ContentGenerator(OutputRoots roots, std::string definitionKey = {});

    pf::core::Status run(const std::filesystem::path& dataDir);

    // Files written and files left as they were by the last run.
    int written() const { return written_; }
    int unchanged() const { return unchanged_; }

    // The file an output path names; refuses unknown roots, absolute paths, "." and ".." segments,
    // empty segments, backslashes and NUL.
    pf::core::Result<std::filesystem::path> resolve(std::string_view output) const;

private:
    void generateFile(const std::filesystem::path& file, std::vector<std::string>& seen);
    void write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    void writeDefinition(const nlohmann::json& item, const std::string& where,
                         const std::map<std::string, std::set<std::string>>& armaturesByOutput,
                         std::vector<std::string>& seen);

    OutputRoots roots_;
    std::string definitionKey_;
    int written_ = 0;
    int unchanged_ = 0;
};

}  // namespace velloran::content
