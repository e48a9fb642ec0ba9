/*
 * Finds the resources folder and reads a bundle file below it into a string. The folder is worked
 * out anew on each read, so a changed root applies from the next bytes() call.
 */
#include "asset/EmbeddedAsset.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace velloran {

namespace {

// The local static is built on first use, so it is ready even if a static initialiser elsewhere
// sets the root.
std::filesystem::path& rootOverride() {
    static std::filesystem::path root;
    return root;
}

}  // namespace

std::filesystem::path EmbeddedAsset::resourceRoot() {
    if (!rootOverride().empty()) {
        return rootOverride();
    }
    // A variable set to an empty string counts as unset.
    if (const char* fromEnvironment = std::getenv("VELLORAN_RESOURCES");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // An executable at /opt/app/game gives /opt/app/resources; if the link cannot be read, the
    // relative path resolves against the working directory.
    return error ? std::filesystem::path("resources") : executable.parent_path() / "resources";
}

void EmbeddedAsset::setResourceRoot(std::filesystem::path root) {
    rootOverride() = std::move(root);
}

pf::core::Result<std::string> EmbeddedAsset::bytes() const {
    using R = pf::core::Result<std::string>;
    if (relativePath_.empty()) {
        return R::failure("no embedded data");
    }
    const std::filesystem::path file = resourceRoot() / relativePath_;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return R::failure("cannot read embedded data " + file.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace velloran
