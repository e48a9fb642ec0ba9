#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
// "bundles" (see BundleBuilder), "sounds" (SoundSynth; .wav or .mp3 by the output's extension) and
// "images" (a picture written as .png or .jpg). Output is the same bytes for the same data; a file
// whose bytes are already those is not written again.
class ContentGenerator {
public:
    explicit ContentGenerator(OutputRoots roots);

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

    OutputRoots roots_;
    int written_ = 0;
    int unchanged_ = 0;
};

}  // namespace velloran::content
