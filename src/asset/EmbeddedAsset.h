#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace velloran {

// Bundle data that comes with the app: a file below the resources folder (installed next to the
// executable), read when a loader instantiates it.
class EmbeddedAsset {
public:
    EmbeddedAsset() = default;
    explicit EmbeddedAsset(std::string relativePath) : relativePath_(std::move(relativePath)) {}

    const std::string& relativePath() const { return relativePath_; }
    bool empty() const { return relativePath_.empty(); }
    // The bytes of the file.
    pf::core::Result<std::string> bytes() const;

    // $VELLORAN_RESOURCES when set, else "resources" next to the executable; a root set here
    // (tests, tools) wins over both. An empty path clears it.
    static std::filesystem::path resourceRoot();
    static void setResourceRoot(std::filesystem::path root);

private:
    std::string relativePath_;
};

}  // namespace velloran
