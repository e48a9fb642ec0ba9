/*
 * Supplies the build number from a shared instance made on first use.
 */
#include "version/VersionConfig.h"

#include <utility>

namespace velloran {

namespace {
// The version declared by the build (the project's version in CMake).
#ifdef VELLORAN_VERSION
constexpr const char* kDeclaredVersion = VELLORAN_VERSION;
#else
constexpr const char* kDeclaredVersion = "0.0.0";
#endif
}  // namespace

std::shared_ptr<VersionConfig> VersionConfig::getInstance() {
    if (!instance_) {
        instance_ = std::make_shared<VersionConfig>();
    }
    return instance_;
}

void VersionConfig::resetForTests() {
    // Drops only the static reference; whoever still holds the old instance keeps it.
    instance_.reset();
}

VersionConfig::VersionConfig(std::optional<std::string> version) : version_(std::move(version)) {}

std::string VersionConfig::getBuildNumber() {
    // Filled on the first call, so a version given to the constructor takes precedence.
    if (!version_) {
        version_ = kDeclaredVersion;
    }
    return *version_;
}

}  // namespace velloran
